#pragma once
// A free-roaming predator: walks its waypoint loop without pausing (until an "Enivorment" object
// stops it, after which it grazes in place), stalks and kills the prey, and once alerted either
// charges and strikes the player (`wild`) or flees round its loop.
// Complete: the fields and the behaviour (see PredatorMovement).
#include <vector>

#include "actors/PredatorMovement.h"

namespace actors {

class AnimalMovementFree : public PredatorMovement {
 public:
  AnimalMovementFree();

  std::vector<engine::Ref<engine::AudioClip>> animalSounds;  // 0: roar, 1: strike
  using AnimalLocomotion::wild;  // in attack mode: charge the player (true) or flee the route (false)

 protected:
  const std::vector<engine::Ref<engine::AudioClip>>& sounds() const override { return animalSounds; }
  bool charges() const override { return wild; }
  void soundsField(engine::Fields& f) override;
  void flagFields(engine::Fields& f) override;
};

}  // namespace actors
