/*
 * Drives the on-screen touch controls with scripted fingers and checks that they come out as the
 * named buttons and axes that Input reports. A test queues touches at a control's centre, steps
 * frames so that the script plays, and then queries Input, so the waits in a script and the steps
 * in its test have to match. Other tests check when the overlay is shown and what a disabled rig
 * lets go of. The forced flag is static, so the fixture clears it before and after each test.
 */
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
using platform::TouchStick;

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
    // The name must belong to an existing control. The area sits on whichever of the three
    // component kinds the control has, and is a fraction of the screen: a left edge of 0.8 and a
    // width of 0.1 on 1280 pixels give x = 0.85 * 1280 = 1088.
    engine::SceneObject* o = rig->control(name);
    platform::ScreenArea a;
    if (auto* b = o->getComponent<TouchButton>()) a = b->area;
    if (auto* p = o->getComponent<TouchPad>()) a = p->area;
    if (auto* s = o->getComponent<TouchStick>()) a = s->area;
    auto& s = eng().service<engine::Screen>();
    return (a.min + a.size * 0.5f) * Vec2(s.width(), s.height());
  }
  std::size_t overlayCommands() { return eng().service<engine::Overlay>().commands().size(); }

  TouchControls* rig = nullptr;
};

TEST_F(TouchTest, RigAndControlsAreFoundByName) {
  EXPECT_EQ(TouchControls::find(eng()), rig);
  for (const char* name :
       {"Fire", "Zoom", "Breath", "Reload", "Jump", "ZoomIn", "ZoomOut", "LookPad", "MoveStick"})
    EXPECT_NE(rig->control(name), nullptr) << name;
  EXPECT_EQ(rig->control("Sprint"), nullptr);
  // The overlay's group is the first child of the rig's first child.
  EXPECT_EQ(&rig->transform().child(0)->child(0)->object(), rig->controls());
  EXPECT_NE(rig->controls()->getComponent<engine::UIGroup>(), nullptr);
}

TEST_F(TouchTest, ButtonsHoldTheirNamedButtonsWhileTheFingerStaysDown) {
  struct Case {
    const char* control;
    const char* button;
  };
  const Case cases[] = {
      {"Fire", "Fire1"}, {"Zoom", "Fire2"}, {"Breath", "Breath"}, {"Reload", "Reload"}, {"Jump", "Jump"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    // The finger is down for six frames and the loop runs twelve, so it also sees the release. The
    // bounds of 5 and 7 allow one frame either way, while the press itself must be reported
    // exactly once.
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
    // Still frames are skipped, so the test does not depend on which frames carry the drag. Those
    // that do must read 40 * 0.1 = 4 and -20 * 0.1 = -2.
    if (xs[i] == 0) continue;
    ++moving;
    EXPECT_NEAR(xs[i], 40 * 0.1f, 1e-4f);
    EXPECT_NEAR(ys[i], -20 * 0.1f, 1e-4f);
  }
  EXPECT_EQ(moving, 2);
  // The finger is still down at this point, so zero shows that the axis carries movement and not
  // position.
  EXPECT_EQ(xs.back(), 0);

  // A finger that went down on the fire button does not turn the view when it slides.
  Vec2 f = centreOf("Fire");
  // Finger 1 still rests on the pad, so the slide of finger 2 must be kept apart from it.
  script().touchBegin(2, f).wait(1).touchMove(2, f + Vec2(0, 30)).wait(1).touchMove(2, f + Vec2(0, 60));
  for (int i = 0; i < 5; ++i) {
    step();
    EXPECT_EQ(input().getAxis("Mouse Y"), 0);
  }
  EXPECT_TRUE(input().getButton("Fire1"));
}

TEST_F(TouchTest, ZoomStepButtonsTurnTheWheelOneStepPerPress) {
  const struct {
    const char* control;
    float step;
  } cases[] = {{"ZoomIn", engine::Input::kScrollAxisScale}, {"ZoomOut", -engine::Input::kScrollAxisScale}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    script().touchBegin(5, centreOf(c.control)).wait(8).touchEnd(5);  // held: still one step
    std::vector<float> wheel;
    for (int i = 0; i < 12; ++i) {
      step();
      // Only non-zero readings are kept, so one entry means one wheel step for the whole press.
      if (float v = input().getAxis("Mouse ScrollWheel"); v != 0) wheel.push_back(v);
    }
    ASSERT_EQ(wheel.size(), 1u);
    EXPECT_FLOAT_EQ(wheel[0], c.step);
  }
}

TEST_F(TouchTest, MoveStickDrivesTheMoveAxesByItsOffsetWithinItsRim) {
  Vec2 p = centreOf("MoveStick");
  const float r = rig->control("MoveStick")->getComponent<TouchStick>()->radius;
  // The finger lands in frame 1, is half a radius to the right from frame 2, three radii up from
  // frame 5, and lifted in frame 8. The checks after frames 3, 6 and 9 each fall inside one of
  // these phases, so changing a wait means changing the steps below.
  script().touchBegin(6, p).wait(1).touchMove(6, p + Vec2(r * 0.5f, 0)).wait(3);
  script().touchMove(6, p + Vec2(0, r * 3)).wait(3).touchEnd(6);
  step(3);
  EXPECT_NEAR(input().getAxis("Horizontal"), 0.5f, 1e-4f);
  EXPECT_NEAR(input().getAxis("Vertical"), 0, 1e-4f);
  step(3);
  EXPECT_NEAR(input().getAxis("Horizontal"), 0, 1e-4f);
  EXPECT_NEAR(input().getAxis("Vertical"), 1, 1e-4f);  // three radii up: full deflection
  step(3);
  EXPECT_EQ(input().getAxis("Vertical"), 0);  // lifted
  // The stick's finger does not turn the view.
  EXPECT_EQ(input().getAxis("Mouse X"), 0);
}

TEST_F(TouchTest, ShownOnFirstTouchOrWhenForcedAndFadesWithItsGroup) {
  step(2);
  EXPECT_FALSE(rig->shown());
  EXPECT_EQ(overlayCommands(), 0u);
  TouchControls::setForced(true);
  step();
  EXPECT_TRUE(rig->shown());
  EXPECT_GT(overlayCommands(), 0u);
  // With its group at alpha 0 the overlay issues no draw commands at all, instead of drawing
  // transparent ones.
  rig->controls()->getComponent<engine::UIGroup>()->setAlpha(0);
  step();
  EXPECT_EQ(overlayCommands(), 0u);

  // No touch has been made yet, so the controls depend on the forced flag alone and disappear with
  // it.
  TouchControls::setForced(false);
  rig->controls()->getComponent<engine::UIGroup>()->setAlpha(1);
  step();
  EXPECT_FALSE(rig->shown());
  // One short touch is enough: the finger is up again before the check, yet the controls stay.
  script().touchBegin(3, Vec2(10, 700)).wait(1).touchEnd(3);
  step(3);
  EXPECT_TRUE(rig->shown());
  EXPECT_GT(overlayCommands(), 0u);
}

// A control the scene draws itself is left out of the overlay but still tracked.
TEST_F(TouchTest, ControlsTheSceneDrawsAreTrackedButNotDrawn) {
  TouchControls::setForced(true);
  step();
  // The full count is taken while the controls are forced on, because the check below is a
  // difference from it.
  const std::size_t all = overlayCommands();
  rig->control("Fire")->getComponent<TouchButton>()->drawn = false;
  rig->control("LookPad")->getComponent<TouchPad>()->drawn = false;
  rig->control("MoveStick")->getComponent<TouchStick>()->drawn = false;
  step();
  EXPECT_EQ(overlayCommands(), all - 4);  // the fire button's rectangle and name, the pad, the stick
  script().touchBegin(2, centreOf("Fire"));
  step(2);
  EXPECT_TRUE(input().getButton("Fire1"));
}

TEST_F(TouchTest, DisablingTheRigReleasesWhatItHolds) {
  Vec2 stick = centreOf("MoveStick");
  script().touchBegin(4, centreOf("Fire")).touchBegin(8, stick).wait(1).touchMove(8, stick + Vec2(0, 40));
  step(4);
  // These are ASSERTs because the release checks below would prove nothing if the button and the
  // stick were not held first.
  ASSERT_TRUE(input().getButton("Fire1"));
  ASSERT_GT(input().getAxis("Vertical"), 0);
  // The script never lifts the two fingers, so the release can only come from disabling the rig.
  rig->setEnabled(false);
  step(2);
  EXPECT_FALSE(input().getButton("Fire1"));
  EXPECT_EQ(input().getAxis("Vertical"), 0);
}

}  // namespace
