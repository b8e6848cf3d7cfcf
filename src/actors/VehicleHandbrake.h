#pragma once
// A trigger zone: a collider whose object has a CarEngine sets its `HandBrake` on entry and clears
// it on exit. A collider without a vehicle is ignored. Complete.
#include "engine/core/object.h"

namespace actors {

class VehicleHandbrake : public engine::Component {
 public:
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
};

}  // namespace actors
