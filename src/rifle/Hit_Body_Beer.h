#pragma once
// A body-collider hit receiver that takes only ballistic projectile hits (no rifle-shot kill):
// damage scaled by DamageMult goes to the animal's DamageManager.
#include "rifle/AnimalHitReceiver.h"

namespace rifle {

class Hit_Body_Beer : public AnimalHitReceiver {
 public:
  // Logs "Hit Target", then deals the hit as every animal receiver does.
  void OnHit(const engine::RayHit& hit, platform::Projectile& bullet) override;
};

}  // namespace rifle
