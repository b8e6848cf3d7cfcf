#include "rifle/FPSInputController.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/storage/storage.h"
#include "engine/ui/controls.h"
#include "engine/ui/event_system.h"
#include "platform/first_person_controller.h"
#include "platform/touch_controls.h"
#include "rifle/Gun.h"
#include "rifle/GunHanddle.h"

namespace Footsteps {

namespace {

constexpr float kSprintBoost = 1.7f;
constexpr float kDegToRad = 0.01745329252f;

enum Missing : unsigned { kNoHolder = 1, kNoController = 2 };

}  // namespace

// --- AimPreferences ---

float AimPreferences::scopedAt(int zoomLevel) const {
  if (zoomLevel < 0 || static_cast<std::size_t>(zoomLevel) >= scoped.size()) return 1;
  return scoped[static_cast<std::size_t>(zoomLevel)];
}

std::string AimPreferences::scopedKey(int zoomLevel) {
  return fmt::format("{}{}", kScopedKeyPrefix, zoomLevel);
}

AimPreferences AimPreferences::load(engine::Engine& engine, int levels) {
  auto& prefs = engine.service<engine::Storage>().prefs();
  AimPreferences out;
  out.invertY = prefs.getInt(kInvertYKey, 0) != 0;
  for (int i = 0; i < levels; ++i) {
    float v = prefs.getFloat(scopedKey(i), 1);
    // A value edited by hand (or damaged) must not stop or fling the view.
    out.scoped.push_back(std::isnan(v) ? 1.0f : std::clamp(v, kMinScoped, kMaxScoped));
  }
  return out;
}

void AimPreferences::saveInvertY(engine::Engine& engine, bool invert) {
  engine.service<engine::Storage>().prefs().setInt(kInvertYKey, invert ? 1 : 0);
}

void AimPreferences::saveScoped(engine::Engine& engine, int zoomLevel, float multiplier) {
  engine::contentCheck(zoomLevel >= 0, fmt::format("scoped sensitivity for zoom level {}", zoomLevel));
  float v = std::isnan(multiplier) ? 1.0f : std::clamp(multiplier, kMinScoped, kMaxScoped);
  engine.service<engine::Storage>().prefs().setFloat(scopedKey(zoomLevel), v);
}

// --- FPSInputController ---

void FPSInputController::onCreate() {
  gunHanddle = object().getComponentInChildren<GunHanddle>(true);
  FPSmotor = object().getComponentInChildren<platform::FirstPersonController>(true);
  // Touch and gamepads report breath and reload by name; the keys hold the same names.
  auto& input = engine().service<engine::Input>();
  if (!input.hasButton("Breath")) input.bindButton({"Breath", {engine::Key::LeftShift}, {}});
  if (!input.hasButton("Reload")) input.bindButton({"Reload", {engine::Key::R}, {}});
}

void FPSInputController::onStart() {
  // Content may add the holder or the first-person controller after this component.
  if (!gunHanddle) gunHanddle = object().getComponentInChildren<GunHanddle>(true);
  if (!FPSmotor) FPSmotor = object().getComponentInChildren<platform::FirstPersonController>(true);
  // The rifles switch this controller off while a bullet camera flies and back on after it.
  if (GunHanddle* holder = gunHanddle.get())
    for (Gun* gun : holder->object().getComponentsInChildren<Gun>(true))
      if (!gun->inputControl) gun->inputControl = this;
  // On a touch screen the player aims with the on-screen rig; it stays hidden until a touch.
  if (!platform::TouchControls::find(engine())) platform::TouchControls::create(engine());
  engine().service<engine::Device>().setTargetFrameRate(60);
  engine().service<engine::Input>().setCursorLock(engine::CursorLock::Locked);
  reloadPreferences();
}

void FPSInputController::reloadPreferences() { prefs_ = AimPreferences::load(engine(), kStoredZoomLevels); }

void FPSInputController::warnMissing(unsigned bit, const char* what) {
  if (warned_ & bit) return;
  warned_ |= bit;
  engine::log::warning("FPSInputController on '{}': no {}; its input is skipped", name(), what);
}

void FPSInputController::onFrame() {
  if (FPSmotor) {
    look();
    move();
  } else {
    warnMissing(kNoController, "first-person controller");
  }
  if (gunHanddle)
    rifleCommands();
  else
    warnMissing(kNoHolder, "holder of rifles");
}

float FPSInputController::zoomedLookScale() const {
  Gun* gun = gunHanddle ? gunHanddle->CurrentGun.get() : nullptr;
  if (!gun || !gun->Zooming || gun->ZoomFOVLists.empty()) return 1;
  int level = gun->IndexZoom;
  float fov = engine::at(gun->ZoomFOVLists, level, "ZoomFOVLists");
  // The rifle scales look by the field of view itself; the view's on-screen speed goes with the
  // tangent of half of it, so this corrects the rifle's factor to the exact one.
  float exact =
      gun->MouseSensitive * std::tan(fov * 0.5f * kDegToRad) / std::tan(gun->fovTemp * 0.5f * kDegToRad);
  float correction = exact / Gun::MouseSensitiveZoom;
  if (!std::isfinite(correction) || correction <= 0) correction = 1;
  return correction * prefs_.scopedAt(level);
}

void FPSInputController::look() {
  auto& input = engine().service<engine::Input>();
  lookScale_ = zoomedLookScale();
  float y = input.getAxis("Mouse Y");
  if (prefs_.invertY) y = -y;
  FPSmotor->lookInput = engine::Vec2(input.getAxis("Mouse X"), y) * lookScale_;
}

void FPSInputController::move() {
  auto& input = engine().service<engine::Input>();
  FPSmotor->moveInput = engine::Vec3(input.getAxis("Horizontal"), 0, input.getAxis("Vertical"));
  bool sprint = input.getKey(engine::Key::LeftShift) || input.getButton("Breath");
  if (platform::CharacterMotor* motor = FPSmotor->motor()) {
    motor->inputJump = input.getButton("Jump");
    // Back to walking speed when the key is let go; otherwise one sprint would last for good.
    motor->speedBoost = sprint ? kSprintBoost : 1.0f;
  }
  FPSmotor->breathHoldTarget = sprint ? 0.0f : 1.0f;
}

// The mouse buttons also report as "Fire1" and "Fire2"; a click meant for a control must not
// also take a shot (the X-ray button sits over the view the rifle aims through).
bool FPSInputController::mouseOnControl() {
  auto& input = engine().service<engine::Input>();
  if (input.getMouseButtonDown(0) || input.getMouseButtonDown(1)) {
    auto* events = engine().findService<engine::EventSystem>();
    engine::SceneObject* hit = events ? events->topmost(input.mousePosition()) : nullptr;
    mouseOnControl_ = hit && hit->getComponentInParent<engine::Selectable>() != nullptr;
  } else if (!input.getMouseButton(0) && !input.getMouseButton(1)) {
    mouseOnControl_ = false;
  }
  return mouseOnControl_;
}

void FPSInputController::rifleCommands() {
  auto& input = engine().service<engine::Input>();
  GunHanddle& holder = *gunHanddle;
  const bool control = mouseOnControl();
  if (input.getButton("Fire1") && !control) holder.Shoot();
  if (input.getButtonDown("Fire2") && !control) holder.Zoom();
  float wheel = input.getAxis("Mouse ScrollWheel");
  if (wheel > 0)
    holder.ZoomAdjust(1);
  else if (wheel < 0)
    holder.ZoomAdjust(-1);
  if (input.getKeyDown(engine::Key::R) || input.getButtonDown("Reload")) holder.Reload();
  if (input.getKeyDown(engine::Key::Q)) holder.SwitchGun();
}

void FPSInputController::fields(engine::Fields& f) {
  ENGINE_FIELD(f, gunHanddle);
  ENGINE_FIELD(f, FPSmotor);
}

}  // namespace Footsteps
