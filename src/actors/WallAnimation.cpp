/*
 * Runs the wall's animator while the player is in the volume, with a timed routine as the upper
 * limit. onStart caches the animator and the resting position that the trigger handlers rely on;
 * stopRoutine_ links an entry to its pending stop.
 */
#include "actors/WallAnimation.h"

#include "engine/animation/animator.h"
#include "engine/physics/colliders.h"

namespace actors {
namespace {

// The reference is taken by value, so the routine keeps its own copy across the wait, and it is
// resolved only afterwards because the wall may be gone by then.
engine::Routine stopAfter(engine::Ref<engine::Animator> anim, float seconds) {
  co_await engine::waitSeconds(seconds);
  if (engine::Animator* a = anim.get()) a->setEnabled(false);
}

}  // namespace

void WallAnimation::fields(engine::Fields& f) { ENGINE_FIELD(f, wall); }

void WallAnimation::onStart() {
  engine::SceneObject* w = wall.get();
  if (!w) return;
  startingPosition = w->transform().position();
  anim = engine::Ref<engine::Animator>(w->getComponent<engine::Animator>());
}

void WallAnimation::onTriggerEnter(engine::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  engine::Animator* a = anim.get();
  if (!a) return;
  a->setEnabled(true);
  // A new entry gives the wall a fresh 4.4 s; the stop left from an earlier entry must not cut it short.
  if (stopRoutine_) stopRoutine(stopRoutine_);
  stopRoutine_ = startRoutine(stopAfter(anim, 4.4f));
}

void WallAnimation::onTriggerExit(engine::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  if (stopRoutine_) stopRoutine(stopRoutine_);
  // 0 means that no stop is pending.
  stopRoutine_ = 0;
  if (engine::Animator* a = anim.get()) a->setEnabled(false);
  if (engine::SceneObject* w = wall.get()) w->transform().setPosition(startingPosition);
}

}  // namespace actors
