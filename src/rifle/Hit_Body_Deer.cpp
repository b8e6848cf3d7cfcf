#include "rifle/Hit_Body_Deer.h"

#include "engine/core/log.h"
#include "level/GameManagerScript.h"
#include "rifle/DamageManager.h"
#include "rifle/animal_hit.h"

namespace rifle {

void Hit_Body_Deer::onStart() { findDamageManager(*this, damageManage); }

void Hit_Body_Deer::OnHit(const engine::RayHit& hit, platform::Projectile& bullet) {
  takeProjectileHit(*this, damageManage, DamageMult, Suffix, hit, bullet);
  invoke("GameOverFunc", kGameOverDelay);
}

void Hit_Body_Deer::GameOverFunc() {
  if (auto* hunt = level::GameManagerScript::Instance.get()) hunt->GameOver();
  engine::log::debug("Game over: a protected animal was shot");
}

void Hit_Body_Deer::fields(engine::Fields& f) {
  HitReceiver::fields(f);
  ENGINE_FIELD(f, Suffix);
  ENGINE_FIELD(f, DamageMult);
  ENGINE_FIELD(f, damageManage);
}

const engine::MessageTableBase* Hit_Body_Deer::messageTable() const {
  static const engine::MessageTable<Hit_Body_Deer> table{{"GameOverFunc", &Hit_Body_Deer::GameOverFunc}};
  return &table;
}

}  // namespace rifle
