#pragma once
// A third-person camera that keeps clear of walls: on a camera whose parent is the focus, it
// sweeps a small sphere from the focus toward the camera's resting spot each frame and pulls the
// camera in front of whatever is in the way; the mouse wheel moves the resting spot in and out in
// one-metre steps. Distances are metres; speeds metres per game second.
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace rifle {

// What the last sweep touched (nothing held past the object's lifetime).
struct CameraHit {
  bool any = false;
  engine::Vec3 point{0};
  float distance = 0;
  engine::Ref<engine::SceneObject> object;
  void fields(engine::Fields& f);
};

class CameraCollision : public engine::Component {
 public:
  bool canScroll = true;
  engine::Ref<engine::SceneObject> focusPoint;  // the camera's parent, taken at scene start
  float detectionRadius = 0.15f;
  float zoomDistance = 1;
  int maxZoomOut = 5;                          // one-metre steps still allowed away from the focus
  int maxZoomIn = 0;                           // steps still allowed toward it; set at scene start
  CameraHit hit;                               // the last sphere-cast hit
  engine::Ref<engine::SceneObject> camFollow;  // "CameraFollow": at the focus, facing the camera
  engine::Ref<engine::SceneObject> camSpot;    // "CameraSpot": the camera's resting spot

  void onStart() override;
  void onFrame() override;
  void fields(engine::Fields& f) override;

 private:
  void scroll();
  void follow();
  bool warned_ = false;
};

}  // namespace rifle
