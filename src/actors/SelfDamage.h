#pragma once
// The player's health receiver on the player object of the first-generation hunt. Attackers call
// Damage(d); the strike that takes health to 0.01 or below kills the player and sets the
// class-wide gameOver flag that the hunt controllers poll. A hit overlay fades over the screen.
//
// Health runs from 1 (full) down; it never rises above 1. The overlay loses 1 % of its remaining
// opacity per overlay pass (per drawn frame, not per second).
#include <memory>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {
class AudioClip;
class Image;
class Texture;
}  // namespace engine

namespace actors {

class SelfDamage : public engine::Component {
 public:
  // --- designer set ---
  std::shared_ptr<engine::Texture> TextureDamage;  // full-screen hit overlay; none draws nothing
  engine::Ref<engine::AudioClip> playerHit;        // sound of a survived hit
  engine::Ref<engine::Image> healthFill;           // health bar; its fill amount shows the health

  // The player has been killed. Shared by every instance and kept across scene loads; cleared
  // when a SelfDamage starts and by the hunt controllers when a hunt starts.
  static inline bool gameOver = false;

  // One strike of strength d (health units, 1 = all of it).
  void Damage(float d);

  float healthLeft() const { return health; }
  float overlayAlpha() const { return hitalpha; }

  void onStart() override;
  void onOverlay() override;
  void fields(engine::Fields& f) override;

 private:
  float hitalpha = 0;
  float health = 1;
};

}  // namespace actors
