/*
 * Counts a rifle kill and passes it on once, as a bullet-camera death or as plain damage.
 */
#include "rifle/Hit_Body.h"

#include "level/GameManagerScript.h"
#include "rifle/DamageManager.h"
#include "rifle/Gun.h"

namespace rifle {

void Hit_Body::KillAnimal() {
  ++level::GameManagerScript::TotalKill;
  Footsteps::Gun* rifle = Footsteps::Gun::Instance.get();
  if (rifle && rifle->ActionSlowMotion) {
    if (Once) {
      // Spent before the lookup, so a root without a DamageManager still uses up the single
      // delivery that both branches share.
      Once = false;
      engine::SceneObject* root = RootObject.get();
      if (auto* target = root ? root->getComponent<DamageManager>() : nullptr) target->ActionBulletDead();
    }
  } else if (Once) {
    Once = false;
    ++level::GameManagerScript::BodyShoots;
    if (DamageManager* target = damageManage.get())
      target->ApplyDamage(100, transform().forward() * 100.0f, 15, Suffix, rootTag());
  }
  PlayHitSound(transform().position());
}

}  // namespace rifle
