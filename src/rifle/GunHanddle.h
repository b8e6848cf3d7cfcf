#pragma once
// The rifle holder: keeps the player's rifles (its child rifles unless set), the current one and
// the view camera, and forwards the player's commands to the current rifle. `GunHanddle::Instance`
// is the holder, set when it is created.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {
class Camera;
}

namespace Footsteps {

class Gun;

class GunHanddle : public engine::Component {
 public:
  engine::Ref<engine::Camera> FPScamera;
  std::vector<engine::Ref<Gun>> Guns;
  int GunIndex = 0;
  engine::Ref<Gun> CurrentGun;

  static inline engine::Ref<GunHanddle> Instance;

  // Forwarded to CurrentGun when there is one.
  void Shoot();
  void Zoom();
  void ZoomToggle();
  void ZoomAdjust(int delta);  // to Gun::ZoomDelta
  void Reload();
  // The first-person controller's breath-hold target (1 breathing, 0 held).
  void HoldBreath(float target);
  // The next rifle, wrapping to the first.
  void SwitchGun();
  // Only while FPScamera is enabled: every rifle off, then rifle `index` (when valid) current and on.
  void SwitchGun(int index);

  void fields(engine::Fields& f) override;
  const engine::MessageTableBase* messageTable() const override;
  void onCreate() override;
  void onStart() override;
};

}  // namespace Footsteps
