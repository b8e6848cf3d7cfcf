// Core math helpers for motion: critically damped smoothing and ping-pong.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math.h"

namespace {

// Runs the smoothing from `from` to `to` for `seconds` in steps of `dt`; returns the value and
// records the largest overshoot past the target and whether it ever moved away from it.
struct Smoothed {
  float value, overshoot = 0, velocity = 0;
  bool retreated = false;
};

Smoothed smooth(float from, float to, float smoothTime, float seconds, float dt) {
  Smoothed r{from};
  for (float t = 0; t < seconds; t += dt) {
    const float before = std::fabs(to - r.value);
    r.value = engine::smoothDamp(r.value, to, r.velocity, smoothTime, dt);
    if (std::fabs(to - r.value) > before + 1e-6f) r.retreated = true;
    r.overshoot = std::fmax(r.overshoot, (to - from) > 0 ? r.value - to : to - r.value);
  }
  return r;
}

TEST(SmoothDamp, SettlesOnTheTargetWithoutOvershootAtAnyStepLength) {
  struct Case {
    float from, to, smoothTime, dt;
  } cases[] = {{0, 1, 0.3f, 1 / 60.0f}, {0.84f, 0.5f, 0.3f, 1 / 60.0f}, {0, 10, 0.3f, 0.25f},
               {5, -5, 1.0f, 1 / 30.0f}, {0, 1, 0.0f, 1 / 60.0f}, {3, 3, 0.3f, 1 / 60.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " in " << c.smoothTime << " s, dt " << c.dt);
    const Smoothed r = smooth(c.from, c.to, c.smoothTime, 8 * c.smoothTime + 1, c.dt);
    EXPECT_NEAR(r.value, c.to, 1e-3f);
    EXPECT_LE(r.overshoot, 1e-5f);
    EXPECT_FALSE(r.retreated);
    EXPECT_NEAR(r.velocity, 0, 1e-2f);
  }
}

TEST(SmoothDamp, TakesAboutTheSmoothingTimeAndKeepsItsRate) {
  // After one smoothing time most of the way is covered, but not all of it.
  const Smoothed one = smooth(0, 1, 0.3f, 0.3f, 1 / 60.0f);
  EXPECT_GT(one.value, 0.5f);
  EXPECT_LT(one.value, 0.95f);
  EXPECT_GT(one.velocity, 0);
  // A zero or negative step changes nothing, not even the rate.
  float v = 2;
  EXPECT_EQ(engine::smoothDamp(0.4f, 1, v, 0.3f, 0), 0.4f);
  EXPECT_EQ(engine::smoothDamp(0.4f, 1, v, 0.3f, -1), 0.4f);
  EXPECT_EQ(v, 2);
  // The speed limit holds the rate down.
  float limited = 0;
  engine::smoothDamp(0, 100, limited, 0.3f, 1 / 60.0f, 1);
  EXPECT_LE(limited, 1.0f + 1e-4f);
}

TEST(PingPong, RunsUpAndDownOverItsLength) {
  struct Case {
    float t, length, expected;
  } cases[] = {{0, 2, 0}, {1, 2, 1}, {2, 2, 2}, {3, 2, 1}, {4, 2, 0}, {5.5f, 2, 1.5f},
               {-1, 2, 1}, {1001, 2, 1}, {0.7f, 0, 0}, {0.7f, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "t " << c.t << " length " << c.length);
    EXPECT_NEAR(engine::pingPong(c.t, c.length), c.expected, 1e-4f);
  }
}

}  // namespace
