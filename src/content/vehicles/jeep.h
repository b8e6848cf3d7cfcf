#pragma once
// The jeep ("Jeep"): a rigid body on four wheel colliders ("WheelFL|FR|BL|BR", each with its
// wheel model below), a left door ("Door") whose animator has the state
// "ArmouredVehicleDoorOpen", a driver seated at "DriverSeat" (a "Driver"), and brake lights whose
// look BrakeLook switches.
#include <memory>

#include "engine/core/object.h"
#include "engine/render/texture.h"

namespace engine {
class Engine;
}

namespace content {

// The braking look: the brake lights' material shows `braking` while the jeep brakes and
// `normal` otherwise (its main texture and colour).
class BrakeLook : public engine::Component {
 public:
  std::string typeName() const override { return "BrakeLook"; }
  std::shared_ptr<engine::Texture> normal, braking;
  engine::Ref<engine::Component> lights;  // the brake lights' MeshRenderer
  void setBraking(bool on);
  bool braking_ = false;
};

// Registers "Jeep" and the cutscene drive's templates (cutscene_drive.h).
void registerJeep(engine::Engine& engine);

}  // namespace content
