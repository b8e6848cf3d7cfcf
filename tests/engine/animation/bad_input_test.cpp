// Clips and players fed odd values: NaN and infinite times, clips of zero length or without keys.
// Nothing may read outside a key list, and a queued clip behind a zero-length loop still starts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/animation/animation.h"
#include "engine/core/content_error.h"
#include "support/engine_test.h"

namespace {

using engine::AnimationClip;
using engine::ClipPlayer;
using engine::Vec3;
using engine::WrapMode;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(AnimationClipSample, NonFiniteTimesHoldAnEndKey) {
  std::vector<engine::Keyframe<Vec3>> one{{0.5f, Vec3(1, 2, 3)}};
  std::vector<engine::Keyframe<Vec3>> two{{0, Vec3(0)}, {1, Vec3(10, 0, 0)}};
  for (float t : {kNaN, kInf, -kInf}) {
    SCOPED_TRACE(t);
    EXPECT_EQ(AnimationClip::sample(one, t), Vec3(1, 2, 3));
    Vec3 v = AnimationClip::sample(two, t);
    EXPECT_TRUE(v == Vec3(0) || v == Vec3(10, 0, 0)) << v.x;
  }
  std::vector<engine::Keyframe<engine::Quat>> rot{{0, engine::Quat(1, 0, 0, 0)},
                                                  {1, engine::Quat(0, 1, 0, 0)}};
  engine::Quat q = AnimationClip::sample(rot, kNaN);
  EXPECT_FALSE(std::isnan(q.w));
}

class AnimationBadInputTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    root_ = &eng().createObject("Deer");
    body_ = &eng().createObject("Body", &root_->transform());
    player_ = &root_->addComponent<ClipPlayer>();
    player_->setPlayAutomatically(false);
    auto walk = std::make_shared<AnimationClip>("Walk", 1.0f, WrapMode::Loop);
    walk->addPosition("Body", 0, Vec3(0)).addPosition("Body", 1, Vec3(10, 0, 0));
    player_->addClip(walk);
    player_->addClip(std::make_shared<AnimationClip>("Empty", 0.0f, WrapMode::Once));
    player_->addClip(std::make_shared<AnimationClip>("Blink", 0.0f, WrapMode::Loop));
    auto jump = std::make_shared<AnimationClip>("Jump", 0.5f, WrapMode::Once);
    jump->addPosition("Body", 0, Vec3(0, 1, 0));
    player_->addClip(jump);
  }
  Vec3 body() const { return body_->transform().localPosition(); }

  engine::SceneObject* root_ = nullptr;
  engine::SceneObject* body_ = nullptr;
  ClipPlayer* player_ = nullptr;
};

TEST_F(AnimationBadInputTest, NonFiniteSpeedTimeAndFadeKeepThePoseFinite) {
  struct Case {
    const char* what;
    void (*apply)(ClipPlayer&);
  } cases[] = {
      {"NaN speed", [](ClipPlayer& p) { p.setSpeed("Walk", kNaN); }},
      {"infinite speed", [](ClipPlayer& p) { p.setSpeed("Walk", kInf); }},
      {"NaN normalised time", [](ClipPlayer& p) { p.setNormalizedTime("Walk", kNaN); }},
      {"NaN fade", [](ClipPlayer& p) { p.crossFade("Jump", kNaN); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player_->stop();
    player_->setSpeed("Walk", 1);
    ASSERT_TRUE(player_->play("Walk"));
    step();
    c.apply(*player_);
    step(3);
    Vec3 p = body();
    EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
  }
  // A NaN fade is no fade: the clip plays at once at full weight.
  player_->crossFade("Jump", kNaN);
  EXPECT_EQ(player_->weight("Jump"), 1);
  EXPECT_FALSE(player_->isPlaying("Walk"));
}

TEST_F(AnimationBadInputTest, ZeroLengthAndKeylessClipsEndAndLetTheQueueGoOn) {
  // A zero-length clip that does not loop ends on its first frame.
  ASSERT_TRUE(player_->play("Empty"));
  step();
  EXPECT_FALSE(player_->isPlaying());
  EXPECT_EQ(player_->normalizedTime("Empty"), 0);

  // A zero-length loop is one cycle per frame: a clip queued behind it starts.
  ASSERT_TRUE(player_->play("Blink"));
  ASSERT_TRUE(player_->playQueued("Jump"));
  step(3);
  EXPECT_FALSE(player_->isPlaying("Blink"));
  EXPECT_TRUE(player_->isPlaying("Jump"));
  EXPECT_EQ(body(), Vec3(0, 1, 0));
}

TEST_F(AnimationBadInputTest, NaNHandWeightsCountAsZero) {
  auto& anim = root_->addComponent<engine::Animator>();
  anim.setHandPosition(engine::Hand::Left, Vec3(1), kNaN);
  anim.setHandRotation(engine::Hand::Right, engine::Quat(1, 0, 0, 0), kNaN);
  EXPECT_EQ(anim.handGoal(engine::Hand::Left).positionWeight, 0);
  EXPECT_EQ(anim.handGoal(engine::Hand::Right).rotationWeight, 0);
}

TEST_F(AnimationBadInputTest, AHandThatIsNeitherLeftNorRightIsAContentError) {
  auto& anim = root_->addComponent<engine::Animator>();
  const auto third = static_cast<engine::Hand>(2);
  EXPECT_THROW(anim.setHandPosition(third, Vec3(1)), engine::ContentError);
  EXPECT_THROW(anim.setHandRotationWeight(static_cast<engine::Hand>(-1), 1), engine::ContentError);
  EXPECT_THROW(anim.handGoal(third), engine::ContentError);
  EXPECT_EQ(anim.handGoal(engine::Hand::Left).positionWeight, 0);
}

}  // namespace

// Clips are shared and stay editable: keys for a new child path added after the clip went into a
// player are animated too (and are not read through a stale path table).
TEST_F(AnimationBadInputTest, KeysAddedAfterTheClipJoinedThePlayerAreAnimated) {
  auto sway = std::make_shared<AnimationClip>("Sway", 1.0f, WrapMode::Loop);
  player_->addClip(sway);
  eng().createObject("Tail", &body_->transform());
  sway->addPosition("Body/Tail", 0, Vec3(0, 0, 2));
  sway->addPosition("Body", 0, Vec3(3, 0, 0));
  ASSERT_TRUE(player_->play("Sway"));
  step();
  EXPECT_EQ(body(), Vec3(3, 0, 0));
  EXPECT_EQ(body_->transform().find("Tail")->localPosition(), Vec3(0, 0, 2));
}
