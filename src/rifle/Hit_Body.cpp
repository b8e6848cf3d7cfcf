#include "rifle/Hit_Body.h"

#include "level/GameManagerScript.h"
#include "rifle/DamageManager.h"
#include "rifle/Gun.h"
#include "rifle/animal_hit.h"

namespace rifle {

void Hit_Body::onStart() { findDamageManager(*this, damageManage); }

void Hit_Body::KillAnimal() {
  ++level::GameManagerScript::TotalKill;
  Footsteps::Gun* rifle = Footsteps::Gun::Instance.get();
  if (rifle && rifle->ActionSlowMotion) {
    if (Once) {
      Once = false;
      engine::SceneObject* root = RootObject.get();
      if (auto* target = root ? root->getComponent<DamageManager>() : nullptr) target->ActionBulletDead();
    }
  } else if (Once) {
    Once = false;
    ++level::GameManagerScript::BodyShoots;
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
