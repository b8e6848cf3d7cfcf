#pragma once
// A cutscene camera's flight: keyframes of position and look-at point in game seconds from the
// moment the object is switched on. Between keys the camera follows a smooth curve through them
// (Catmull-Rom, so it passes every key); after the last key it holds there and, once, calls
// `onFinished` (the cutscene's own end hands over to the hunt). With `focus` set, the camera turns
// (smoothly, about a fifth of a second behind) toward the point it gives instead of the keys'
// look-at points, while it gives one.
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace content {

struct CameraKey {
  float time;             // game seconds from the start; increasing from key to key
  engine::Vec3 position;  // world position, metres
  engine::Vec3 lookAt;    // world point the camera faces
};

class CameraPath : public engine::Component {
 public:
  std::vector<CameraKey> keys;
  std::function<void()> onFinished;
  // The point to look at now (world), or false to follow the keys.
  std::function<bool(engine::Vec3&)> focus;

  // Length of the flight in game seconds (the last key's time; 0 without keys).
  float duration() const { return keys.empty() ? 0.0f : keys.back().time; }
  // Where the camera is and looks at `t` seconds into the flight (clamped to the flight).
  CameraKey at(float t) const;
  float elapsed() const { return elapsed_; }

  void onEnable() override;
  void onLateFrame() override;

 private:
  void place(float dt);

  engine::Vec3 looking_{0};  // the point the camera faces, eased toward the wanted one
  float elapsed_ = 0;
  bool finished_ = false;
};

}  // namespace content
