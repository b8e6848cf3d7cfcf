/*
 * Pins a character's hands to target objects during hand placement. The animator is looked up once
 * at creation, while the targets' transforms are read in each pass, so the hands follow a weapon
 * that moves.
 */
#include "rifle/WeaponEnableAndIKAccordingToTheWeaponSelected.h"

#include "engine/animation/animator.h"

namespace rifle {

void WeaponEnableAndIKAccordingToTheWeaponSelected::onCreate() {
  Instance = this;
  anim = object().getComponent<engine::Animator>();
}

// The layer number is ignored: each call applies the same placement.
void WeaponEnableAndIKAccordingToTheWeaponSelected::onHandPlacement(int) {
  engine::Animator* animator = anim.get();
  if (!animator) return;
  auto place = [animator](engine::Hand hand, const engine::SceneObject& target) {
    animator->setHandPosition(hand, target.transform().position(), 1);
    animator->setHandRotation(hand, target.transform().rotation(), 1);
  };
  // Each hand is skipped on its own when its target is missing.
  if (auto* left = leftHandIkTarget.get()) place(engine::Hand::Left, *left);
  if (RightHandIK)
    if (auto* right = rightHandIKTarget.get()) place(engine::Hand::Right, *right);
}

void WeaponEnableAndIKAccordingToTheWeaponSelected::fields(engine::Fields& f) {
  ENGINE_FIELD(f, anim);
  ENGINE_FIELD(f, leftHandIkTarget);
  ENGINE_FIELD(f, RightHandIK);
  ENGINE_FIELD(f, rightHandIKTarget);
}

}  // namespace rifle
