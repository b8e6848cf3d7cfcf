/*
 * Drives a touch-controlled dial through scripted fingers and checks the percentage it ends up
 * with. SetUp makes the screen 1600 by 1000, so a result based on width would differ from the
 * expected one based on height. Each test queues touches with the script, steps the engine past
 * them and then reads the component.
 */
#include "rifle/GunTOuch.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/render/screen.h"
#include "support/engine_test.h"

namespace {

using engine::Vec2;
using rifle::GunTOuch;

class GunTOuchTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng().service<engine::Screen>().setSize(1600, 1000);
    gun = &eng().createObject("Gun").addComponent<GunTOuch>();
  }
  engine::ScriptedInput& script() { return eng().service<engine::Input>().script(); }
  GunTOuch* gun = nullptr;
};

TEST_F(GunTOuchTest, SidewaysTravelOverScreenHeightMovesThePercentage) {
  struct Case {
    float start, speed, dx, expected;
  };
  // Expected value is start - speed * dx / 1000, clamped: 0.5 - 2 * 100 / 1000 = 0.3, while 0.05 -
  // 0.1 stops at 0.
  const Case cases[] = {
      {0.5f, 1, 100, 0.4f},   // right lowers it
      {0.5f, 1, -100, 0.6f},  // left raises it
      {0.5f, 2, 100, 0.3f},   // speed scales it
      {0.05f, 1, 100, 0},     // kept within 0..1
      {0.95f, 1, -100, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " speed " << c.speed << " dx " << c.dx);
    gun->percentage = c.start;
    gun->speed = c.speed;
    script().touchBegin(3, Vec2(800, 500)).wait(1).touchMove(3, Vec2(800 + c.dx, 500)).wait(1).touchEnd(3);
    step(4);
    EXPECT_NEAR(gun->percentage, c.expected, 1e-5f);
  }
}

TEST_F(GunTOuchTest, OnlyAMovingFirstTouchCounts) {
  gun->percentage = 0.5f;
  // A finger that stays still, then a second finger that moves: the first touch rules.
  script().touchBegin(1, Vec2(100, 100)).wait(1).touchBegin(2, Vec2(500, 500)).wait(1);
  // Finger 2 travels 400 pixels, a change of 0.4 at speed 1, so counting it would show clearly.
  script().touchMove(2, Vec2(900, 500)).wait(1).touchEnd(1).touchEnd(2);
  step(5);
  EXPECT_FLOAT_EQ(gun->percentage, 0.5f);
}

}  // namespace
