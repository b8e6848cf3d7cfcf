/*
 * Finds the car behind a collider, asking the attached rigid body's object before the collider's
 * own.
 */
#include "actors/vehicle_zone.h"

#include "actors/CarEngine.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"

namespace actors {

CarEngine* vehicleOf(engine::Collider& collider) {
  if (engine::Rigidbody* body = collider.attachedRigidbody())
    if (auto* car = body->object().getComponent<CarEngine>()) return car;
  // Also reached when there is a body without a CarEngine; null means no vehicle.
  return collider.object().getComponent<CarEngine>();
}

}  // namespace actors
