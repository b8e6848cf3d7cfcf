#include "platform/touch_controls.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/overlay.h"
#include "support/engine_test.h"

namespace {

using engine::Vec2;
using platform::TouchButton;
using platform::TouchControls;
using platform::TouchPad;

class TouchTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    TouchControls::setForced(false);
    rig = &TouchControls::create(eng());
  }
  void TearDown() override {
    TouchControls::setForced(false);
    EngineTest::TearDown();
  }
  engine::Input& input() { return eng().service<engine::Input>(); }
  engine::ScriptedInput& script() { return input().script(); }
  // The pixel centre of a control's area (origin bottom-left, as touches are).
  Vec2 centreOf(const char* name) {
    engine::SceneObject* o = rig->control(name);
    platform::ScreenArea a = o->getComponent<TouchButton>() ? o->getComponent<TouchButton>()->area
                                                            : o->getComponent<TouchPad>()->area;
    auto& s = eng().service<engine::Screen>();
    return (a.min + a.size * 0.5f) * Vec2(s.width(), s.height());
  }
  std::size_t overlayCommands() { return eng().service<engine::Overlay>().commands().size(); }

  TouchControls* rig = nullptr;
};

TEST_F(TouchTest, RigAndControlsAreFoundByName) {
  EXPECT_EQ(TouchControls::find(eng()), rig);
  for (const char* name : {"Fire", "Zoom", "Breath", "Reload", "LookPad"})
    EXPECT_NE(rig->control(name), nullptr) << name;
  EXPECT_EQ(rig->control("Jump"), nullptr);
  // The overlay's group is the first child of the rig's first child.
  EXPECT_EQ(&rig->transform().child(0)->child(0)->object(), rig->controls());
  EXPECT_NE(rig->controls()->getComponent<engine::UIGroup>(), nullptr);
}

TEST_F(TouchTest, ButtonsHoldTheirNamedButtonsWhileTheFingerStaysDown) {
  struct Case {
    const char* control;
    const char* button;
  };
  const Case cases[] = {{"Fire", "Fire1"}, {"Zoom", "Fire2"}, {"Breath", "Breath"}, {"Reload", "Reload"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    script().touchBegin(7, centreOf(c.control)).wait(6).touchEnd(7);
    int downs = 0, heldFrames = 0;
    for (int i = 0; i < 12; ++i) {
      step();
      downs += input().getButtonDown(c.button);
      heldFrames += input().getButton(c.button);
    }
    EXPECT_EQ(downs, 1);
    EXPECT_GE(heldFrames, 5);
    EXPECT_LE(heldFrames, 7);
    EXPECT_FALSE(input().getButton(c.button));
  }
  EXPECT_FALSE(input().getButton("Fire1"));
}

TEST_F(TouchTest, LookPadDragDrivesMouseAxesAndStopsWhenStill) {
  Vec2 p = centreOf("LookPad");
  script().touchBegin(1, p).wait(1).touchMove(1, p + Vec2(40, -20)).wait(1).touchMove(1, p + Vec2(80, -40));
  std::vector<float> xs, ys;
  for (int i = 0; i < 8; ++i) {
    step();
    xs.push_back(input().getAxis("Mouse X"));
    ys.push_back(input().getAxis("Mouse Y"));
  }
  // Two frames of 40 px right and 20 px down at the pointer's scale, then nothing while still.
  int moving = 0;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    if (xs[i] == 0) continue;
    ++moving;
    EXPECT_NEAR(xs[i], 40 * 0.1f, 1e-4f);
    EXPECT_NEAR(ys[i], -20 * 0.1f, 1e-4f);
  }
  EXPECT_EQ(moving, 2);
  EXPECT_EQ(xs.back(), 0);

  // A finger that went down on the fire button does not turn the view when it slides.
  Vec2 f = centreOf("Fire");
  script().touchBegin(2, f).wait(1).touchMove(2, f + Vec2(0, 30)).wait(1).touchMove(2, f + Vec2(0, 60));
  for (int i = 0; i < 5; ++i) {
    step();
    EXPECT_EQ(input().getAxis("Mouse Y"), 0);
  }
  EXPECT_TRUE(input().getButton("Fire1"));
}

TEST_F(TouchTest, ShownOnFirstTouchOrWhenForcedAndFadesWithItsGroup) {
  step(2);
  EXPECT_FALSE(rig->shown());
  EXPECT_EQ(overlayCommands(), 0u);
  TouchControls::setForced(true);
  step();
  EXPECT_TRUE(rig->shown());
  EXPECT_GT(overlayCommands(), 0u);
  rig->controls()->getComponent<engine::UIGroup>()->setAlpha(0);
  step();
  EXPECT_EQ(overlayCommands(), 0u);

  TouchControls::setForced(false);
  rig->controls()->getComponent<engine::UIGroup>()->setAlpha(1);
  step();
  EXPECT_FALSE(rig->shown());
  script().touchBegin(3, Vec2(10, 700)).wait(1).touchEnd(3);
  step(3);
  EXPECT_TRUE(rig->shown());
  EXPECT_GT(overlayCommands(), 0u);
}

TEST_F(TouchTest, DisablingTheRigReleasesWhatItHolds) {
  script().touchBegin(4, centreOf("Fire"));
  step(3);
  ASSERT_TRUE(input().getButton("Fire1"));
  rig->setEnabled(false);
  step(2);
  EXPECT_FALSE(input().getButton("Fire1"));
}

}  // namespace
