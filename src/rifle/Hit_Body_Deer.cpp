/*
 * Lets the base receiver deal a projectile hit, then schedules the end of the hunt.
 */
#include "rifle/Hit_Body_Deer.h"

#include "engine/core/log.h"
#include "level/GameManagerScript.h"

namespace rifle {

void Hit_Body_Deer::OnHit(const engine::RayHit& hit, platform::Projectile& bullet) {
  AnimalHitReceiver::OnHit(hit, bullet);
  // The call is made by name, so this string must match the key in messageTable().
  invoke("GameOverFunc", kGameOverDelay);
}

void Hit_Body_Deer::GameOverFunc() {
  if (auto* hunt = level::GameManagerScript::Instance.get()) hunt->GameOver();
  engine::log::debug("Game over: a protected animal was shot");
}

const engine::MessageTableBase* Hit_Body_Deer::messageTable() const {
  static const engine::MessageTable<Hit_Body_Deer> table{{"GameOverFunc", &Hit_Body_Deer::GameOverFunc}};
  return &table;
}

}  // namespace rifle
