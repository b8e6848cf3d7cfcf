#pragma once
// Puts the general animal locomotion on an animal made from one of the species templates, tuned
// to that species: walking and running speeds that keep its feet planted in the walk and run
// clips, a ground ray that reaches just below its feet, its own clip names and calls.
#include <vector>

#include "engine/core/object.h"

namespace engine {
class AudioClip;
}

namespace actors {
class AnimalMovement;
class WaypointGroup;
}  // namespace actors

namespace content {

struct LocomotionTuning {
  bool wild = false;          // alerted, it charges the player (else it flees along its route)
  float chaseDistance = 20;   // the player this near alerts it (metres)
  float attackDistance = 4;   // a wild animal strikes the player this near
  float playerDamage = 0.2f;  // health taken per strike (SelfDamage runs 1 to 0): five strikes kill
  float attackTime = 1.2f;    // seconds between timed strikes
  float minDist = 1.5f;       // arrival radius at a waypoint
};

// Adds (or retunes) AnimalMovement on `animal`, a species template's root, following `route`
// (none: the scene's first group). Speeds come from the template's AnimalBody; without one the
// component keeps its defaults.
actors::AnimalMovement& addLocomotion(engine::SceneObject& animal, actors::WaypointGroup* route,
                                      const LocomotionTuning& tuning = {});

// The species settings every locomotion component shares (AnimalMovement and the predators):
// clip names, walking speed, running speed for a run clip played at `runClipSpeed`, the calls
// into `sounds` (roar, strike) and the ground ray. Made for AnimalMovement and PredatorMovement.
template <class Movement>
void tuneToSpecies(Movement& m, engine::SceneObject& animal, float runClipSpeed,
                   std::vector<engine::Ref<engine::AudioClip>>& sounds);

}  // namespace content
