#include "content/animals/prey.h"

#include "actors/DeerMovement.h"
#include "actors/WaypointGroup.h"
#include "content/animals/hit_region.h"
#include "engine/physics/character_controller.h"

namespace content {

actors::DeerMovement& addDeer(engine::SceneObject& animal, actors::WaypointGroup* route, bool running) {
  auto* m = animal.getComponent<actors::DeerMovement>();
  if (!m) m = &animal.addComponent<actors::DeerMovement>();
  m->waypointGroup = engine::Ref<actors::WaypointGroup>(route);
  m->running = running;
  m->minDist = 1.5f;
  m->IdlePose1 = "Idle";
  m->IdlePose2 = "Idle2";
  if (const auto* body = animal.getComponent<AnimalBody>()) {
    // Both clips play at speed 1, so these speeds keep the feet planted.
    m->moveSpeed = body->WalkSpeed;
    m->runSpeed = body->RunSpeed;
  }
  // The ground ray starts at the capsule's centre: reach a little below the feet.
  if (const auto* controller = animal.getComponent<engine::CharacterController>())
    m->DistanceToGround = 0.5f * controller->height();
  return *m;
}

}  // namespace content
