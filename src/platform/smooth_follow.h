#pragma once
// Smooth follow: a camera behaviour that stays `distance` metres behind its target (along the
// target's heading) and `height` metres above it, easing its height and heading towards those goals,
// and always looks at the target. LerpCam blends distance and height towards new values over time.
//
// Units: metres; dampings are per game second (a larger value follows more tightly). Follows in the
// late-frame pass, after targets have moved. Without a target it does nothing.
#include "engine/core/object.h"

namespace platform {

class SmoothFollow : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> target;
  float distance = 10;
  float height = 5;
  float heightDamping = 2;
  float rotationDamping = 3;

  // Blends distance and height towards these goals at `speed` per game second (a fraction of the
  // remaining gap per second, exponential); a new call replaces the goals.
  void LerpCam(float goalDistance, float goalHeight, float speed = 1);
  bool blending() const { return blending_; }

  void onLateFrame() override;
  void fields(engine::Fields& f) override;

 private:
  float goalDistance_ = 0;
  float goalHeight_ = 0;
  float blendSpeed_ = 1;
  bool blending_ = false;
};

}  // namespace platform
