#pragma once
// Follows a target's rotation on chosen axes: each frame the followed Euler angles are the
// target's, the others keep the object's start angles. Without a target it keeps its start
// rotation. Complete.
#include "engine/core/object.h"

namespace VelmorScripts {

class Follower : public engine::Component {
 public:
  void setTarget(engine::Ref<engine::SceneObject> t) { target = std::move(t); }
  void setFollow(bool x, bool y, bool z) {
    followRotationX = x;
    followRotationY = y;
    followRotationZ = z;
  }

  void onStart() override;
  void onFrame() override;
  void fields(engine::Fields& f) override;

 private:
  engine::Ref<engine::SceneObject> target;
  bool followRotationX = false, followRotationY = true, followRotationZ = false;
  float rotateX = 0, rotateY = 0, rotateZ = 0;  // degrees
  engine::Vec3 myCurrentRotation{0};
};

}  // namespace VelmorScripts
