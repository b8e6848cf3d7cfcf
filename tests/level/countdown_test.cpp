// The first-generation countdown: its "mm:ss" text, and counting in game time only while the level
// is live and timed (still before the briefing is dismissed and while paused, slower at a low scale).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "level/GameManagerScript.h"
#include "level/VelmorScripts_Timer.h"
#include "level_fixture.h"

namespace {

using level::LevelManager;
using leveltest::LevelTest;

// Seconds are cut, not rounded: 125.4 is 2 x 60 + 5 and gives "02:05", and 59.5 stays "00:59"
// instead of rolling over to a minute. Two digits are a minimum, so 6000 s reads "100:00".
// Negative and NaN input read as zero, and infinity stops at 99999 minutes.
TEST(CountdownText, MinutesAndWholeSeconds) {
  struct Case {
    float seconds;
    const char* text;
  };
  const float inf = std::numeric_limits<float>::infinity();
  for (Case c : {Case{125.4f, "02:05"}, Case{59.5f, "00:59"}, Case{9.6f, "00:09"}, Case{60.0f, "01:00"},
                 Case{0.0f, "00:00"}, Case{0.99f, "00:00"}, Case{3599.9f, "59:59"}, Case{6000.0f, "100:00"},
                 Case{-3.0f, "00:00"}, Case{std::nanf(""), "00:00"}, Case{inf, "99999:00"}}) {
    // The input is added to the failure message, as the loop would otherwise not say which row
    // failed.
    EXPECT_EQ(Timer::countdownText(c.seconds), c.text) << c.seconds;
  }
}

// Needs only an engine, no level: the test calls countDown itself with chosen amounts of time.
class SecondCountdownTest : public testsupport::EngineTest {};

TEST_F(SecondCountdownTest, CountsToZeroOnceAndShowsIt) {
  auto& o = eng().createObject("Countdown");
  auto& label = o.addComponent<engine::Label>();
  auto& timer = o.addComponent<VelmorScripts::Timer>();
  timer.txt = &label;
  // Left raised on purpose, to show that FncStart clears the static flag from an earlier round.
  VelmorScripts::Timer::timeOver = true;
  timer.FncStart();
  EXPECT_FALSE(VelmorScripts::Timer::timeOver);

  // 125.9 - 0.5 leaves 125.4, which splits into 2 minutes and 5.4 seconds. The sec field keeps the
  // fraction that the text drops.
  VelmorScripts::Timer::timeLeft = 125.9f;
  EXPECT_FALSE(timer.countDown(0.5f));
  EXPECT_EQ(label.text(), "02:05");
  EXPECT_FLOAT_EQ(timer.min, 2.0f);
  // Taking whole minutes from a float near 125 leaves a small rounding error, so this check needs
  // a wider tolerance than the others.
  EXPECT_NEAR(timer.sec, 5.4f, 1e-3f);
  // Far more time than is left must stop at exactly 0 and not go negative. True is returned only
  // by the call that uses up the time.
  EXPECT_TRUE(timer.countDown(200.0f));  // past 0: the level fails
  EXPECT_FLOAT_EQ(VelmorScripts::Timer::timeLeft, 0.0f);
  EXPECT_EQ(label.text(), "00:00");
  EXPECT_FALSE(timer.countDown(1.0f));  // once: no time left to count
}

// The timer and label pointers are filled by start() and belong to the engine it ran in, so after
// fresh() a test calls start() again before using them. Without a label, the label pointer stays
// null.
class CountdownTest : public LevelTest {
 protected:
  // A timed level (Herbi 4, time slot 17: 175 s) with the countdown started by the hunt controller's
  // object, whose txtTimer label it takes.
  void start(int mode = 0, int n = 4, bool withLabel = true) {
    // The level choice is stored first because the scene is built from it.
    storeLevel(mode, n);
    scene.build(eng());
    auto& o = eng().createObject("GUI_Manager");
    auto& hunt = o.addComponent<level::GameManagerScript>();
    if (withLabel) {
      label = &eng().createObject("TimerText").addComponent<engine::Label>();
      // Must be set before Init below, which takes the label from the hunt controller on the same
      // object.
      hunt.txtTimer = label;
    }
    timer = &o.addComponent<Timer>();
    timer->Init();
    step();
  }
  Timer* timer = nullptr;
  engine::Label* label = nullptr;
};

// One second passes on each side of the dismissal, and only the second one counts: 175 falls to
// 174, shown as 2 x 60 + 54.
TEST_F(CountdownTest, RunsOnlyOnceTheBriefingIsDismissed) {
  start();
  ASSERT_FLOAT_EQ(Timer::timeLeft, 175.0f);
  stepSeconds(1.0f);
  EXPECT_FLOAT_EQ(Timer::timeLeft, 175.0f);
  scene.typer->DeActive();
  stepSeconds(1.0f);
  EXPECT_NEAR(Timer::timeLeft, 174.0f, 0.02f);
  EXPECT_EQ(label->text(), "02:54");
  EXPECT_FALSE(Timer::timeOver);
}

TEST_F(CountdownTest, FollowsTheTimeScale) {
  start();
  scene.typer->DeActive();
  step();
  float before = Timer::timeLeft;
  eng().time().setScale(0);  // paused
  stepSeconds(2.0f);
  EXPECT_FLOAT_EQ(Timer::timeLeft, before);
  eng().time().setScale(0.085f);  // the bullet camera's approach scale
  stepSeconds(2.0f);
  EXPECT_NEAR(before - Timer::timeLeft, 2.0f * 0.085f, 0.01f);
  eng().time().setScale(1);
  stepSeconds(1.0f);
  EXPECT_NEAR(before - Timer::timeLeft, 1.0f + 2.0f * 0.085f, 0.03f);
}

TEST_F(CountdownTest, ReachingZeroRaisesTimeOver) {
  start();
  scene.typer->DeActive();
  // Setting the remaining time directly saves running through all 175 seconds.
  Timer::timeLeft = 0.05f;
  step(4);  // the count passes 0 on the third frame; the fourth finds none left
  EXPECT_FLOAT_EQ(Timer::timeLeft, 0.0f);
  EXPECT_TRUE(Timer::timeOver);
  EXPECT_EQ(label->text(), "00:00");
}

TEST_F(CountdownTest, StandsStillWithoutARifleOrInTheBulletCamera) {
  // Has to be set before start(), which builds the scene.
  scene.withRifle = false;
  start();
  scene.typer->DeActive();
  stepSeconds(1.0f);
  EXPECT_FLOAT_EQ(Timer::timeLeft, 175.0f);
  EXPECT_FALSE(Timer::timeOver);

  // The second half needs a scene with a rifle, so it begins again in a new engine.
  fresh();
  start();
  scene.typer->DeActive();
  step();
  ASSERT_EQ(Footsteps::Gun::Instance.get(), scene.gun);
  scene.gun->ActionSlowMotion = true;
  float before = Timer::timeLeft;
  stepSeconds(1.0f);
  EXPECT_FLOAT_EQ(Timer::timeLeft, before);
  // The time spent in slow motion is not made up afterwards: one second after the flag clears,
  // just one second has gone.
  scene.gun->ActionSlowMotion = false;
  stepSeconds(1.0f);
  EXPECT_NEAR(before - Timer::timeLeft, 1.0f, 0.02f);
}

TEST_F(CountdownTest, WithoutALabelItIsOneContentErrorAndStillCounts) {
  start(0, 4, false);
  scene.typer->DeActive();
  stepSeconds(1.0f);
  EXPECT_NEAR(Timer::timeLeft, 174.0f, 0.02f);
  // Many frames pass in that second, so a count of 1 shows that the gap is reported once and not
  // on each frame.
  int errors = 0;
  for (const auto& line : logs().lines())
    if (line.text.find("no countdown label") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 1);
}

// The checks at 0.4 s and 0.7 s lie on either side of the 0.5 s left. The hunt controller has to
// notice the raised flag by itself, as nothing here calls GameOver.
TEST_F(CountdownTest, TimeOverFailsTheHunt) {
  start();
  auto* hunt = level::GameManagerScript::Instance.get();
  ASSERT_NE(hunt, nullptr);
  scene.typer->DeActive();
  Timer::timeLeft = 0.5f;
  stepSeconds(0.4f);
  EXPECT_FALSE(hunt->gameOverShown());
  stepSeconds(0.3f);
  EXPECT_TRUE(Timer::timeOver);
  EXPECT_TRUE(hunt->gameOverShown());
  EXPECT_FALSE(hunt->levelCompleteShown());
}

TEST_F(CountdownTest, UntimedLevelDoesNotCount) {
  start(0, 3);  // Herbi 3: the panel shows, the countdown does not run
  scene.typer->DeActive();
  // Only the lack of change matters, so the value is read here instead of being written as a
  // number.
  float before = Timer::timeLeft;
  stepSeconds(1.0f);
  EXPECT_FLOAT_EQ(Timer::timeLeft, before);
  EXPECT_TRUE(scene.manager->show_Health_Timer_Bar);
  EXPECT_FALSE(Timer::timeOver);
}

}  // namespace
