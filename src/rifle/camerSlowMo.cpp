/*
 * Aims the bullet camera at the bullet model while it rides, then turns it into a free follower
 * through steps that can be called by name. uni() detaches the camera, smoothdelay() enables its
 * smooth follow, and camerashakedelay1() re-tunes that follow and schedules the return of the
 * touch controls. The flags and `cam` are static, so a newly created camera takes them over and
 * resets the flags.
 */
#include "rifle/camerSlowMo.h"

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "platform/smooth_follow.h"
#include "platform/touch_controls.h"
#include "rifle/bulletRotation.h"

namespace rifle {

void camerSlowMo::onCreate() {
  cam = &object();
  smoothbool = secondbool = firstbool = camerashakebool = false;
}

void camerSlowMo::onDestroy() {
  // Clears the shared reference only while it still names this object, so a bullet camera created
  // in the meantime keeps its place.
  if (cam.get() == &object()) cam.reset();
}

// Riding: the camera sits under the bullet's camera holder, so its grandparent is the bullet.
void camerSlowMo::onLateFrame() {
  engine::Transform* holder = transform().parent();
  engine::Transform* grand = holder ? holder->parent() : nullptr;
  if (!grand) return;
  auto* bullet = grand->object().getComponent<bulletRotation>();
  if (!bullet || !bullet->UnChildBulletCamera) return;
  if (engine::Transform* model = grand->child(0)) transform().lookAt(*model);
}

void camerSlowMo::uni() {
  if (cam) cam->transform().setParent(nullptr, true);
  smoothbool = true;
  camerashakebool = true;
}

void camerSlowMo::smoothdelay() {
  if (auto* follow = object().getComponent<platform::SmoothFollow>()) follow->setEnabled(true);
  smoothbool = false;
}

void camerSlowMo::camerashakedelay1() {
  if (auto* follow = object().getComponent<platform::SmoothFollow>()) {
    follow->distance = 5;
    follow->height = 10;
  }
  invoke("CanvasEnable", 3);
}

void camerSlowMo::CanvasEnable() {
  auto* rig = platform::TouchControls::find(engine());
  if (!rig) return;
  engine::Transform* first = rig->transform().child(0);
  engine::Transform* grandchild = first ? first->child(0) : nullptr;
  if (!grandchild) return;
  if (auto* group = grandchild->object().getComponent<engine::UIGroup>()) group->setAlpha(1);
}

const engine::MessageTableBase* camerSlowMo::messageTable() const {
  // uni() is static, so its address is not a member pointer like the others; the lambda adapts it
  // and drops the instance and argument.
  static const engine::MessageTable<camerSlowMo> table{
      {"unparent", &camerSlowMo::unparent},
      {"unparent1", &camerSlowMo::unparent1},
      {"uni", [](camerSlowMo&, const engine::MessageArg&) { camerSlowMo::uni(); }},
      {"smoothdelay", &camerSlowMo::smoothdelay},
      {"camerashakedelay1", &camerSlowMo::camerashakedelay1},
      {"CanvasEnable", &camerSlowMo::CanvasEnable},
      {"delay", &camerSlowMo::delay}};
  return &table;
}

}  // namespace rifle
