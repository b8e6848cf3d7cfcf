#include "actors/BearMovement.h"

#include "engine/audio/audio_clip.h"

namespace actors {
namespace {
constexpr float kAttackTriggerDelay = 2;  // game seconds after the scene starts
}

// A heavier stride: the charge clip at 0.95 and every strike clip at 0.95.
BearMovement::BearMovement() : PredatorMovement(Ways{.chargeClipSpeed = 0.95f, .timedClipSpeed = 0.95f}) {}

void BearMovement::onStart() {
  // Scheduled first: the shared start raises a content error for a bear without a route, and the
  // trigger is still due then.
  invoke("ActivateAttackTrigger", kAttackTriggerDelay);
  PredatorMovement::onStart();
}

const engine::MessageTableBase* BearMovement::messageTable() const {
  static const engine::MessageTable<BearMovement> table{
      PredatorMovement::messageTable(), {{"ActivateAttackTrigger", &BearMovement::ActivateAttackTrigger}}};
  return &table;
}

void BearMovement::ActivateAttackTrigger() {
  if (engine::SceneObject* trigger = attackCollider.get()) trigger->setActive(true);
}

void BearMovement::soundsField(engine::Fields& f) { ENGINE_FIELD(f, loinSounds); }

void BearMovement::targetFields(engine::Fields& f) { ENGINE_FIELD(f, attackCollider); }

}  // namespace actors
