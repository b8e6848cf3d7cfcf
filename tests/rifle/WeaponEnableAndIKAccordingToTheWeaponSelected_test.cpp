/*
 * Checks how a character's hands are sent to target objects through the animator's hand goals. The
 * component finds its animator and publishes itself as the shared instance when added, then
 * supplies goals whenever the animator is sampled. The test samples directly, changing targets and
 * switches between samples to see each hand's weight follow.
 */
#include "rifle/WeaponEnableAndIKAccordingToTheWeaponSelected.h"

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "support/engine_test.h"

namespace {

using engine::Hand;
using engine::Vec3;
using rifle::WeaponEnableAndIKAccordingToTheWeaponSelected;

class HandPlacementTest : public testsupport::EngineTest {};

TEST_F(HandPlacementTest, HandsGoToTheirTargetsAtFullWeight) {
  auto& hunter = eng().createObject("Hunter");
  auto& anim = hunter.addComponent<engine::Animator>();
  auto& ik = hunter.addComponent<WeaponEnableAndIKAccordingToTheWeaponSelected>();
  // No frame has run yet, so both references must be set while the component is being added; the
  // animator therefore goes on first.
  EXPECT_EQ(ik.anim.get(), &anim);
  EXPECT_EQ(WeaponEnableAndIKAccordingToTheWeaponSelected::Instance.get(), &ik);
  auto& grip = eng().createObject("Grip");
  grip.transform().setPosition(Vec3(1, 2, 3));
  grip.transform().setEuler(Vec3(0, 90, 0));
  auto& stock = eng().createObject("Stock");
  stock.transform().setPosition(Vec3(0, 1, 0));
  ik.leftHandIkTarget = &grip;
  ik.rightHandIKTarget = &stock;

  anim.sample(kFrame);
  const auto& left = anim.handGoal(Hand::Left);
  EXPECT_NEAR(glm::length(left.position - Vec3(1, 2, 3)), 0, 1e-5f);
  EXPECT_EQ(left.positionWeight, 1);
  EXPECT_EQ(left.rotationWeight, 1);
  // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1
  // and only its size counts.
  EXPECT_NEAR(std::abs(glm::dot(left.rotation, grip.transform().rotation())), 1, 1e-5f);
  EXPECT_EQ(anim.handGoal(Hand::Right).positionWeight, 0);  // RightHandIK off

  ik.RightHandIK = true;
  anim.sample(kFrame);
  EXPECT_NEAR(glm::length(anim.handGoal(Hand::Right).position - Vec3(0, 1, 0)), 0, 1e-5f);
  EXPECT_EQ(anim.handGoal(Hand::Right).positionWeight, 1);

  // A target that goes away leaves that hand to the animation.
  eng().destroy(grip);
  // The component still holds its reference to the destroyed grip, so this sample must notice that
  // the target is gone; the right hand keeps its weight.
  anim.sample(kFrame);
  EXPECT_EQ(anim.handGoal(Hand::Left).positionWeight, 0);
  EXPECT_EQ(anim.handGoal(Hand::Right).positionWeight, 1);
}

}  // namespace
