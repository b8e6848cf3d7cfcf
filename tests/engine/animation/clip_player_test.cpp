// The named-clip player over frames: play, cross-fade, queue, clip ends, speed and unknown names.
#include <gtest/gtest.h>

#include "engine/animation/animation.h"
#include "engine/core/engine.h"
#include "support/engine_test.h"

namespace {

using engine::AnimationClip;
using engine::ClipPlayer;
using engine::Vec3;
using engine::WrapMode;

class ClipPlayerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    deer_ = &eng().createObject("Deer");
    body_ = &eng().createObject("Body", &deer_->transform());
    eng().createObject("Leg", &body_->transform());
    player_ = &deer_->addComponent<ClipPlayer>();
    player_->setPlayAutomatically(false);
    // Walk moves the body along x (0 -> 10 over one second) and swings the leg; Run holds the body
    // up at y = 5; Fall (half a second, once) drops it along z.
    auto walk = std::make_shared<AnimationClip>("Walk", 1.0f, WrapMode::Loop);
    walk->addPosition("Body", 0, Vec3(0)).addPosition("Body", 1, Vec3(10, 0, 0));
    walk->addEuler("Body/Leg", 0, Vec3(0)).addEuler("Body/Leg", 1, Vec3(90, 0, 0));
    auto run = std::make_shared<AnimationClip>("Run", 1.0f, WrapMode::Loop);
    run->addPosition("Body", 0, Vec3(0, 5, 0));
    auto fall = std::make_shared<AnimationClip>("Fall", 0.5f, WrapMode::Once);
    fall->addPosition("Body", 0, Vec3(0)).addPosition("Body", 0.5f, Vec3(0, 0, 1));
    player_->addClip(walk);
    player_->addClip(run);
    player_->addClip(fall);
  }
  Vec3 body() const { return body_->transform().localPosition(); }

  engine::SceneObject* deer_ = nullptr;
  engine::SceneObject* body_ = nullptr;
  ClipPlayer* player_ = nullptr;
};

TEST_F(ClipPlayerTest, PlayPosesChildrenAndStopsOthers) {
  ASSERT_TRUE(player_->play("Run"));
  step(6);
  ASSERT_TRUE(player_->play("Walk"));
  EXPECT_FALSE(player_->isPlaying("Run"));
  EXPECT_EQ(player_->weight("Run"), 0);
  step(15);  // a quarter second of Walk
  EXPECT_NEAR(player_->normalizedTime("Walk"), 0.25f, 1e-4);
  EXPECT_NEAR(body().x, 2.5f, 1e-3);
  EXPECT_NEAR(body().y, 0, 1e-4);
  EXPECT_NEAR(deer_->transform().find("Body/Leg")->localEuler().x, 22.5f, 0.05f);
  // Playing a clip that already plays keeps its time.
  player_->play("Walk");
  step(15);
  EXPECT_NEAR(player_->normalizedTime("Walk"), 0.5f, 1e-4);
  // A looping clip counts on past one cycle while its pose wraps.
  step(45);
  EXPECT_NEAR(player_->normalizedTime("Walk"), 1.25f, 1e-4);
  EXPECT_NEAR(body().x, 2.5f, 1e-3);
}

TEST_F(ClipPlayerTest, CrossFadeBlendsWeightsLinearlyAndStopsTheOldClip) {
  player_->play("Walk");
  step(12);  // Walk at 0.2
  ASSERT_TRUE(player_->crossFade("Run", 0.5f));
  EXPECT_EQ(player_->weight("Run"), 0);
  struct Check {
    int frames;  // frames since the cross-fade began
    float run;
  };
  int done = 0;
  for (const Check c : {Check{6, 0.2f}, Check{15, 0.5f}, Check{24, 0.8f}}) {
    step(c.frames - done);
    done = c.frames;
    SCOPED_TRACE(c.frames);
    EXPECT_NEAR(player_->weight("Run"), c.run, 1e-4);
    EXPECT_NEAR(player_->weight("Walk"), 1 - c.run, 1e-4);
    EXPECT_TRUE(player_->isPlaying("Walk"));
    // The body is the weighted blend: Walk moves x with its own time, Run holds y = 5.
    const float walkTime = 0.2f + c.frames / 60.0f;
    EXPECT_NEAR(body().x, (1 - c.run) * 10 * walkTime, 1e-3);
    EXPECT_NEAR(body().y, c.run * 5, 1e-3);
  }
  EXPECT_NEAR(player_->normalizedTime("Run"), 24 / 60.0f, 1e-4);
  step(8);  // past the half second
  EXPECT_FALSE(player_->isPlaying("Walk"));
  EXPECT_EQ(player_->weight("Walk"), 0);
  EXPECT_EQ(player_->weight("Run"), 1);
  EXPECT_NEAR(body().x, 0, 1e-4);
  EXPECT_NEAR(body().y, 5, 1e-4);
}

TEST_F(ClipPlayerTest, CrossFadeRepeatedEveryFrameFinishesInTheFadeTime) {
  // Locomotion code asks for the same cross-fade every frame; the fade must not restart each time.
  player_->play("Walk");
  for (int i = 0; i < 28; ++i) {
    player_->crossFade("Run", 0.5f);
    step();
  }
  EXPECT_TRUE(player_->isPlaying("Walk"));
  for (int i = 0; i < 4; ++i) {
    player_->crossFade("Run", 0.5f);
    step();
  }
  EXPECT_FALSE(player_->isPlaying("Walk"));
  EXPECT_EQ(player_->weight("Run"), 1);
  EXPECT_NEAR(player_->normalizedTime("Run"), 32 / 60.0f, 1e-4);
}

TEST_F(ClipPlayerTest, WrapModesAtTheEndOfAClip) {
  struct Case {
    WrapMode wrap;
    bool playingAfter;
    float z;  // body z after 0.6 s of a 0.5 s clip
  };
  for (const Case c : {Case{WrapMode::Once, false, 1.0f}, Case{WrapMode::ClampForever, true, 1.0f},
                       Case{WrapMode::Loop, true, 0.2f}}) {
    SCOPED_TRACE(static_cast<int>(c.wrap));
    player_->stop();
    player_->setWrap("Fall", c.wrap);
    player_->play("Fall");
    step(29);
    EXPECT_TRUE(player_->isPlaying());
    step(7);
    EXPECT_EQ(player_->isPlaying(), c.playingAfter);
    EXPECT_EQ(player_->isPlaying("Fall"), c.playingAfter);
    EXPECT_NEAR(body().z, c.z, 1e-3);
  }
  // An ended clip starts again from its beginning.
  player_->setWrap("Fall", WrapMode::Once);
  player_->play("Fall");
  step(36);
  ASSERT_FALSE(player_->isPlaying());
  player_->play("Fall");
  step(15);
  EXPECT_NEAR(player_->normalizedTime("Fall"), 0.5f, 1e-4);
}

TEST_F(ClipPlayerTest, QueuedClipStartsWhenThePlayingOneEnds) {
  player_->play("Fall");
  ASSERT_TRUE(player_->playQueued("Walk"));
  step(28);
  EXPECT_FALSE(player_->isPlaying("Walk"));
  EXPECT_TRUE(player_->isPlaying("Fall"));
  step(4);
  EXPECT_FALSE(player_->isPlaying("Fall"));
  EXPECT_TRUE(player_->isPlaying("Walk"));
  step(15);
  EXPECT_NEAR(player_->normalizedTime("Walk"), 17 / 60.0f, 1 / 60.0f);  // started as Fall ended

  // Behind a looping clip the queued one waits for the end of the current cycle.
  player_->play("Walk");  // Walk keeps its time (about 0.27)
  player_->playQueued("Fall");
  step(30);
  EXPECT_TRUE(player_->isPlaying("Walk"));
  EXPECT_FALSE(player_->isPlaying("Fall"));
  step(15);
  EXPECT_FALSE(player_->isPlaying("Walk"));
  EXPECT_TRUE(player_->isPlaying("Fall"));

  // With nothing playing it starts at once; stop() clears the queue.
  player_->stop();
  player_->playQueued("Run");
  EXPECT_TRUE(player_->isPlaying("Run"));
  player_->playQueued("Fall");
  player_->stop();
  step(90);
  EXPECT_FALSE(player_->isPlaying());
}

TEST_F(ClipPlayerTest, SpeedScalesPlayTimeAndTimeScaleZeroFreezesIt) {
  player_->setSpeed("Fall", 2);
  EXPECT_EQ(player_->speed("Fall"), 2);
  player_->play("Fall");
  step(12);
  EXPECT_NEAR(player_->normalizedTime("Fall"), 0.8f, 1e-4);
  step(4);
  EXPECT_FALSE(player_->isPlaying());

  player_->setSpeed("Walk", 0.5f);
  player_->play("Walk");
  step(30);
  EXPECT_NEAR(player_->normalizedTime("Walk"), 0.25f, 1e-4);
  eng().time().setScale(0);
  player_->crossFade("Run", 0.2f);
  step(60);
  EXPECT_NEAR(player_->normalizedTime("Walk"), 0.25f, 1e-4);
  EXPECT_EQ(player_->weight("Run"), 0);
  EXPECT_TRUE(player_->isPlaying("Walk"));
  // Setting the normalised time moves the pose on the next frame.
  eng().time().setScale(1);
  player_->play("Walk");
  player_->setNormalizedTime("Walk", 0.75f);
  step();
  EXPECT_NEAR(body().x, 10 * (0.75f + 0.5f / 60), 1e-3);
}

TEST_F(ClipPlayerTest, OffscreenObjectKeepsTimeButNotPoseUnlessAskedTo) {
  player_->play("Walk");
  step(6);
  const float x = body().x;
  player_->setVisible(false);
  step(6);
  EXPECT_EQ(body().x, x);
  EXPECT_NEAR(player_->normalizedTime("Walk"), 0.2f, 1e-4);
  player_->setAnimateOffscreen(true);
  step();
  EXPECT_NEAR(body().x, 10 * 13 / 60.0f, 1e-3);
}

TEST_F(ClipPlayerTest, DefaultClipPlaysOnStart) {
  auto& other = eng().createObject("Other");
  eng().createObject("Body", &other.transform());
  auto& p = other.addComponent<ClipPlayer>();
  p.addClip(player_->clip("Fall"));
  p.addClip(player_->clip("Run"));
  EXPECT_EQ(p.defaultClip(), "Fall");
  p.setDefaultClip("Run");
  step();
  EXPECT_TRUE(p.isPlaying("Run"));
  EXPECT_FALSE(player_->isPlaying());  // the fixture's player does not play automatically
  EXPECT_TRUE(p.hasClip("Fall"));
  EXPECT_FALSE(p.hasClip("Walk"));
}

TEST_F(ClipPlayerTest, UnknownClipPlaysNothingAndWarnsOnce) {
  player_->play("Walk");
  EXPECT_FALSE(player_->play("Gallop"));
  EXPECT_FALSE(player_->crossFade("Gallop", 0.3f));
  EXPECT_FALSE(player_->playQueued("Gallop"));
  player_->setSpeed("Gallop", 3);
  EXPECT_EQ(player_->normalizedTime("Gallop"), 0);
  step(10);
  EXPECT_TRUE(player_->isPlaying("Walk"));
  EXPECT_EQ(player_->weight("Walk"), 1);
  EXPECT_FALSE(player_->isPlaying("Gallop"));
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "Gallop"), 1);

  // A clip that animates a child the object lacks poses the rest and warns once.
  auto odd = std::make_shared<AnimationClip>("Odd", 1.0f, WrapMode::Loop);
  odd->addPosition("Tail", 0, Vec3(1)).addPosition("Body", 0, Vec3(0, 0, 7));
  player_->addClip(odd);
  player_->play("Odd");
  step(5);
  EXPECT_NEAR(body().z, 7, 1e-4);
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "Tail"), 1);
}

}  // namespace
