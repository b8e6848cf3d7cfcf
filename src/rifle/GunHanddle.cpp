/*
 * Keeps the choice of the active rifle and passes player commands on to it. Start-up collects the
 * rifles, hands them the shared view camera and selects the first. After that the parameterless
 * switch works out an index and gives it to the indexed one, which sets GunIndex and CurrentGun
 * together. Commands come in as direct calls or by name through the message table, and forwarding
 * is skipped while no rifle is current.
 */
#include "rifle/GunHanddle.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "platform/first_person_controller.h"
#include "rifle/Gun.h"
#include "rifle/infrared.h"

namespace Footsteps {

void GunHanddle::onCreate() { Instance = this; }

void GunHanddle::onStart() {
  if (Guns.empty())
    for (Gun* gun : object().getComponentsInChildren<Gun>(true)) Guns.emplace_back(gun);
  for (const auto& gun : Guns) {
    if (!gun || !FPScamera) continue;
    gun->NormalCamera = FPScamera;
    gun->fovTemp = FPScamera->fieldOfView();
  }
  // Comes last because it needs the filled list. With the camera missing or disabled it returns
  // early and CurrentGun keeps what it held.
  SwitchGun(0);
}

void GunHanddle::Shoot() {
  if (CurrentGun) CurrentGun->Shoot();
}

void GunHanddle::Zoom() {
  // A tutorial with broken content is reported and the scope still goes up.
  if (auto* view = rifle::infrared::Instance.get();
      view && view->EnableInfraredInGame && view->InfraredTutorial)
    engine().guard(this, "X-ray tutorial", [view] { view->TutorialZoomButtonPressed(); });
  if (CurrentGun) CurrentGun->Zoom();
}

void GunHanddle::ZoomToggle() {
  if (CurrentGun) CurrentGun->ZoomToggle();
}

void GunHanddle::ZoomAdjust(int delta) {
  if (CurrentGun) CurrentGun->ZoomDelta(delta);
}

void GunHanddle::Reload() {
  if (CurrentGun) CurrentGun->Reload();
}

void GunHanddle::HoldBreath(float target) {
  platform::FirstPersonController* fps = object().getComponentInParent<platform::FirstPersonController>();
  // The controller above this object is preferred; the rifle's FPSmotor is a fallback.
  if (!fps && CurrentGun) fps = CurrentGun->FPSmotor.get();
  if (fps) fps->breathHoldTarget = target;
}

void GunHanddle::SwitchGun() {
  if (Guns.empty()) return;
  // With three rifles and GunIndex 2, (2 + 1) % 3 gives 0. The empty check above also prevents a
  // modulo by zero.
  SwitchGun((GunIndex + 1) % static_cast<int>(Guns.size()));
}

void GunHanddle::SwitchGun(int index) {
  // Tested before any rifle goes off, so a refused switch leaves the current one active.
  if (!FPScamera || !FPScamera->enabled()) return;
  for (const auto& gun : Guns)
    if (gun) gun->SetActive(false);
  if (index < 0 || index >= static_cast<int>(Guns.size())) return;
  GunIndex = index;
  CurrentGun = Guns[static_cast<std::size_t>(index)];
  if (CurrentGun) CurrentGun->SetActive(true);
}

void GunHanddle::fields(engine::Fields& f) {
  ENGINE_FIELD(f, FPScamera);
  ENGINE_FIELD(f, Guns);
  ENGINE_FIELD(f, GunIndex);
  ENGINE_FIELD(f, CurrentGun);
}

const engine::MessageTableBase* GunHanddle::messageTable() const {
  static const engine::MessageTable<GunHanddle> table{
      {"Shoot", &GunHanddle::Shoot},
      {"Zoom", &GunHanddle::Zoom},
      {"ZoomToggle", &GunHanddle::ZoomToggle},
      {"ZoomAdjust", &GunHanddle::ZoomAdjust},
      {"Reload", &GunHanddle::Reload},
      {"HoldBreath", &GunHanddle::HoldBreath},
      {"SwitchGun",
       engine::MessageTable<GunHanddle>::TypedHandler([](GunHanddle& h, const engine::MessageArg& a) {
         // SwitchGun is overloaded, so the message's argument decides: none means the next rifle,
         // otherwise it is the index.
         if (a.empty())
           h.SwitchGun();
         else
           h.SwitchGun(a.asInt());
       })}};
  return &table;
}

}  // namespace Footsteps
