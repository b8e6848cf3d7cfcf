#pragma once
// A camera switch point on a cutscene vehicle's route: a trigger volume that, when the vehicle's
// body enters it, switches to the next cutscene camera or re-tunes the current one's smooth follow.
// The cutscene cameras are one list shared by every switch point of a route; `Counter` is the index
// of the current camera, class-wide, and is reset to 0 when the list starts.
//
// A vehicle is a body whose rigid body carries wheel colliders. All operations are complete.
#include <vector>

#include "engine/core/object.h"

namespace rifle {

class ActivateDifferentCameraOrDifferentProperties : public engine::Component {
 public:
  bool DifferentCamera = false;     // switch to the next camera, nothing else
  bool ActiveSmoothFollow = false;  // detach the current camera and switch on its smooth follow
  float Distance = 10;              // smooth-follow goals blended to (metres)
  float Height = 5;
  // The route's cutscene cameras, in order (the same list on every switch point of the route).
  std::vector<engine::Ref<engine::SceneObject>> CameraObj;
  static inline int Counter = 0;

  // The list starts: camera 0 is current.
  static void ResetCounter() { Counter = 0; }
  // What the switch point does when the vehicle enters (public for cutscene scripts and tests).
  void SwitchCamera();

  void onTriggerEnter(engine::Collider& other) override;
  void fields(engine::Fields& f) override;

 private:
  engine::SceneObject* camera(int index) const;
};

}  // namespace rifle
