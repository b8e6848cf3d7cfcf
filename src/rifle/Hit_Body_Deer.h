#pragma once
// The hit receiver on a protected animal's body colliders: a ballistic projectile hit deals its
// damage like any other and ends the hunt 0.5 game seconds later through the hunt controller.
#include "engine/core/ref.h"
#include "platform/bullet_kit.h"

namespace rifle {

class DamageManager;

class Hit_Body_Deer : public platform::HitReceiver {
 public:
  int Suffix = 0;                           // body-part number, passed on as the death variant
  float DamageMult = 1;                     // projectile damage times this (truncated toward zero)
  engine::Ref<DamageManager> damageManage;  // taken from RootObject when empty at scene start

  static constexpr float kGameOverDelay = 0.5f;  // game seconds from the hit to the failed hunt

  void OnHit(const engine::RayHit& hit, platform::Projectile& bullet) override;

  void onStart() override;
  void fields(engine::Fields& f) override;
  const engine::MessageTableBase* messageTable() const override;

 private:
  void GameOverFunc();
};

}  // namespace rifle
