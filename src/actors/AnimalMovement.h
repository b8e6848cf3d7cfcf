#pragma once
// The general animal of the hunting scenes: each frame it stands, grazes and walks its waypoint
// loop, stalks a prey animal, or (once alerted) charges and strikes the player or flees along its
// waypoints. It moves through the animal's own character controller with its own fall velocity,
// plays the animal's named clips and calls, and strikes the player through SelfDamage.
//
// Units: metres, seconds (timethink counts frames). The object needs a character controller; the
// clip player and audio source are optional (found on the object, the clip player also below it).
// Route: `waypointGroup` as the designer gave it; only when none is given, the scene's first
// group. Content problems (a clip name the clip player lacks, an empty idle list, fewer than two
// strike clips, a group without waypoints, no player) are warned once per animal and the frame
// goes on; the missing piece is skipped, nothing is left half-changed.
// Complete: every field, SetCurrWayPointIndex, GroundChecking and the per-frame behaviour (the
// behaviour itself is AnimalLocomotion's; this class adds its fields).
#include <vector>

#include "actors/AnimalLocomotion.h"

namespace actors {

class AnimalMovement : public AnimalLocomotion {
 public:
  AnimalMovement() : AnimalLocomotion(Ways{}) {}

  std::vector<engine::Ref<engine::AudioClip>> animalSounds;  // 0: roar, 1: strike
  using AnimalLocomotion::cutscene_On;  // true: the player is not looked up when the scene starts
  using AnimalLocomotion::wild;         // in attack mode: charge the player (true) or flee (false)

 protected:
  const std::vector<engine::Ref<engine::AudioClip>>& sounds() const override { return animalSounds; }
  void soundsField(engine::Fields& f) override;
  void flagFields(engine::Fields& f) override;
};

}  // namespace actors
