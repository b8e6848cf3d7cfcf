/*
 * Holds a car's HandBrake flag from entry to exit.
 */
#include "actors/VehicleHandbrake.h"

#include "actors/CarEngine.h"
#include "actors/vehicle_zone.h"

namespace actors {

void VehicleHandbrake::onTriggerEnter(engine::Collider& other) {
  if (CarEngine* car = vehicleOf(other)) car->HandBrake = true;
}

void VehicleHandbrake::onTriggerExit(engine::Collider& other) {
  CarEngine* car = vehicleOf(other);
  if (!car) return;
  car->HandBrake = false;
  // Comes after the flag is cleared, so the car handles the exit with HandBrake already false.
  car->noteHandbrakeExit();
}

}  // namespace actors
