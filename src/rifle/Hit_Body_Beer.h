#pragma once
// A body-collider hit receiver that takes only ballistic projectile hits (no rifle-shot kill):
// damage scaled by DamageMult goes to the animal's DamageManager.
#include "engine/core/ref.h"
#include "platform/bullet_kit.h"

namespace rifle {

class DamageManager;

class Hit_Body_Beer : public platform::HitReceiver {
 public:
  int Suffix = 0;                           // body-part number, passed on as the death variant
  float DamageMult = 1;                     // projectile damage times this (truncated toward zero)
  engine::Ref<DamageManager> damageManage;  // taken from RootObject when empty at scene start

  // Logs "Hit Target", then deals the hit as Hit_Body::OnHit does.
  void OnHit(const engine::RayHit& hit, platform::Projectile& bullet) override;

  void onStart() override;
  void fields(engine::Fields& f) override;
};

}  // namespace rifle
