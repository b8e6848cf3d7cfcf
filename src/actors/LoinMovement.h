#pragma once
// The lion (and its kin: the snow lion, the leopard): a predator that always charges once alerted;
// the opening strike plays at 0.95, the repeated strikes at 0.75.
// Complete: the fields and the behaviour (see PredatorMovement).
#include <vector>

#include "actors/PredatorMovement.h"

namespace actors {

class LoinMovement : public PredatorMovement {
 public:
  LoinMovement() : PredatorMovement(Ways{}) {}

  std::vector<engine::Ref<engine::AudioClip>> loinSounds;  // 0: roar, 1: strike

 protected:
  const std::vector<engine::Ref<engine::AudioClip>>& sounds() const override { return loinSounds; }
  void soundsField(engine::Fields& f) override;
};

}  // namespace actors
