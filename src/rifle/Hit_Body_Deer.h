#pragma once
// The hit receiver on a protected animal's body colliders: a ballistic projectile hit deals its
// damage like any other and ends the hunt 0.5 game seconds later through the hunt controller.
#include "rifle/AnimalHitReceiver.h"

namespace rifle {

class Hit_Body_Deer : public AnimalHitReceiver {
 public:
  static constexpr float kGameOverDelay = 0.5f;  // game seconds from the hit to the failed hunt

  void OnHit(const engine::RayHit& hit, platform::Projectile& bullet) override;
  const engine::MessageTableBase* messageTable() const override;

 private:
  void GameOverFunc();
};

}  // namespace rifle
