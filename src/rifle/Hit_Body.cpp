#include "rifle/Hit_Body.h"

#include "rifle/DamageManager.h"
#include "rifle/animal_hit.h"

namespace rifle {

void Hit_Body::onStart() { findDamageManager(*this, damageManage); }

void Hit_Body::KillAnimal() {
  // Hunt statistics and the rifle's state are read here once the hunt controller and the rifle
  // exist in this build.
  if (Once) {
    Once = false;
    if (DamageManager* target = damageManage.get())
      target->ApplyDamage(100, transform().forward() * 100.0f, 15, Suffix, rootTag(*this));
  }
  PlayHitSound(transform().position());
}

void Hit_Body::OnHit(const engine::RayHit& hit, platform::Projectile& bullet) {
  takeProjectileHit(*this, damageManage, DamageMult, Suffix, hit, bullet);
}

void Hit_Body::fields(engine::Fields& f) {
  HitReceiver::fields(f);
  ENGINE_FIELD(f, Suffix);
  ENGINE_FIELD(f, DamageMult);
  ENGINE_FIELD(f, damageManage);
}

}  // namespace rifle
