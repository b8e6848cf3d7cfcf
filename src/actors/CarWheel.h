#pragma once
// A wheel model: every frame takes the rotation (not the position) of its wheel collider's world
// pose, so the model spins and steers with the simulated wheel. Complete.
#include "engine/core/object.h"

namespace engine {
class WheelCollider;
}

namespace actors {

class CarWheel : public engine::Component {
 public:
  engine::Ref<engine::WheelCollider> targetWheel;

  void onFrame() override;
  void fields(engine::Fields& f) override;

 private:
  engine::Vec3 wheelPosition{0};
  engine::Quat wheelRotation{1, 0, 0, 0};
};

}  // namespace actors
