// SDL's own events, pushed onto its queue, and its virtual game controller, read through the SDL
// input source into the input service: keys, the back keys, mouse, wheel, text, fingers, gamepad
// sticks, triggers and buttons, and a controller pulled out mid-game.
#include "engine/input/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "support/engine_test.h"

namespace {

using engine::Input;
using engine::Key;
using engine::TouchPhase;
using engine::Vec2;

// Feeds SDL input to the engine and checks what the input service reports a frame later. The
// helpers push hand-made events onto SDL's queue or plug in a virtual pad; the tests queue events
// or set pad values first, run a frame with step(), then read the service. Press and release edges
// last one frame, so a second step() shows them gone while held state stays. The fixture shares
// the attached source and the index of the virtual device, which has to be detached before the
// engine is torn down.
class SdlInputTest : public testsupport::EngineTest {
 protected:
  // The base goes first because eng() is needed to attach the source. A skip here leaves out the
  // test body, but TearDown still runs, so it has to cope with a null source and no device.
  void SetUp() override {
    EngineTest::SetUp();
    source_ = engine::attachSdlInput(eng());
    if (!source_) GTEST_SKIP() << "SDL refuses its event subsystem here";
    source_->setPollsQueue(true);
    // Fixes the scale behind the touch and pointer checks: finger x is multiplied by 800, and y is
    // flipped against 600.
    source_->setScreenSize(800, 600);
    // Flushing drops only what is already queued, so the pump first collects pending system and
    // device events. Left in place, they could turn up in the first frame of a test.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    // The virtual device belongs to SDL, not to the engine, and its index means something only
    // while SDL's joystick subsystem is up, so it goes before the engine does.
    if (joystick_ >= 0) SDL_JoystickDetachVirtual(joystick_);
    EngineTest::TearDown();  // the input service, and with it the source, goes with the engine
    source_.reset();
  }
  Input& input() { return eng().service<Input>(); }

  // Only the key symbol is filled in; scancode, modifiers and repeat stay zero. SDL_PushEvent
  // copies the event, so the local may go out of scope.
  static void key(SDL_Keycode sym, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    SDL_PushEvent(&e);
  }
  static void mouseButton(Uint8 button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  // Position and relative move are separate fields in SDL and neither is worked out from the other
  // here, so a caller must pass values that agree. A negative dy is a move up.
  static void motion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    SDL_PushEvent(&e);
  }
  // x and y are fractions of the screen from 0 to 1, measured from the top left.
  static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }

  // A virtual controller with the standard layout, announced to the source by the next frame.
  SDL_Joystick* plugController() {
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.name = "test pad";
    joystick_ = SDL_JoystickAttachVirtualEx(&d);
    if (joystick_ < 0) return nullptr;
    // This frame lets the source notice the device and open it. SDL_JoystickFromInstanceID finds
    // only opened joysticks, so a source that ignored the device makes the helper return null.
    step();
    return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(joystick_));
  }

  std::shared_ptr<engine::SdlInput> source_;
  // SDL's device index, not an instance id; -1 means there is nothing to detach.
  int joystick_ = -1;
};

TEST_F(SdlInputTest, KeysAndMouseButtonsGiveEdgesAndAShortTapIsNotLost) {
  key(SDLK_w, true);
  mouseButton(SDL_BUTTON_RIGHT, true, 100, 100);
  step();
  EXPECT_TRUE(input().getKeyDown(Key::W));
  EXPECT_EQ(input().getAxis("Vertical"), 1);
  // SDL numbers the right button 3, the service 1.
  EXPECT_TRUE(input().getMouseButtonDown(1));
  EXPECT_TRUE(input().getButtonDown("Fire2"));
  step();
  EXPECT_TRUE(input().getKey(Key::W));
  EXPECT_FALSE(input().getKeyDown(Key::W));
  EXPECT_TRUE(input().getMouseButton(1));

  // Down and up between two frames: held in the one frame, released in the next.
  key(SDLK_w, false);
  key(SDLK_SPACE, true);
  key(SDLK_SPACE, false);
  mouseButton(SDL_BUTTON_LEFT, true, 10, 10);
  mouseButton(SDL_BUTTON_LEFT, false, 10, 10);
  step();
  EXPECT_TRUE(input().getKeyUp(Key::W));
  EXPECT_TRUE(input().getButtonDown("Jump"));
  EXPECT_TRUE(input().getButtonDown("Fire1"));
  step();
  EXPECT_TRUE(input().getButtonUp("Jump"));
  EXPECT_TRUE(input().getButtonUp("Fire1"));
  // W went up a frame earlier and both short taps have now been released, so nothing may remain
  // held.
  EXPECT_FALSE(input().anyKey());
}

TEST_F(SdlInputTest, EscapeAndThePhoneBackKeyAreTheBackKey) {
  for (SDL_Keycode back : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    SCOPED_TRACE(SDL_GetKeyName(back));
    key(back, true);
    step();
    EXPECT_TRUE(input().backPressed());
    step();
    EXPECT_FALSE(input().backPressed());  // held is not pressed again
    // Lets go before the next pass, so the second key starts with nothing held and its press is a
    // new edge.
    key(back, false);
    step();
  }
}

TEST_F(SdlInputTest, PointerWheelAndTextReachTheSameFrame) {
  // Moves within a frame add up, 30 + 10 = 40 across and 20 + 10 = 30 up, while the position is
  // that of the last event: x 210 and y 600 - 140 = 460.
  motion(200, 150, 30, -20);
  motion(210, 140, 10, -10);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  wheel.wheel.preciseY = 2;
  SDL_PushEvent(&wheel);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "é", sizeof text.text.text);
  SDL_PushEvent(&text);
  step();
  // SDL's y grows downwards from the top; the game's upwards from the bottom of a 600 px screen.
  EXPECT_EQ(input().mousePosition(), Vec2(210, 460));
  EXPECT_EQ(input().mouseDelta(), Vec2(40, 30));
  EXPECT_FLOAT_EQ(input().getAxis("Mouse X"), 40 * Input::kPointerAxisScale);
  EXPECT_FLOAT_EQ(input().getAxis("Mouse Y"), 30 * Input::kPointerAxisScale);
  EXPECT_FLOAT_EQ(input().getAxis("Mouse ScrollWheel"), 2 * Input::kScrollAxisScale);
  EXPECT_EQ(input().inputString(), "é");
  step();
  EXPECT_EQ(input().getAxis("Mouse X"), 0);
  EXPECT_EQ(input().scrollDelta(), 0);
  EXPECT_EQ(input().inputString(), "");
  EXPECT_EQ(input().mousePosition(), Vec2(210, 460));  // no motion leaves the pointer where it was
}

TEST_F(SdlInputTest, FingersBecomeTouchesWithPhasesAndSmallIds) {
  // SDL's large id is replaced by the small id 0. The position is 0.25 * 800 = 200 and (1 - 0.5) *
  // 600 = 300.
  finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f);
  step();
  ASSERT_EQ(input().touchCount(), 1);
  EXPECT_EQ(input().touch(0).fingerId, 0);
  EXPECT_EQ(input().touch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input().touch(0).position, Vec2(200, 300));

  finger(SDL_FINGERMOTION, 9001, 0.5f, 0.25f);
  finger(SDL_FINGERDOWN, 42, 0.1f, 0.1f);  // touches and lifts before the frame is drawn
  finger(SDL_FINGERUP, 42, 0.1f, 0.1f);
  step();
  ASSERT_EQ(input().touchCount(), 2);
  EXPECT_EQ(input().touch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input().touch(0).position, Vec2(400, 450));
  // Id 0 still belongs to the first finger, so the new one gets 1. Its lift was queued in the same
  // frame but shows only in the next, so that Began can be seen.
  EXPECT_EQ(input().touch(1).fingerId, 1);
  EXPECT_EQ(input().touch(1).phase, TouchPhase::Began);

  finger(SDL_FINGERUP, 9001, 0.5f, 0.25f);
  step();
  ASSERT_EQ(input().touchCount(), 2);
  EXPECT_EQ(input().touch(0).phase, TouchPhase::Ended);  // in the frame it lifted
  EXPECT_EQ(input().touch(1).phase, TouchPhase::Ended);
  step();
  EXPECT_EQ(input().touchCount(), 0);
}

TEST_F(SdlInputTest, GamepadSticksTriggersAndButtonsReachTheirNames) {
  SDL_Joystick* pad = plugController();
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  EXPECT_EQ(source_->controllerCount(), 1);

  // Both right stick axes at full tilt would give a vector of length 1.41; it is cut to length 1,
  // hence 0.707 on each axis. SDL's y is negative upwards, so the sign flips too.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY, -32768);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 3000);  // inside the dead zone
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
  step();
  EXPECT_NEAR(input().getAxis("Mouse X"), 0.707f, 0.01f);  // full tilt up and right
  EXPECT_NEAR(input().getAxis("Mouse Y"), 0.707f, 0.01f);
  EXPECT_EQ(input().getAxis("Horizontal"), 0);
  EXPECT_TRUE(input().getButtonDown("Fire1"));
  EXPECT_FALSE(input().getButton("Fire2"));
  EXPECT_TRUE(input().getButtonDown("Jump"));

  // SDL maps a trigger's whole joystick range onto 0 to 32767, so the resting value is -32768, not
  // 0.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);  // released
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
  step();
  EXPECT_TRUE(input().getButtonUp("Fire1"));
  EXPECT_TRUE(input().getButtonDown("Fire2"));
  // Must be exactly -1: dividing -32768 by 32767 alone would give slightly more than full tilt.
  EXPECT_FLOAT_EQ(input().getAxis("Horizontal"), -1);
  EXPECT_TRUE(input().backPressed());
}

TEST_F(SdlInputTest, GamepadReloadBreathAndShouldersAsWheelNotches) {
  SDL_Joystick* pad = plugController();
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_X, 1);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_LEFTSTICK, 1);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1);
  step();
  EXPECT_TRUE(input().getButtonDown("Reload"));
  EXPECT_TRUE(input().getButton("Breath"));
  EXPECT_FLOAT_EQ(input().getAxis("Mouse ScrollWheel"), engine::Input::kScrollAxisScale);
  step();  // still held: one notch per press
  EXPECT_EQ(input().getAxis("Mouse ScrollWheel"), 0);
  EXPECT_TRUE(input().getButton("Reload"));
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1);
  step();
  // Letting go of the right shoulder adds no notch of its own, so the sum is the left shoulder's
  // single notch down.
  EXPECT_FLOAT_EQ(input().getAxis("Mouse ScrollWheel"), -engine::Input::kScrollAxisScale);
}

TEST_F(SdlInputTest, ControllerPulledOutMidGameLeavesItsAxesAtZero) {
  SDL_Joystick* pad = plugController();
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  step();
  ASSERT_FLOAT_EQ(input().getAxis("Vertical"), 1);
  ASSERT_TRUE(input().getButton("Fire1"));

  ASSERT_EQ(SDL_JoystickDetachVirtual(joystick_), 0);
  // Keeps TearDown from detaching the same device again.
  joystick_ = -1;
  step();
  EXPECT_EQ(source_->controllerCount(), 0);
  for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"}) {
    SCOPED_TRACE(axis);
    EXPECT_EQ(input().getAxis(axis), 0);
  }
  // A trigger held when the pad vanishes has to end in a normal release edge; otherwise Fire1
  // would stay pressed with no device left to let it go.
  EXPECT_TRUE(input().getButtonUp("Fire1"));
  step(3);
  EXPECT_EQ(input().getAxis("Vertical"), 0);
  EXPECT_FALSE(input().getButton("Fire1"));

  // Plugged in again, it works again.
  pad = plugController();
  // The new pointer replaces the one from the detached device, which must not be used any more.
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  step();
  EXPECT_FLOAT_EQ(input().getAxis("Vertical"), 1);
}

}  // namespace
