/*
 * Turns a wheel model to match its collider each frame, and leaves it alone while targetWheel is
 * unset.
 */
#include "actors/CarWheel.h"

#include "engine/physics/wheel_collider.h"

namespace actors {

void CarWheel::fields(engine::Fields& f) { ENGINE_FIELD(f, targetWheel); }

void CarWheel::onFrame() {
  if (!targetWheel) return;
  targetWheel->worldPose(wheelPosition, wheelRotation);
  transform().setRotation(wheelRotation);
}

}  // namespace actors
