#pragma once
// The bear: a predator that always charges once alerted, runs its charge clip at 0.95 and plays
// every strike clip at 0.95. Two seconds after the scene starts it activates its attack trigger
// object (`attackCollider`), which stays active.
// Complete: the fields and the behaviour (see PredatorMovement).
#include <vector>

#include "actors/PredatorMovement.h"

namespace actors {

class BearMovement : public PredatorMovement {
 public:
  BearMovement();

  std::vector<engine::Ref<engine::AudioClip>> loinSounds;  // 0: roar, 1: strike
  engine::Ref<engine::SceneObject> attackCollider;         // activated 2 s after the scene starts

  void onStart() override;
  const engine::MessageTableBase* messageTable() const override;

 protected:
  const std::vector<engine::Ref<engine::AudioClip>>& sounds() const override { return loinSounds; }
  void soundsField(engine::Fields& f) override;
  void targetFields(engine::Fields& f) override;

 private:
  void ActivateAttackTrigger();
};

}  // namespace actors
