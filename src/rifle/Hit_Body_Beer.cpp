#include "rifle/Hit_Body_Beer.h"

#include "engine/core/log.h"
#include "rifle/DamageManager.h"
#include "rifle/animal_hit.h"

namespace rifle {

void Hit_Body_Beer::onStart() { findDamageManager(*this, damageManage); }

void Hit_Body_Beer::OnHit(const engine::RayHit& hit, platform::Projectile& bullet) {
  engine::log::debug("Hit Target");
  takeProjectileHit(*this, damageManage, DamageMult, Suffix, hit, bullet);
}

void Hit_Body_Beer::fields(engine::Fields& f) {
  HitReceiver::fields(f);
  ENGINE_FIELD(f, Suffix);
  ENGINE_FIELD(f, DamageMult);
  ENGINE_FIELD(f, damageManage);
}

}  // namespace rifle
