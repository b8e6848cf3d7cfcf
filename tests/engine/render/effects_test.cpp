// Screen effects: the shake falls to rest over game time and gives the position back; the looks
// switch on and off, night vision fades in by its preset.
#include <gtest/gtest.h>

#include <limits>

#include "engine/render/camera.h"
#include "engine/render/effects.h"
#include "support/engine_test.h"

namespace {

using namespace engine;

// Steps a small scene frame by frame and compares the camera's local position with the place it
// had before any shake. SetUp hangs one camera, with its shake, under a raised parent and keeps
// pointers to both for the tests. The shake tests start a shake, advance frames and read
// localPosition(), while the looks test puts more effects on the same camera and asks ScreenEffect
// which are active and what colour comes out.
class EffectsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SceneObject& rig = eng().createObject("Rig");
    // With the parent at height 1 the camera's world height is 2.6 but its local height 1.6, so a
    // shake that mixed up the two spaces would miss rest.
    rig.transform().setPosition(Vec3(0, 1, 0));
    SceneObject& cam = eng().createObject("Camera", &rig.transform());
    cam.transform().setLocalPosition(rest);
    camera = &cam.addComponent<Camera>();
    shake = &cam.addComponent<ScreenShake>();
  }
  Vec3 localPosition() const { return camera->transform().localPosition(); }

  const Vec3 rest{0.2f, 1.6f, 0};
  Camera* camera = nullptr;
  ScreenShake* shake = nullptr;
};

TEST_F(EffectsTest, ShakeDecaysOverGameTimeAndComesToRest) {
  shake->shake(0.5f, 1.0f);
  float earlyMax = 0, lateMax = 0;
  for (int frame = 1; frame <= 54; ++frame) {
    step();
    float off = glm::length(localPosition() - rest);
    ASSERT_LE(off, shake->currentAmplitude() + 1e-5f) << "frame " << frame;
    // Compared exactly: the position must be rest plus this frame's offset, not a sum of small
    // moves that gathers rounding error.
    EXPECT_EQ(localPosition(), rest + shake->offset());
    if (frame <= 10) earlyMax = std::max(earlyMax, off);
    // Frames 45 to 54 are 0.75 s to 0.9 s at 60 frames a second. A straight-line fall from 0.5
    // leaves 0.125 at frame 45, just under the 0.135 allowed below.
    if (frame > 44) lateMax = std::max(lateMax, off);
  }
  EXPECT_TRUE(shake->shaking());
  EXPECT_GT(earlyMax, 0.1f);         // it really moves the camera
  EXPECT_LT(lateMax, 0.5f * 0.27f);  // and by the last tenth of a second it has nearly stopped
  // 54 + 8 = 62 frames, a little past the one-second duration.
  step(8);
  EXPECT_FALSE(shake->shaking());
  EXPECT_EQ(localPosition(), rest);  // exactly back, not nearly
  step(3);
  EXPECT_EQ(localPosition(), rest);
}

TEST_F(EffectsTest, ShakeStandsStillWhenGameTimeDoes) {
  shake->shake(0.3f, 0.5f);
  step(3);
  float amplitude = shake->currentAmplitude();
  Vec3 held = localPosition();
  eng().time().setScale(0);
  // Two seconds of real frames, four times the shake's duration, so a shake that ran on real time
  // would have ended here.
  step(120);
  EXPECT_EQ(shake->currentAmplitude(), amplitude);
  EXPECT_EQ(localPosition(), held);
  eng().time().setScale(1);
  stepSeconds(0.6f);
  EXPECT_EQ(localPosition(), rest);
}

TEST_F(EffectsTest, ShakeWithNonFiniteValuesLeavesTheCameraAtRest) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float amplitude, duration;
  } cases[] = {{nan, 1}, {0.5f, nan}, {inf, 1}, {0.5f, inf}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.amplitude << " for " << c.duration);
    shake->shake(c.amplitude, c.duration);
    step(3);
    EXPECT_EQ(localPosition(), rest);
    // Stopping when the camera is already at rest must not shift it, and it clears the shake
    // before the next case.
    shake->stop();
    EXPECT_EQ(localPosition(), rest);
  }
}

TEST_F(EffectsTest, StoppingOrDisablingRestoresAndAMoveDuringTheShakeBecomesTheRest) {
  shake->shake(0.5f, 2.0f);
  step(5);
  // Only 5 frames of a two-second shake have run, so it is the disabling that ends it and puts the
  // camera back.
  shake->setEnabled(false);
  EXPECT_EQ(localPosition(), rest);
  EXPECT_FALSE(shake->shaking());

  shake->setEnabled(true);
  shake->shake(0.5f, 0.5f);
  step(5);
  const Vec3 moved(0, 3, -2);
  camera->transform().setLocalPosition(moved);  // something else places the camera mid-shake
  stepSeconds(0.6f);
  EXPECT_EQ(localPosition(), moved);
}

TEST_F(EffectsTest, LooksSwitchOnAndOffAndNightVisionFadesIn) {
  SceneObject& cam = camera->object();
  auto& infrared = cam.addComponent<InfraredEffect>();
  auto& night = cam.addComponent<NightVisionEffect>();
  auto& grading = cam.addComponent<ColorGrading>();
  // All three are turned off first, so the test does not depend on whether a new effect starts on.
  infrared.turnOff();
  night.turnOff();
  grading.turnOff();
  EXPECT_TRUE(ScreenEffect::activeOn(*camera).empty());
  const Vec3 grey(0.4f);
  EXPECT_EQ(ScreenEffect::applyAll(*camera, grey), grey);

  night.turnOn(NightVisionPreset::Full);
  EXPECT_EQ(night.strength(), 1);
  Vec3 full = night.apply(grey);
  EXPECT_GT(full.y, full.x * 3);  // green
  EXPECT_GT(full.y, grey.y);      // amplified

  night.turnOff();
  night.turnOn(NightVisionPreset::Low, 1.0f);
  EXPECT_EQ(night.preset(), NightVisionPreset::Low);
  EXPECT_EQ(night.strength(), 0);
  EXPECT_EQ(night.apply(grey), grey);
  eng().time().setScale(0);  // the fade runs on real time
  step(30);
  // 30 frames are half of the one-second fade; the tolerance is slightly more than one frame's
  // share of 1/60.
  EXPECT_NEAR(night.strength(), 0.5f, 0.02f);
  step(40);
  EXPECT_EQ(night.strength(), 1);
  EXPECT_LT(night.apply(grey).y, full.y);  // the low preset amplifies less

  grading.saturation = 0;
  grading.turnOn();
  infrared.turnOn();
  // Night vision is still on from the fade above, which makes three with grading and infrared.
  EXPECT_EQ(ScreenEffect::activeOn(*camera).size(), 3u);
  grading.turnOff();
  EXPECT_EQ(ScreenEffect::activeOn(*camera).size(), 2u);
  // Grading alone: no saturation gives grey.
  infrared.turnOff();
  night.turnOff();
  grading.turnOn();
  Vec3 g = ScreenEffect::applyAll(*camera, Vec3(1, 0, 0));
  EXPECT_NEAR(g.x, g.y, 1e-5f);
  EXPECT_NEAR(g.y, g.z, 1e-5f);
}

}  // namespace
