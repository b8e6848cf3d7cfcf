#pragma once
// The hit receiver on an ordinary body collider of a first-generation animal: a rifle shot or the
// bullet camera's bullet delivers the kill through KillAnimal(), a ballistic projectile deals
// damage scaled by DamageMult through OnHit. Damage and death go to the animal's DamageManager.
//
// Complete: KillAnimal (with the hunt controller's shot statistics) and OnHit.
#include "rifle/AnimalHitReceiver.h"

namespace rifle {

class Hit_Body : public AnimalHitReceiver {
 public:
  // Delivers a rifle shot's kill: counts the shot (TotalKill), and the first time this receiver
  // is struck either runs the bullet-camera death of RootObject's DamageManager (while the live
  // rifle is in a bullet-camera shot) or counts a body shot (BodyShoots) and deals 100 damage at
  // 15 m; then plays the hit sound at this receiver.
  void KillAnimal();

  // Whether this receiver has already delivered its kill.
  bool killDelivered() const { return !Once; }

 private:
  bool Once = true;
};

}  // namespace rifle
