/*
 * Plays input into the engine frame by frame and checks what game code would read back. Most tests
 * queue events on the script, whose calls can be chained; wait() moves the point in time at which
 * the following events are placed, counted in frames. Virtual controls and pushed states enter
 * through the input service itself. A step() runs one frame and takes in what is due, so each test
 * steps first and reads afterwards. Down and up edges come from the change between two frames,
 * which is why many tests step once more to see an edge or a delta disappear.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "engine/core/content_error.h"
#include "engine/input/scripted_input.h"
#include "support/engine_test.h"

namespace {

using engine::Input;
using engine::Key;
using engine::ScriptedInput;
using engine::TouchPhase;
using engine::Vec2;

class InputTest : public testsupport::EngineTest {
 protected:
  Input& input() { return eng().service<Input>(); }
  // The script belongs to the input service, so events queued here reach the same object that the
  // tests read.
  ScriptedInput& script() { return input().script(); }
};

// What one frame should report: held is the lasting state, while down and up mark the frame in
// which it changed.
struct Edges {
  bool held, down, up;
};

// Key, bound button and pointer button each go through press/hold/release over frames; the
// edges must hold for exactly one frame and a release-press pair must give a fresh edge.
TEST_F(InputTest, EdgesHoldForExactlyOneFrame) {
  // Frame 0: press; held through frame 2; frame 3 released; frame 4 pressed again; frame 5 up.
  script().tapKey(Key::Space, 3).tapMouse(0, 3);
  // A tap does not advance the script's time, so the key and the pointer button go down together.
  // The wait counts from frame 0 and puts the second tap on frame 4, right after the release in
  // frame 3.
  script().wait(4).tapKey(Key::Space, 1).tapMouse(0, 1);
  const Edges expected[] = {
      {true, true, false}, {true, false, false}, {true, false, false},  {false, false, true},
      {true, true, false}, {false, false, true}, {false, false, false},
  };
  for (int frame = 0; frame < 7; ++frame) {
    step();
    const Edges& e = expected[frame];
    SCOPED_TRACE("frame " + std::to_string(frame));
    EXPECT_EQ(input().getKey(Key::Space), e.held);
    EXPECT_EQ(input().getKeyDown(Key::Space), e.down);
    EXPECT_EQ(input().getKeyUp(Key::Space), e.up);
    // "Jump" is bound to Space, "Fire1" to the left pointer button.
    EXPECT_EQ(input().getButton("Jump"), e.held);
    EXPECT_EQ(input().getButtonDown("Jump"), e.down);
    EXPECT_EQ(input().getButtonUp("Jump"), e.up);
    EXPECT_EQ(input().getMouseButton(0), e.held);
    EXPECT_EQ(input().getMouseButtonDown(0), e.down);
    EXPECT_EQ(input().getMouseButtonUp(0), e.up);
    EXPECT_EQ(input().getButtonDown("Fire1"), e.down);
    // A button that nothing feeds must stay up while its neighbours change.
    EXPECT_FALSE(input().getButton("Fire2"));
  }
}

TEST_F(InputTest, ButtonHeldByTwoBindingsReleasesOnlyWhenBothAreUp) {
  // Fire1 through the left button (frames 0-3) and left Ctrl (frames 2-5): one down, one up.
  script()
      .pressMouse(0)
      .wait(2)
      .pressKey(Key::LeftControl)
      .wait(2)
      .releaseMouse(0)
      .wait(2)
      .releaseKey(Key::LeftControl);
  int downs = 0, ups = 0, held = 0;
  // In frame 4 the pointer button goes up while Ctrl is still down, so no edge may show. Held
  // covers frames 0 to 5, which makes six; the up edge comes in frame 6, and frame 7 would reveal
  // a second one.
  for (int frame = 0; frame < 8; ++frame) {
    step();
    downs += input().getButtonDown("Fire1");
    ups += input().getButtonUp("Fire1");
    held += input().getButton("Fire1");
  }
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(held, 6);
}

TEST_F(InputTest, DirectlyHeldButtonsAndTheBackKey) {
  // "Fire2" is held by name, without a key or pointer button behind it. Escape feeds both the back
  // key and the "Cancel" button.
  script().tapButton("Fire2", 2).tapKey(Key::Escape);
  step();
  EXPECT_TRUE(input().getButtonDown("Fire2"));
  EXPECT_TRUE(input().backPressed());
  EXPECT_TRUE(input().getButtonDown("Cancel"));
  step();
  EXPECT_TRUE(input().getButton("Fire2"));
  EXPECT_FALSE(input().getButtonDown("Fire2"));
  EXPECT_FALSE(input().backPressed());
  step();
  EXPECT_TRUE(input().getButtonUp("Fire2"));
}

TEST_F(InputTest, VirtualControlsHoldUntilChanged) {
  input().setVirtualButton("Fire1", true);
  input().setVirtualAxis("Vertical", 0.5f);
  step();
  EXPECT_TRUE(input().getButtonDown("Fire1"));
  EXPECT_FLOAT_EQ(input().getAxis("Vertical"), 0.5f);
  // Nothing is set again during these frames: a virtual control is a state that lasts, unlike a
  // scripted tap, but its down edge still passes after one frame.
  step(3);
  EXPECT_TRUE(input().getButton("Fire1"));
  EXPECT_FALSE(input().getButtonDown("Fire1"));
  EXPECT_FLOAT_EQ(input().getAxis("Vertical"), 0.5f);
  input().setVirtualButton("Fire1", false);
  input().setVirtualAxis("Vertical", 0);
  step();
  EXPECT_TRUE(input().getButtonUp("Fire1"));
  EXPECT_FLOAT_EQ(input().getAxis("Vertical"), 0);
}

TEST_F(InputTest, AxesFromKeysScriptsPointerAndWheel) {
  struct Case {
    const char* what;
    std::function<void(ScriptedInput&)> act;
    const char* axis;
    float value;
  } cases[] = {
      {"D", [](ScriptedInput& s) { s.tapKey(Key::D); }, "Horizontal", 1},
      {"left arrow", [](ScriptedInput& s) { s.tapKey(Key::LeftArrow); }, "Horizontal", -1},
      {"A and D cancel", [](ScriptedInput& s) { s.tapKey(Key::A).tapKey(Key::D); }, "Horizontal", 0},
      {"W", [](ScriptedInput& s) { s.tapKey(Key::W); }, "Vertical", 1},
      {"scripted value", [](ScriptedInput& s) { s.setAxis("Vertical", -0.25f, 1); }, "Vertical", -0.25f},
      {"keys and value clamp", [](ScriptedInput& s) { s.tapKey(Key::W).setAxis("Vertical", 0.5f, 1); },
       "Vertical", 1},
      {"pointer 30 px right",
       [](ScriptedInput& s) {
         // Ten pixels make one unit of a pointer axis, so 30 pixels read as 3. That is well above
         // 1, so these axes are not clamped as the key axes are.
         s.movePointerBy({30, -10});
       },
       "Mouse X", 3},
      {"pointer 10 px down",
       [](ScriptedInput& s) {
         // The same movement read on the other axis: a y of -10 is downward and gives -1.
         s.movePointerBy({30, -10});
       },
       "Mouse Y", -1},
      {"wheel up", [](ScriptedInput& s) { s.scroll(1); }, "Mouse ScrollWheel", 0.1f},
      {"wheel down twice", [](ScriptedInput& s) { s.scroll(-2); }, "Mouse ScrollWheel", -0.2f},
      {"rig look axis", [](ScriptedInput& s) { s.setAxis("Mouse X", 2.5f, 1); }, "Mouse X", 2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.act(script());
    step();
    EXPECT_FLOAT_EQ(input().getAxis(c.axis), c.value);
    // It also brings the axis back to rest, so the next case starts from zero.
    step();  // every case lasts one frame
    EXPECT_FLOAT_EQ(input().getAxis(c.axis), 0);
  }
}

TEST_F(InputTest, ScriptedAxisLastsItsFramesAndALaterValueSurvivesAnEarlierEnd) {
  script().setAxis("Horizontal", 0.5f, 3);
  // The first value would run out at frame 3. Its end must not clear this one, which replaced it
  // in frame 1.
  script().wait(1).setAxis("Horizontal", -0.75f);  // forever, set during the first one's run
  // Five frames reach past frame 3, where the end of the first value would show.
  float seen[5];
  for (float& v : seen) {
    step();
    v = input().getAxis("Horizontal");
  }
  EXPECT_FLOAT_EQ(seen[0], 0.5f);
  for (int i = 1; i < 5; ++i) EXPECT_FLOAT_EQ(seen[i], -0.75f) << i;
}

TEST_F(InputTest, UnknownNamesReadNeutralWithOneWarningEach) {
  step();
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(input().getAxis("Mouse Z"), 0);
    EXPECT_FALSE(input().getButton("Fire9"));
    // Shares its warning with getButton() above: six reads of this name still give one line.
    EXPECT_FALSE(input().getButtonDown("Fire9"));
  }
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "Mouse Z"), 1);
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "Fire9"), 1);
  // A name a source reports is known from then on, without a warning.
  script().tapButton("Reload");
  step();
  EXPECT_TRUE(input().getButtonDown("Reload"));
  EXPECT_FALSE(logs().contains("Reload"));
}

TEST_F(InputTest, RebindingChangesWhatFeedsAName) {
  // The new binding replaces the old one completely, so with no pointer button listed the left
  // button no longer feeds "Fire1".
  input().bindButton({"Fire1", {Key::F}, {}});
  // The click falls in frame 0 and F in frame 1, so each step below tests one source alone.
  script().tapMouse(0).wait(1).tapKey(Key::F);
  step();
  EXPECT_FALSE(input().getButton("Fire1"));
  step();
  EXPECT_TRUE(input().getButtonDown("Fire1"));
  input().resetBindings();
  EXPECT_TRUE(input().hasAxis("Mouse ScrollWheel"));
}

TEST_F(InputTest, PointerPositionDeltaAndPushedState) {
  script().movePointer({100, 50}).wait(1).movePointer({130, 40});
  step();
  EXPECT_EQ(input().mousePosition(), Vec2(100, 50));
  EXPECT_TRUE(input().mousePresent());
  step();
  EXPECT_EQ(input().mousePosition(), Vec2(130, 40));
  // The difference from the frame before: 130 - 100 and 40 - 50.
  EXPECT_EQ(input().mouseDelta(), Vec2(30, -10));
  step();
  EXPECT_EQ(input().mousePosition(), Vec2(130, 40));
  // The position stays where it was, but the delta drops to zero in a frame without movement.
  EXPECT_EQ(input().mouseDelta(), Vec2(0));

  engine::InputState pushed;
  pushed.setKey(Key::R, true);
  // A pushed state counts for one frame only. With no second push, R is up in the next frame and
  // gives an up edge.
  input().pushState(pushed);
  step();
  EXPECT_TRUE(input().getKeyDown(Key::R));
  step();
  EXPECT_TRUE(input().getKeyUp(Key::R));
}

TEST_F(InputTest, TouchPhasesAndMovementOverFrames) {
  // Finger 3 begins in frame 0 and moves in frame 1, when finger 7 begins. The waits on the next
  // line place the end of finger 3 in frame 3 and the cancel of finger 7 in frame 4.
  script().touchBegin(3, {10, 10}).wait(1).touchMove(3, {40, 20}).touchBegin(7, {500, 500});
  script().wait(2).touchEnd(3).wait(1).touchCancel(7);
  struct Row {
    int count;
    TouchPhase phase3;
    Vec2 delta3;
  } rows[] = {
      {1, TouchPhase::Began, {0, 0}},
      {2, TouchPhase::Moved, {30, 10}},
      {2, TouchPhase::Stationary, {0, 0}},
      {2, TouchPhase::Ended, {0, 0}},
  };
  for (int frame = 0; frame < 4; ++frame) {
    step();
    SCOPED_TRACE("frame " + std::to_string(frame));
    // Fatal on a mismatch, because the reads below throw for an index without a touch. An ended
    // touch still counts in the frame that reports its end, so the last row expects two.
    ASSERT_EQ(input().touchCount(), rows[frame].count);
    EXPECT_EQ(input().touch(0).fingerId, 3);  // first to touch stays first
    EXPECT_EQ(input().touch(0).phase, rows[frame].phase3);
    EXPECT_EQ(input().touch(0).deltaPosition, rows[frame].delta3);
  }
  // Still frame 3: the ended finger keeps its last position.
  EXPECT_EQ(input().touch(0).position, Vec2(40, 20));
  EXPECT_EQ(input().touch(1).phase, TouchPhase::Stationary);
  step();
  // Finger 3 is gone one frame after its end, and finger 7 moves up to index 0 with its id
  // unchanged.
  ASSERT_EQ(input().touchCount(), 1);
  EXPECT_EQ(input().touch(0).fingerId, 7);
  EXPECT_EQ(input().touch(0).phase, TouchPhase::Canceled);
  step();
  EXPECT_EQ(input().touchCount(), 0);
  // Unlike an unknown button or axis name, which reads as neutral, a touch index out of range is
  // an error.
  EXPECT_THROW(input().touch(0), engine::ContentError);
}

TEST_F(InputTest, CursorStateAndKeyNames) {
  EXPECT_STREQ(engine::keyName(Key::Escape), "Escape");
  EXPECT_STREQ(engine::keyName(Key::F12), "F12");
  // A value that matches no key still yields a readable name, not a null pointer.
  EXPECT_STREQ(engine::keyName(static_cast<Key>(999)), "None");
  input().setCursorLock(engine::CursorLock::Locked);
  input().setCursorVisible(false);
  // The cursor settings must outlast a frame, since stepping takes in new input but may not reset
  // them.
  step();
  EXPECT_EQ(input().cursorLock(), engine::CursorLock::Locked);
  EXPECT_FALSE(input().cursorVisible());
}

}  // namespace
