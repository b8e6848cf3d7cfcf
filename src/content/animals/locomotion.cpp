/*
 * Fits a movement component to the body it has to move. addLocomotion finds or adds AnimalMovement
 * on the root, copies in the route and tuning, then hands it to tuneToSpecies, which reads gait
 * speeds and species from AnimalBody and height from the CharacterController. Both should already
 * be on the root, because the values are read once and not refreshed later.
 */
#include "content/animals/locomotion.h"

#include "actors/AnimalMovement.h"
#include "actors/PredatorMovement.h"
#include "actors/WaypointGroup.h"
#include "content/animals/hit_region.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/physics/character_controller.h"

namespace content {

template <class Movement>
void tuneToSpecies(Movement& m, engine::SceneObject& animal, float runClipSpeed,
                   std::vector<engine::Ref<engine::AudioClip>>& sounds) {
  m.IdlePose = {"Idle", "Idle2"};
  m.attackAnimations = {"Attack1", "Attack2"};
  m.preyAttackAnim = "PreyAttack";
  if (const auto* body = animal.getComponent<AnimalBody>()) {
    // The walk clip plays at speed 1; the run clip at runClipSpeed.
    m.moveSpeed = body->WalkSpeed;
    // A slower clip covers less ground per second, so the speed scales with it: a RunSpeed of 6 at
    // clip speed 0.9 gives 5.4.
    m.runSpeed = runClipSpeed * body->RunSpeed;
    engine::AssetStore& assets = animal.engine().assets();
    sounds.clear();
    // Roar first, call second; one that is not loaded leaves a null entry, so the other keeps its
    // index.
    for (const std::string& call : {body->Species + "_Roar", body->Species + "_Call"})
      sounds.push_back(assets.loaded(call) ? assets.load<engine::AudioClip>(call) : nullptr);
  }
  // The ground ray starts at the capsule's centre: reach a little below the feet.
  if (const auto* controller = animal.getComponent<engine::CharacterController>())
    m.DistanceToGround = 0.5f * controller->height();
}

// The template's body is visible only here, so a movement type used from another source file must
// be instantiated here to link.
template void tuneToSpecies(actors::AnimalMovement&, engine::SceneObject&, float,
                            std::vector<engine::Ref<engine::AudioClip>>&);
template void tuneToSpecies(actors::PredatorMovement&, engine::SceneObject&, float,
                            std::vector<engine::Ref<engine::AudioClip>>&);

actors::AnimalMovement& addLocomotion(engine::SceneObject& animal, actors::WaypointGroup* route,
                                      const LocomotionTuning& tuning) {
  auto* m = animal.getComponent<actors::AnimalMovement>();
  if (!m) m = &animal.addComponent<actors::AnimalMovement>();
  m->waypointGroup = engine::Ref<actors::WaypointGroup>(route);
  m->wild = tuning.wild;
  m->chaseDistance = tuning.chaseDistance;
  m->attackDistance = tuning.attackDistance;
  m->playerDamage = tuning.playerDamage;
  m->attackTime = tuning.attackTime;
  m->minDist = tuning.minDist;
  // A charge runs its clip at 0.9, a flight at 1.
  tuneToSpecies(*m, animal, tuning.wild ? 0.9f : 1.0f, m->animalSounds);
  return *m;
}

}  // namespace content
