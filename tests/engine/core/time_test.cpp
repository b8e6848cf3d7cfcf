// Time, physics-step accumulation, timers and routines.
#include <gmock/gmock.h>

#include <cmath>

#include "support/engine_test.h"

namespace {

using engine::Component;
using engine::TimeMode;

class Steps : public Component {
 public:
  void onPhysicsStep() override {
    ++steps;
    lastDelta = engine().time().delta();
  }
  int steps = 0;
  float lastDelta = 0;
};

class TimeTest : public testsupport::EngineTest {};

TEST_F(TimeTest, PhysicsStepsAccumulateFromGameTimeWhenTheStepLengthChanges) {
  Steps& s = eng().createObject("s").addComponent<Steps>();
  eng().time().setPhysicsStep(0.02f);
  step(60);  // one second of game time
  EXPECT_EQ(s.steps, 50);
  EXPECT_FLOAT_EQ(s.lastDelta, 0.02f);

  eng().time().setPhysicsStep(0.005f);  // slow-motion steps: four times as many
  step(60);
  EXPECT_EQ(s.steps, 250);
  EXPECT_FLOAT_EQ(s.lastDelta, 0.005f);

  eng().time().setScale(0.5f);  // half the game time: half the steps
  eng().time().setPhysicsStep(0.02f);
  step(60);
  EXPECT_EQ(s.steps, 275);
  EXPECT_NEAR(eng().time().now(), 2.5, 1e-4);
  EXPECT_NEAR(eng().time().physicsNow(), 2.5, 0.02);

  eng().time().setScale(0);
  step(30);
  EXPECT_EQ(s.steps, 275);
  EXPECT_EQ(eng().time().frameCount(), 210);
  EXPECT_FLOAT_EQ(eng().time().delta(), 0.0f);
  EXPECT_NEAR(eng().time().realNow(), 3.5, 1e-3);

  eng().time().setScale(-2);
  EXPECT_EQ(eng().time().scale(), 0.0f);
  eng().time().setPhysicsStep(0);
  EXPECT_GT(eng().time().physicsStep(), 0.0f);
}

TEST_F(TimeTest, AStalledFrameRunsABoundedAmountOfGameTime) {
  Steps& s = eng().createObject("s").addComponent<Steps>();
  step(1, 10.0f);
  EXPECT_NEAR(eng().time().now(), engine::Time::kMaxFrameDelta, 1e-6);
  EXPECT_LE(s.steps, 17);
}

class Host : public Component {};

// Fire times (in frames) of a game-time timer, a real-time timer, and a repeating one, under scale.
TEST_F(TimeTest, TimersFollowGameOrRealTime) {
  struct Case {
    float scale;
    int gameFiresAfter;  // frames until the 0.5 s game-time timer fires (-1: never in 120 frames)
    int realFiresAfter;  // frames until the 0.5 s real-time timer fires
    int repeats;         // runs of a 0.25 s repeating game-time timer in 120 frames
  };
  const Case cases[] = {{1, 30, 30, 8}, {0.5f, 60, 30, 4}, {0, -1, 30, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    restartEngine();
    eng().time().setScale(c.scale);
    Host& h = eng().createObject("h").addComponent<Host>();
    int gameAt = -1, realAt = -1, repeats = 0, frame = 0;
    h.invoke(
        "Game", [&] { gameAt = frame; }, 0.5f, TimeMode::Game);
    h.invoke(
        "Real", [&] { realAt = frame; }, 0.5f, TimeMode::Real);
    h.invokeRepeating(
        "Tick", [&] { ++repeats; }, 0.25f, 0.25f);
    for (frame = 1; frame <= 120; ++frame) step(1);
    EXPECT_EQ(gameAt, c.gameFiresAfter);
    EXPECT_EQ(realAt, c.realFiresAfter);
    EXPECT_EQ(repeats, c.repeats);
  }
}

// Frame lengths that add up to the delay exactly (in decimal, not in binary floating point): the
// timer runs in the frame that reaches its due time, never one frame later, and never earlier.
TEST_F(TimeTest, ATimerDueExactlyOnAFrameBoundaryRunsInThatFrame) {
  struct Case {
    float frame;  // real seconds per frame
    int frames;   // frames until the due time
    TimeMode mode;
  };
  const Case cases[] = {{0.1f, 3, TimeMode::Game},       {0.2f, 3, TimeMode::Game},
                        {1.0f / 60, 30, TimeMode::Game}, {0.02f, 50, TimeMode::Game},
                        {0.7f, 10, TimeMode::Real},      {0.1f, 3, TimeMode::Real}};
  for (const Case& c : cases) {
    const float delay = static_cast<float>(static_cast<double>(c.frame) * c.frames);
    SCOPED_TRACE(::testing::Message() << c.frames << " frames of " << c.frame << " s, delay " << delay
                                      << (c.mode == TimeMode::Real ? " real" : " game"));
    restartEngine();
    Host& h = eng().createObject("h").addComponent<Host>();
    int frame = 0, ranAt = -1, repeats = 0;
    h.invoke(
        "Once", [&] { ranAt = frame; }, delay, c.mode);
    // A period of one frame runs in every frame.
    h.invokeRepeating(
        "Each", [&] { ++repeats; }, c.frame, c.frame, c.mode);
    for (frame = 1; frame <= c.frames + 1; ++frame) step(1, c.frame);
    EXPECT_EQ(ranAt, c.frames);
    EXPECT_EQ(repeats, c.frames + 1);
  }
}

TEST_F(TimeTest, TimersRunWhileDisabledAndStopWhenDestroyedOrCancelled) {
  Host& h = eng().createObject("h").addComponent<Host>();
  int a = 0, b = 0;
  h.invokeRepeating(
      "A", [&] { ++a; }, 0.1f, 0.1f);
  h.invoke(
      "B", [&] { ++b; }, 0.1f);
  EXPECT_TRUE(h.isInvoking("A"));
  EXPECT_TRUE(h.isInvoking());
  h.setEnabled(false);
  h.object().setActive(false);
  stepSeconds(0.55f);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 1);
  EXPECT_FALSE(h.isInvoking("B"));
  h.cancelInvoke("A");
  EXPECT_FALSE(h.isInvoking());
  stepSeconds(0.3f);
  EXPECT_EQ(a, 5);

  h.invokeRepeating(
      "A", [&] { ++a; }, 0, 0.1f);
  eng().destroy(h.object());
  stepSeconds(0.3f);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(eng().timers().size(), 0u);
}

class Runner : public Component {
 public:
  engine::Routine Waits(std::vector<std::string>& log) {
    log.push_back("begin");
    co_await engine::nextFrame();
    log.push_back("next frame " + std::to_string(engine().time().frameCount()));
    co_await engine::waitSeconds(0.5f);
    log.push_back("game 0.5");
    co_await engine::waitRealSeconds(0.5f);
    log.push_back("real 0.5");
    co_await engine::endOfFrame();
    log.push_back("end of frame");
  }
  engine::Routine Forever(int& ticks) {
    for (;;) {
      ++ticks;
      co_await engine::nextFrame();
    }
  }
  engine::Routine Throws() {
    co_await engine::nextFrame();
    throw engine::ContentError("bad index");
  }
};

TEST_F(TimeTest, RoutinesWaitAndStopWithTheirComponent) {
  Runner& r = eng().createObject("r").addComponent<Runner>();
  std::vector<std::string> log;
  r.startRoutine(r.Waits(log));
  EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
  step(1);
  EXPECT_EQ(log.back(), "next frame 1");
  eng().time().setScale(0.5f);  // 0.5 game seconds take one real second
  stepSeconds(0.9f);
  EXPECT_EQ(log.size(), 2u);
  stepSeconds(0.2f);
  EXPECT_EQ(log.back(), "game 0.5");
  eng().time().setScale(0);  // real-time waits go on at scale 0
  stepSeconds(0.55f);
  EXPECT_EQ(log.back(), "end of frame");

  // Disabling the component does not stop its routines; deactivating its object does.
  int ticks = 0;
  eng().time().setScale(1);
  r.startRoutine(r.Forever(ticks));
  r.setEnabled(false);
  step(3);
  EXPECT_EQ(ticks, 4);
  r.object().setActive(false);
  step(3);
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(r.startRoutine(r.Forever(ticks)), 0u);
  EXPECT_TRUE(logs().contains("routine not started"));

  r.object().setActive(true);
  r.setEnabled(true);
  r.startRoutine(r.Forever(ticks));
  eng().destroy(r.object());
  step(3);
  EXPECT_EQ(ticks, 5);
  EXPECT_EQ(eng().routines().size(), 0u);
}

TEST_F(TimeTest, AThrowingRoutineEndsWithALoggedError) {
  Runner& r = eng().createObject("r").addComponent<Runner>();
  r.startRoutine(r.Throws());
  step(2);
  EXPECT_TRUE(logs().contains("bad index"));
  EXPECT_EQ(eng().routines().size(), 0u);
}

TEST_F(TimeTest, RandomIsSeededAndRangesKeepTheirEnds) {
  engine::Random a(7), b(7);
  for (int i = 0; i < 1000; ++i) {
    const int x = a.range(0, 3);
    EXPECT_EQ(x, b.range(0, 3));
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 3);
    const float f = a.range(1.0f, 2.0f);
    b.range(1.0f, 2.0f);
    EXPECT_GE(f, 1.0f);
    EXPECT_LE(f, 2.0f);
  }
  EXPECT_EQ(a.range(5, 5), 5);
}

}  // namespace
