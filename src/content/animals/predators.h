#pragma once
// Puts the predator locomotion on an animal made from one of the predator species templates: the
// species' own component (Bear: BearMovement; Lion, SnowLion, Leopard: LoinMovement; Wolf:
// WolfMovement; Crocodile, Fox, SnowFox: AnimalMovementFree), tuned to that species: strike
// strength and pace, chase and strike distances, and the walking and running speeds, ground ray,
// clip names and calls of the general locomotion.
#include <optional>
#include <string_view>

#include "engine/core/object.h"

namespace actors {
class PredatorMovement;
class WaypointGroup;
}  // namespace actors

namespace content {

struct PredatorTuning {
  const char* species;
  const char* component;  // the registered class name
  bool wild;              // AnimalMovementFree only: charges once alerted (else it flees)
  float playerDamage;     // health taken per strike (SelfDamage runs 1 to 0)
  float attackTime;       // seconds between timed strikes
  float chaseDistance;    // the player this near alerts it (metres)
  float attackDistance;   // it strikes the player this near
  float preyAttackDist;   // it strikes the prey this near
};

// The predator species and their tuning; nullopt for a species that is not a predator.
std::optional<PredatorTuning> predatorTuning(std::string_view species);

// Adds (or retunes) the species' predator component on `animal`, a species template's root,
// following `route` (none: the scene's first group) and, with `stalksPrey`, stalking the animal
// tagged "prey". nullptr, with one warning, for an animal that is not of a predator species.
actors::PredatorMovement* addPredator(engine::SceneObject& animal, actors::WaypointGroup* route,
                                      bool stalksPrey = false);

}  // namespace content
