#include "actors/PredatorMovement.h"

#include "actors/WaypointGroup.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "rifle/DamageManager.h"

namespace actors {
namespace {

constexpr float kWanderSlope = 45;  // degrees; predators keep to gentler ground than grazers

bool alive(engine::SceneObject& o) {
  const auto* damage = o.getComponent<rifle::DamageManager>();
  return !o.destroyed() && !(damage && damage->dead());
}

}  // namespace

PredatorMovement::PredatorMovement(Ways ways)
    : AnimalLocomotion([&ways] {
        ways.wanderSlope = kWanderSlope;
        return ways;
      }()) {}

void PredatorMovement::onStart() {
  AnimalLocomotion::onStart();
  findPrey();
  // Last, so that everything above is in place: the animal still stands, strikes and stalks.
  if (!waypointGroup)
    engine::contentFail(
        fmt::format("{} on '{}' has no waypoint group and the scene has none", kind(), name()));
}

// The first living object tagged "prey"; a designer's living prey stays when the scene has none.
bool PredatorMovement::findPrey() {
  for (engine::SceneObject* o : engine().findAllWithTag("prey")) {
    if (!alive(*o)) continue;
    if (preyTarget.get() != o) {
      preyTarget = engine::Ref<engine::SceneObject>(o);
      lookobjPrey = firstChild(*o);
    }
    return true;
  }
  return preyTarget && alive(*preyTarget);
}

bool PredatorMovement::preyReady() { return (preyTarget && alive(*preyTarget)) || findPrey(); }

// The hunt controller plays the prey's death and ends the hunt; the predator strikes on regardless.
void PredatorMovement::onPreyStrike() {
  if (engine::SceneObject* controller = engine().find("GUI_Manager")) controller->sendMessage("PreyDeath");
}

}  // namespace actors
