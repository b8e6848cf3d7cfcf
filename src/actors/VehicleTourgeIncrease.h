#pragma once
// A torque zone: a vehicle (a collider whose object has a CarEngine) entering it has its
// maxMotorTorque remembered and set to MaxTorque; leaving restores the remembered value.
// Complete.
#include "engine/core/object.h"

namespace actors {

class VehicleTourgeIncrease : public engine::Component {
 public:
  float MaxTorque = 300;  // N·m per front wheel inside the zone

  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
  void fields(engine::Fields& f) override;
  float rememberedTorque() const { return defaultTorque; }

 private:
  float defaultTorque = 80;  // the torque of the last vehicle that entered
};

}  // namespace actors
