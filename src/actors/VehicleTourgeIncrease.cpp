/*
 * Swaps a car's motor torque for the zone's value at entry and puts the old one back at exit.
 */
#include "actors/VehicleTourgeIncrease.h"

#include "actors/CarEngine.h"
#include "actors/vehicle_zone.h"

namespace actors {

void VehicleTourgeIncrease::fields(engine::Fields& f) { ENGINE_FIELD(f, MaxTorque); }

void VehicleTourgeIncrease::onTriggerEnter(engine::Collider& other) {
  CarEngine* car = vehicleOf(other);
  if (!car) return;
  // Must be read before the overwrite: a car at 80 gets 300 inside and 80 again outside.
  defaultTorque = car->maxMotorTorque;
  car->maxMotorTorque = MaxTorque;
}

void VehicleTourgeIncrease::onTriggerExit(engine::Collider& other) {
  if (CarEngine* car = vehicleOf(other)) car->maxMotorTorque = defaultTorque;
}

}  // namespace actors
