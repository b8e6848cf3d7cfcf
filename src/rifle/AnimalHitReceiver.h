#pragma once
// What the three hit receivers on an animal's body colliders share (Hit_Body, Hit_Body_Beer,
// Hit_Body_Deer): the body-part number, the damage multiplier, the animal's DamageManager, and
// the ballistic projectile's hit.
#include <string>

#include "engine/core/ref.h"
#include "platform/bullet_kit.h"

namespace rifle {

class DamageManager;

class AnimalHitReceiver : public platform::HitReceiver {
 public:
  // --- designer set ---
  int Suffix = 0;        // body-part number, passed on as the death variant
  float DamageMult = 1;  // projectile damage times this (truncated toward zero)
  // The animal's damage model; when empty at scene start it is taken from RootObject.
  engine::Ref<DamageManager> damageManage;

  // A projectile's hit: when damageManage is set, damage = trunc(DamageMult x bullet.Damage) at the
  // distance from the bullet's pointShoot to the hit point; then the hit sound at the hit point
  // and the hit effect.
  void OnHit(const engine::RayHit& hit, platform::Projectile& bullet) override;

  // `scale` times `damage` in single precision, truncated toward zero and held inside int.
  static int scaledDamage(float scale, int damage);

  void onStart() override;
  void fields(engine::Fields& f) override;

 protected:
  // The tag of RootObject, or "" when it has none.
  std::string rootTag() const;
};

}  // namespace rifle
