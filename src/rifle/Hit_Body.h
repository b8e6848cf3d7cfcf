#pragma once
// The hit receiver on an ordinary body collider of a first-generation animal: a rifle shot or the
// bullet camera's bullet delivers the kill through KillAnimal(), a ballistic projectile deals
// damage scaled by DamageMult through OnHit. Damage and death go to the animal's DamageManager.
#include "engine/core/ref.h"
#include "platform/bullet_kit.h"

namespace rifle {

class DamageManager;

class Hit_Body : public platform::HitReceiver {
 public:
  // --- designer set ---
  int Suffix = 0;        // body-part number, passed on as the death variant
  float DamageMult = 1;  // projectile damage times this (truncated toward zero)
  // The animal's damage model; when empty at scene start it is taken from RootObject.
  engine::Ref<DamageManager> damageManage;

  // Delivers a rifle shot's kill: counts the shot, and the first time this receiver is struck
  // either runs the bullet-camera death (while the live rifle is in a bullet-camera shot) or deals
  // 100 damage; later calls only count the shot and play the hit sound.
  void KillAnimal();
  // A projectile's hit: damage = trunc(DamageMult * bullet.Damage), at the distance from the
  // bullet's pointShoot; then the hit sound at the hit point and the hit effect.
  void OnHit(const engine::RayHit& hit, platform::Projectile& bullet) override;

  // Whether this receiver has already delivered its kill.
  bool killDelivered() const { return !Once; }

  void onStart() override;
  void fields(engine::Fields& f) override;

 private:
  bool Once = true;
};

}  // namespace rifle
