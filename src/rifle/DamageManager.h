#pragma once
// The damage model on a first-generation animal's root: hit points, the two ways of dying (by
// damage and by the bullet camera), the kill bookkeeping of the level (the rifle's kill Counter,
// the level's remaining count, the X-ray rule of organ-shot levels) and what death stops.
//
// Death destroys the animal 7 game seconds later; a failed organ-shot rule ends the hunt 3 game
// seconds later, through the hunt controller, and from then on the level cannot complete. A
// bullet-camera kill reads the X-ray view's flags of the shot (rifle::infrared). A kill is counted
// at most once per animal.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace level {
class LevelManager;
}

namespace rifle {

class DamageManager : public engine::Component {
 public:
  // --- designer set ---
  // Death variants: only their number is used; a variant index must be below it.
  std::vector<engine::Ref<engine::SceneObject>> deadbody;
  int hp = 100;
  engine::Ref<engine::SceneObject> HUDElementObj;  // the animal's heads-up marker, hidden at death
  engine::Ref<engine::AudioClip> AC;               // death sound, played on the animal's audio source
  bool DummyAnimal = false;                        // dies like any other but is not counted

  // Takes damage (velocity is accepted and not used). `isAnimal` is the tag of the animal's root,
  // kept for the X-ray rule ("NotIncluded" exempts the animal). Dead(suffix) when hp reaches 0.
  void ApplyDamage(int damage, engine::Vec3 velocity, float distance, int suffix, std::string isAnimal);
  // Ordinary death with death variant `suffix`; nothing happens for an index outside deadbody
  // (the next frame's check picks a valid one).
  void Dead(int suffix);
  // Death by the bullet camera (runs once); does not change hp.
  void ActionBulletDead();

  // State for tests and tools.
  float lastHitDistance() const { return distancedamage; }
  const std::string& lastHitTag() const { return isIncluded; }
  bool bulletDeathDone() const { return !OnlyOnce; }
  // Died by either path.
  bool dead() const { return dead_; }

  void onCreate() override;
  void onFrame() override;
  void fields(engine::Fields& f) override;
  const engine::MessageTableBase* messageTable() const override;

 private:
  void MissedShootGamedOver();
  void refuseKill(level::LevelManager& table);
  void CountKill();
  void StopAnimal(bool playFall);
  void RemoveMarkers();

  float distancedamage = 0;
  std::string isIncluded;
  engine::Ref<engine::AudioSource> audioSource;
  bool OnlyOnce = true;
  bool dead_ = false;  // died by either path: a kill is counted once per animal
};

}  // namespace rifle
