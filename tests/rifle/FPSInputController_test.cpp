// The input controller: the fire-while-held rule, scope and zoom steps, the stored aiming
// preferences (scoped sensitivity per zoom level, inverted Y) across a restart, every device
// driving the same names, and missing parts.
#include "rifle/FPSInputController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/render/screen.h"
#include "engine/storage/storage.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "platform/touch_controls.h"
#include "rifle_fixture.h"

namespace {

using engine::Vec2;
using Footsteps::AimPreferences;
using Footsteps::FPSInputController;
using platform::TouchControls;

float tanHalf(float degrees) { return std::tan(degrees * 0.5f * 0.01745329252f); }

class InputControllerTest : public rifletest::RifleTest {
 protected:
  void SetUp() override {
    RifleTest::SetUp();
    TouchControls::setForced(false);
    preparePlayer();
  }
  void TearDown() override {
    TouchControls::setForced(false);
    RifleTest::TearDown();
  }
  // The player with its holder and rifle, a motor, and the controller; the rifle has three levels.
  void preparePlayer() {
    makePlayer();
    player->addComponent<platform::CharacterMotor>();
    controller = &player->addComponent<FPSInputController>();
    gun->ZoomFOVLists = {20, 10, 5};
    step();
    readyToFire();
  }
  // A second engine on the same data folder, with a new player.
  void restart() {
    restartEngine();
    Footsteps::Gun::Counter = 0;
    Footsteps::Gun::MouseSensitiveZoom = 0.5f;
    content::registerContent(eng());
    eng().time().setPhysicsStep(kFrame);
    preparePlayer();
  }
  engine::Input& input() { return eng().service<engine::Input>(); }
  engine::ScriptedInput& script() { return input().script(); }
  // Frames in which the rifle went from ready into its bolt cooldown: shots that left.
  int countShots(int frames) {
    int shots = 0;
    for (int i = 0; i < frames; ++i) {
      int before = gun->state();
      step();
      shots += before != 1 && gun->state() == 1;
    }
    return shots;
  }
  // Degrees of yaw per frame with "Mouse X" held at 1, after the view has settled.
  float yawRate() {
    input().setVirtualAxis("Mouse X", 1);
    step(30);
    float rate = fps->lookDelta().x;
    input().setVirtualAxis("Mouse X", 0);
    step(2);
    return rate;
  }

  FPSInputController* controller = nullptr;
};

TEST_F(InputControllerTest, StartSetsFrameRateAndLocksThePointer) {
  EXPECT_EQ(eng().service<engine::Device>().targetFrameRate(), 60);
  EXPECT_EQ(input().cursorLock(), engine::CursorLock::Locked);
  EXPECT_EQ(controller->gunHanddle.get(), holder);
  EXPECT_EQ(controller->FPSmotor.get(), fps);
  EXPECT_EQ(gun->inputControl.get(), controller);
  EXPECT_NE(TouchControls::find(eng()), nullptr);
}

TEST_F(InputControllerTest, HeldFireShootsOncePerBoltCycleWithoutRelease) {
  // One bolt cycle: 0.8 s of cooldown, then 90 % of the one-second bolt clip.
  script().pressButton("Fire1");
  int held = countShots(240);  // four seconds
  script().releaseButton("Fire1");
  EXPECT_EQ(held, 3);
  EXPECT_EQ(countShots(240), 0);  // released: nothing more leaves
}

TEST_F(InputControllerTest, Fire2TogglesTheScopeOnThePressOnly) {
  script().pressButton("Fire2").wait(20).releaseButton("Fire2");
  step(25);
  EXPECT_TRUE(gun->Zooming);
  script().tapButton("Fire2");
  step(3);
  EXPECT_FALSE(gun->Zooming);
}

// A mouse press on an on-screen control (the X-ray button) is the control's: neither button fires
// or raises the scope while it is held; the same press on the open view fires.
TEST_F(InputControllerTest, MousePressOnAControlNeitherFiresNorZooms) {
  engine::SceneObject& canvas = eng().createObject("Canvas");
  canvas.addComponent<engine::Canvas>();
  engine::SceneObject& control = eng().createObject("Control", &canvas.transform());
  control.addComponent<engine::UIRect>().set(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(100, 100));
  control.addComponent<engine::Image>();
  int clicks = 0;
  control.addComponent<engine::Button>().onClick.add([&clicks] { ++clicks; });
  step();
  const Vec2 on = engine::uiScreenRect(control).center();
  for (int button : {0, 1}) {
    SCOPED_TRACE(button);
    script().movePointer(on).pressMouse(button).wait(20).releaseMouse(button);
    EXPECT_EQ(countShots(30), 0);
    EXPECT_FALSE(gun->Zooming);
  }
  EXPECT_EQ(clicks, 1);  // the left button clicked it
  script().movePointer(on + Vec2(200, 0)).pressMouse(0).wait(1).releaseMouse(0);
  EXPECT_EQ(countShots(10), 1);
}

TEST_F(InputControllerTest, WheelStepsTheZoomLevelWithinTheRifle) {
  const struct {
    float steps;
    int level;
  } wheel[] = {{1, 1}, {1, 2}, {1, 2}, {-1, 1}, {-3, 0}, {-1, 0}};
  for (const auto& w : wheel) {
    script().scroll(w.steps);
    step(2);
    EXPECT_EQ(gun->IndexZoom, w.level) << "after " << w.steps;
  }
}

TEST_F(InputControllerTest, ReloadAndSwitchKeys) {
  script().tapKey(engine::Key::R);
  step(2);
  EXPECT_EQ(gun->Clip, 0);
  EXPECT_GE(gun->state(), 3);
  script().tapKey(engine::Key::Q);
  step(2);
  EXPECT_EQ(holder->GunIndex, 0);  // one rifle: the switch wraps to it
}

TEST_F(InputControllerTest, SprintBoostsTheMotorAndHoldsBreathOnlyWhileHeld) {
  auto* motor = fps->motor();
  script().pressKey(engine::Key::LeftShift);
  step(2);
  EXPECT_FLOAT_EQ(motor->speedBoost, 1.7f);
  EXPECT_EQ(fps->breathHoldTarget, 0);
  script().releaseKey(engine::Key::LeftShift);
  step(2);
  EXPECT_FLOAT_EQ(motor->speedBoost, 1);
  EXPECT_EQ(fps->breathHoldTarget, 1);
}

TEST_F(InputControllerTest, ScopedViewKeepsItsOnScreenSpeedAtEveryZoomLevel) {
  const float fovRest = gun->fovTemp;
  const float unzoomed = yawRate() / tanHalf(fovRest);
  ASSERT_GT(unzoomed, 0);
  holder->Zoom();
  for (int level = 0; level < 3; ++level) {
    SCOPED_TRACE(level);
    gun->IndexZoom = level;
    float fov = gun->ZoomFOVLists[level];
    EXPECT_NEAR(yawRate() / tanHalf(fov), unzoomed, unzoomed * 1e-3f);
  }
}

TEST_F(InputControllerTest, ScopedSensitivityAndInvertedYPersistAcrossARestart) {
  EXPECT_FALSE(controller->preferences().invertY);
  AimPreferences::saveScoped(eng(), 1, 2.5f);
  AimPreferences::saveInvertY(eng(), true);
  restart();  // a second engine on the same data folder reads them
  ASSERT_TRUE(controller->preferences().invertY);
  EXPECT_FLOAT_EQ(controller->preferences().scopedAt(1), 2.5f);
  EXPECT_FLOAT_EQ(controller->preferences().scopedAt(0), 1);

  const float unzoomed = yawRate() / tanHalf(gun->fovTemp);
  holder->Zoom();
  gun->IndexZoom = 1;
  EXPECT_NEAR(yawRate() / tanHalf(10), unzoomed * 2.5f, unzoomed * 2.5e-3f);
  gun->IndexZoom = 2;
  EXPECT_NEAR(yawRate() / tanHalf(5), unzoomed, unzoomed * 1e-3f);

  // Inverted: "Mouse Y" up turns the view down.
  holder->Zoom();
  float pitch = fps->pitch();
  input().setVirtualAxis("Mouse Y", 1);
  step(5);
  EXPECT_LT(fps->pitch(), pitch);
}

TEST_F(InputControllerTest, StoredValuesOutOfRangeReadAsTheirLimits) {
  auto& prefs = eng().service<engine::Storage>().prefs();
  prefs.setFloat(AimPreferences::scopedKey(0), 1e9f);
  prefs.setFloat(AimPreferences::scopedKey(1), -3);
  prefs.setFloat(AimPreferences::scopedKey(2), std::nanf(""));
  prefs.setInt(AimPreferences::kInvertYKey, 7);
  AimPreferences p = AimPreferences::load(eng(), 3);
  EXPECT_FLOAT_EQ(p.scopedAt(0), AimPreferences::kMaxScoped);
  EXPECT_FLOAT_EQ(p.scopedAt(1), AimPreferences::kMinScoped);
  EXPECT_FLOAT_EQ(p.scopedAt(2), 1);
  EXPECT_FLOAT_EQ(p.scopedAt(9), 1);
  EXPECT_TRUE(p.invertY);
}

// --- every device drives the same names ---

enum class Action { Fire, Scope, Look, Move, Jump, ZoomStep, Reload };

struct Observed {
  bool fired = false, scoped = false, looked = false, moved = false, jumped = false, stepped = false,
       reloaded = false;
};

class DeviceTest : public InputControllerTest {
 protected:
  Vec2 centreOf(const char* control) {
    engine::SceneObject* o = rig->control(control);
    platform::ScreenArea a;
    if (auto* b = o->getComponent<platform::TouchButton>()) a = b->area;
    if (auto* p = o->getComponent<platform::TouchPad>()) a = p->area;
    if (auto* s = o->getComponent<platform::TouchStick>()) a = s->area;
    auto& s = eng().service<engine::Screen>();
    return (a.min + a.size * 0.5f) * Vec2(s.width(), s.height());
  }
  // Steps `frames` frames, running `before` ahead of each, and notes what the controller did.
  void run(int frames, Observed& seen, const std::function<void(int)>& before = {}) {
    float yaw = fps->yaw();
    for (int i = 0; i < frames; ++i) {
      if (before) before(i);
      step();
      seen.fired |= gun->state() == 1;
      seen.scoped |= gun->Zooming;
      seen.looked |= fps->yaw() != yaw;
      seen.moved |= fps->moveInput.z > 0;
      seen.jumped |= fps->motor()->inputJump;
      seen.stepped |= gun->IndexZoom == 1;
      seen.reloaded |= gun->Clip == 0;
    }
  }
  void keyboardMouse(Action a) {
    auto& s = script();
    switch (a) {
      case Action::Fire: s.tapMouse(0, 3); break;
      case Action::Scope: s.tapMouse(1, 3); break;
      case Action::Look:
        for (int i = 0; i < 4; ++i) s.movePointerBy(Vec2(40, 0)).wait(1);
        break;
      case Action::Move: s.tapKey(engine::Key::W, 4); break;
      case Action::Jump: s.tapKey(engine::Key::Space, 3); break;
      case Action::ZoomStep: s.scroll(1); break;
      case Action::Reload: s.tapKey(engine::Key::R); break;
    }
  }
  void touch(Action a) {
    const char* control = nullptr;
    Vec2 drag{0};
    switch (a) {
      case Action::Fire: control = "Fire"; break;
      case Action::Scope: control = "Zoom"; break;
      case Action::Look: control = "LookPad", drag = Vec2(30, 0); break;
      case Action::Move: control = "MoveStick", drag = Vec2(0, 25); break;
      case Action::Jump: control = "Jump"; break;
      case Action::ZoomStep: control = "ZoomIn"; break;
      case Action::Reload: control = "Reload"; break;
    }
    Vec2 at = centreOf(control);
    auto& s = script().touchBegin(4, at).wait(1);
    for (int i = 1; i <= 4; ++i) s.touchMove(4, at + drag * static_cast<float>(i)).wait(1);
    s.touchEnd(4);
  }
  // The names a game controller reports (engine/input/sdl_gamepads.h): triggers, A and X,
  // sticks, and one wheel step on a shoulder press.
  std::function<void(int)> gamepad(Action a) {
    return [this, a](int frame) {
      engine::InputState pad;
      if (frame >= 4) return;
      switch (a) {
        case Action::Fire: pad.buttons.insert("Fire1"); break;
        case Action::Scope: pad.buttons.insert("Fire2"); break;
        case Action::Look: pad.axes["Mouse X"] = 0.8f; break;
        case Action::Move: pad.axes["Vertical"] = 1; break;
        case Action::Jump: pad.buttons.insert("Jump"); break;
        case Action::ZoomStep:
          if (frame == 0) pad.axes["Mouse ScrollWheel"] = engine::Input::kScrollAxisScale;
          break;
        case Action::Reload: pad.buttons.insert("Reload"); break;
      }
      input().pushState(pad);
    };
  }
  static bool saw(const Observed& o, Action a) {
    switch (a) {
      case Action::Fire: return o.fired;
      case Action::Scope: return o.scoped;
      case Action::Look: return o.looked;
      case Action::Move: return o.moved;
      case Action::Jump: return o.jumped;
      case Action::ZoomStep: return o.stepped;
      case Action::Reload: return o.reloaded;
    }
    return false;
  }

  TouchControls* rig = nullptr;
};

TEST_F(DeviceTest, MouseKeyboardTouchAndGamepadDriveTheSameCommands) {
  const struct {
    Action action;
    const char* name;
  } actions[] = {{Action::Fire, "fire"},    {Action::Scope, "scope"}, {Action::Look, "look"},
                 {Action::Move, "move"},    {Action::Jump, "jump"},   {Action::ZoomStep, "zoom step"},
                 {Action::Reload, "reload"}};
  const char* devices[] = {"keyboard and mouse", "touch", "gamepad"};
  for (int d = 0; d < 3; ++d) {
    for (const auto& a : actions) {
      SCOPED_TRACE(testing::Message() << devices[d] << ": " << a.name);
      restart();
      rig = TouchControls::find(eng());  // the controller made it
      ASSERT_NE(rig, nullptr);
      Observed seen;
      run(2, seen);  // nothing happens without input
      EXPECT_FALSE(seen.fired || seen.scoped || seen.looked || seen.moved || seen.jumped || seen.stepped ||
                   seen.reloaded);
      if (d == 0) keyboardMouse(a.action);
      if (d == 1) touch(a.action);
      run(10, seen, d == 2 ? gamepad(a.action) : std::function<void(int)>{});
      EXPECT_TRUE(saw(seen, a.action));
    }
  }
}

// --- missing parts ---

TEST_F(InputControllerTest, MissingHolderOrControllerWarnsOnceAndTheFrameGoesOn) {
  auto& lone = eng().createObject("Lone");
  lone.addComponent<FPSInputController>();
  script().pressButton("Fire1");
  step(5);
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "no holder of rifles"), 1);
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "no first-person controller"), 1);
  // The player's own controller still fires the rifle in the same frames.
  EXPECT_NE(gun->state(), 0);
  EXPECT_EQ(logs().count(engine::log::Level::Error), 0);

  // A holder without a current rifle forwards nothing and raises nothing.
  holder->CurrentGun = nullptr;
  step(5);
  EXPECT_EQ(logs().count(engine::log::Level::Error), 0);
}

}  // namespace
