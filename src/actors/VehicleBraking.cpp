/*
 * Switches a car's isBraking on at entry and off at exit; vehicleOf decides which car a collider
 * belongs to.
 */
#include "actors/VehicleBraking.h"

#include "actors/CarEngine.h"
#include "actors/vehicle_zone.h"

namespace actors {

void VehicleBraking::onTriggerEnter(engine::Collider& other) {
  if (CarEngine* car = vehicleOf(other)) car->isBraking = true;
}

void VehicleBraking::onTriggerExit(engine::Collider& other) {
  if (CarEngine* car = vehicleOf(other)) car->isBraking = false;
}

}  // namespace actors
