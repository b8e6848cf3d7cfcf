/*
 * Picks a target once at start and turns its object towards it every frame. Both steps share one
 * warning flag, so a missing target is logged once and not on each frame.
 */
#include "rifle/MuzzleLookAt.h"

#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace rifle {

void MuzzleLookAt::onStart() {
  engine::SceneObject* player = engine().findWithTag("Player");
  if (!player) {
    engine::log::warning("MuzzleLookAt on '{}': no object tagged \"Player\"; the muzzle keeps its aim",
                         name());
    warned_ = true;
    return;
  }
  engine::Transform* second = player->transform().childCount() > 1 ? player->transform().child(1) : nullptr;
  engine::contentCheck(second != nullptr, "MuzzleLookAt: the \"Player\" object has no second child to face");
  lookobj = &second->object();
}

void MuzzleLookAt::onFrame() {
  engine::SceneObject* target = lookobj.get();
  if (!target) {
    // Reached when start found no player or the target has since gone. The reference is read anew
    // each frame, so a lookobj set later is still followed.
    if (!warned_) engine::log::warning("MuzzleLookAt on '{}': nothing to face", name());
    warned_ = true;
    return;
  }
  transform().lookAt(target->transform());
}

void MuzzleLookAt::fields(engine::Fields& f) { ENGINE_FIELD(f, lookobj); }

}  // namespace rifle
