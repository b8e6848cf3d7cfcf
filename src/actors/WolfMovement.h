#pragma once
// The wolf: a predator that always charges once alerted, with no opening strike: it strikes with
// any of its attack clips (element 0 included) at 0.75 on the first frame of a strike phase and
// every attackTime seconds of striking after; its charge leaves the run clip's speed as it is.
// Complete: the fields and the behaviour (see PredatorMovement).
#include <vector>

#include "actors/PredatorMovement.h"

namespace actors {

class WolfMovement : public PredatorMovement {
 public:
  WolfMovement();

  std::vector<engine::Ref<engine::AudioClip>> wolfSounds;  // 0: roar, 1: strike

 protected:
  const std::vector<engine::Ref<engine::AudioClip>>& sounds() const override { return wolfSounds; }
  void soundsField(engine::Fields& f) override;
};

}  // namespace actors
