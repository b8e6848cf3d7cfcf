/*
 * Drives the object straight ahead; a collision is only logged and does not stop it.
 */
#include "actors/MoveJeep.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"

namespace actors {

void MoveJeep::onFrame() {
  // Scaling by the frame time keeps the speed independent of the frame rate.
  transform().translate(engine::kForward * engine().time().delta());  // 1 unit per second, own axes
}

void MoveJeep::onCollisionEnter(const engine::Collision& collision) {
  engine::SceneObject* other = collision.object();
  if (other && other->compareTag("Target")) engine::log::debug("Game Over");
}

}  // namespace actors
