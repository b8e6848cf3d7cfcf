// The state animator: states, boolean transitions, enable/disable and the hand-placement pass.
#include <gtest/gtest.h>

#include <vector>

#include "engine/animation/animation.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "support/engine_test.h"

namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::Hand;
using engine::Quat;
using engine::Vec3;
using engine::WrapMode;

// Places the left hand at a target every pass, the right hand only when asked; records the passes.
struct HandPlacer : engine::Component {
  Vec3 target{1, 2, 3};
  bool rightHand = false;
  // Gets one entry per call, so its size counts the passes this component received and its values
  // give the layer of each.
  std::vector<int> layers;
  void onHandPlacement(int layer) override {
    layers.push_back(layer);
    // The animator is looked up on the component's own object, so this must be added to the object
    // that carries the Animator.
    auto* anim = object().getComponent<Animator>();
    anim->setHandPosition(Hand::Left, target, 1);
    anim->setHandRotation(Hand::Left, engine::quatFromEuler(Vec3(0, 90, 0)), 1);
    if (rightHand) anim->setHandPosition(Hand::Right, target * 2.0f, 0.5f);
  }
};

// Raises a content error in every pass, to show that one failing component does not keep the
// others from their call.
struct Throwing : engine::Component {
  void onHandPlacement(int) override { engine::contentFail("no hand target"); }
};

class AnimatorTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    door_ = &eng().createObject("Door");
    // Child of the door because the clips address it by the path "Panel", taken from the object
    // that holds the animator.
    panel_ = &eng().createObject("Panel", &door_->transform());
    // Closed holds the panel at the origin; Open slides it 2 m along x over one second.
    auto closed = std::make_shared<AnimationClip>("DoorClosed", 1.0f, WrapMode::Loop);
    closed->addPosition("Panel", 0, Vec3(0));
    auto open = std::make_shared<AnimationClip>("DoorOpen", 1.0f);
    open->addPosition("Panel", 0, Vec3(0)).addPosition("Panel", 1, Vec3(2, 0, 0));
    anim_ = &door_->addComponent<Animator>();
    // The first state added is the one the animator enters by default.
    anim_->addState("Closed", closed);
    // At speed 2 the one-second clip lasts 30 frames of 1/60 s, so normalized time grows by 1/30
    // per frame.
    anim_->addState("Open", open, 2.0f, false);
    anim_->addBool("Opened");
  }
  float panelX() const { return panel_->transform().localPosition().x; }

  engine::SceneObject* door_ = nullptr;
  engine::SceneObject* panel_ = nullptr;
  Animator* anim_ = nullptr;
};

TEST_F(AnimatorTest, PlaysStatesWithTheirSpeedAndHoldsANonLoopingEnd) {
  EXPECT_EQ(anim_->currentState(), "");  // states came after the animator was enabled
  step();
  EXPECT_EQ(anim_->currentState(), "Closed");
  ASSERT_TRUE(anim_->play("Open"));
  EXPECT_EQ(anim_->currentState(), "Open");
  step(15);  // speed 2: half the clip
  EXPECT_NEAR(anim_->normalizedTime(), 0.5f, 1e-4);
  EXPECT_NEAR(panelX(), 1.0f, 1e-3);
  step(30);
  EXPECT_NEAR(panelX(), 2.0f, 1e-4);  // the state does not loop: it holds the end
  EXPECT_EQ(anim_->currentState(), "Open");
}

TEST_F(AnimatorTest, BoolTransitionFadesToItsState) {
  // The fade of 0.25 s is 15 frames. The new state is reported as current from the frame the fade
  // begins, not when it ends.
  anim_->addTransition("Closed", "Open", "Opened", true, 0.25f);
  // With no fade the panel is back at x = 0 in the same frame as the state change.
  anim_->addTransition("Open", "Closed", "Opened", false, 0);
  anim_->play("Closed");
  step(10);
  EXPECT_EQ(anim_->currentState(), "Closed");
  EXPECT_TRUE(anim_->setBool("Opened", true));
  EXPECT_TRUE(anim_->getBool("Opened"));
  // setBool only stores the value; the transition is taken in the next frame's update.
  step();
  EXPECT_EQ(anim_->currentState(), "Open");
  step(30);
  EXPECT_NEAR(panelX(), 2.0f, 1e-4);
  anim_->setBool("Opened", false);
  step();
  EXPECT_EQ(anim_->currentState(), "Closed");
  EXPECT_NEAR(panelX(), 0, 1e-4);
}

TEST_F(AnimatorTest, TransitionWithoutAFromStateFiresFromEveryStateOnce) {
  anim_->addBool("Slam");
  anim_->addTransition("", "Closed", "Slam", true, 0);
  for (const char* from : {"Open", "Closed"}) {
    SCOPED_TRACE(from);
    // The second round would otherwise begin with Slam still true, and setting it below would be
    // no change.
    anim_->setBool("Slam", false);
    anim_->play(from);
    step(15);
    anim_->setBool("Slam", true);
    step();
    EXPECT_EQ(anim_->currentState(), "Closed");
  }
  // Held true, it does not enter its state again every frame: the state's time runs on.
  const float before = anim_->normalizedTime();
  // Closed runs at speed 1, so 15 frames add 15/60 = 0.25. Entering the state anew each frame
  // would keep the time near its start.
  step(15);
  EXPECT_NEAR(anim_->normalizedTime(), before + 0.25f, 1e-3);
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsAndReEnablingStartsTheDefaultStateOver) {
  anim_->setDefaultState("Open");
  anim_->setEnabled(false);
  // Enabling enters the default state at once, so the check below needs no step.
  anim_->setEnabled(true);
  EXPECT_EQ(anim_->currentState(), "Open");
  // 12 frames at speed 2 give 12 * 2 / 60 = 0.4 of the clip, and 0.4 of the 2 m slide is 0.8.
  step(12);
  const float x = panelX();
  EXPECT_NEAR(x, 0.8f, 1e-3);
  anim_->setEnabled(false);
  step(20);
  EXPECT_NEAR(panelX(), x, 1e-6);
  EXPECT_NEAR(anim_->normalizedTime(), 0.4f, 1e-4);
  anim_->setEnabled(true);
  // One frame at speed 2 is 2/60; a state that resumed would be past 0.4 instead.
  step();
  EXPECT_NEAR(anim_->normalizedTime(), 2 / 60.0f, 1e-4);
}

TEST_F(AnimatorTest, HandPlacementPassCollectsGoalsEveryFrame) {
  auto& placer = door_->addComponent<HandPlacer>();
  step(3);
  EXPECT_EQ(placer.layers, (std::vector<int>{0, 0, 0}));
  const auto& left = anim_->handGoal(Hand::Left);
  EXPECT_EQ(left.position, Vec3(1, 2, 3));
  EXPECT_EQ(left.positionWeight, 1);
  EXPECT_EQ(left.rotationWeight, 1);
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1.
  EXPECT_NEAR(std::abs(glm::dot(left.rotation, engine::quatFromEuler(Vec3(0, 90, 0)))), 1, 1e-5);
  EXPECT_EQ(anim_->handGoal(Hand::Right).positionWeight, 0);
  placer.rightHand = true;
  step();
  EXPECT_EQ(anim_->handGoal(Hand::Right).position, Vec3(2, 4, 6));
  EXPECT_EQ(anim_->handGoal(Hand::Right).positionWeight, 0.5f);
  // Goals are cleared before each pass: a hand no one places drops to weight 0.
  placer.rightHand = false;
  step();
  EXPECT_EQ(anim_->handGoal(Hand::Right).positionWeight, 0);
  // Disabled components and a switched-off pass get no call.
  placer.setEnabled(false);
  step();
  // Three, one and one frames make five calls; the frame with the component disabled adds none.
  EXPECT_EQ(placer.layers.size(), 5u);
  // Enabled again so that only the animator's own switch can hold back the next call.
  placer.setEnabled(true);
  anim_->setHandPlacement(false);
  step();
  EXPECT_EQ(placer.layers.size(), 5u);
}

TEST_F(AnimatorTest, ContentErrorInAHandPassIsLoggedAndOthersStillRun) {
  door_->addComponent<Throwing>();
  auto& placer = door_->addComponent<HandPlacer>();
  step(2);
  EXPECT_EQ(placer.layers.size(), 2u);
  EXPECT_TRUE(logs().contains("no hand target"));
}

TEST_F(AnimatorTest, UnknownStateAndParameterChangeNothingAndWarnOnce) {
  anim_->play("Closed");
  // Each round names Locked twice, in setBool and getBool, yet the six uses share a single
  // warning.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(anim_->play("Shut"));
    EXPECT_FALSE(anim_->setBool("Locked", true));
    EXPECT_FALSE(anim_->getBool("Locked"));
  }
  step();
  EXPECT_EQ(anim_->currentState(), "Closed");
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "Shut"), 1);
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "Locked"), 1);
}

}  // namespace
