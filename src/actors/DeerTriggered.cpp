/*
 * Turns the first entry of a tagged body into a delayed hunt failure, with once as the latch and a
 * routine as the timer.
 */
#include "actors/DeerTriggered.h"

#include "engine/animation/clip_player.h"
#include "engine/core/routine.h"
#include "engine/physics/colliders.h"
#include "level/GameManagerScript.h"

namespace actors {
namespace {

engine::Routine failHuntAfter(float seconds) {
  co_await engine::waitSeconds(seconds);
  // Looked up after the wait, so a hunt that is gone by then is skipped.
  if (auto* hunt = level::GameManagerScript::Instance.get()) hunt->GameOver();
}

}  // namespace

void DeerTriggered::onTriggerEnter(engine::Collider& other) {
  if (once || !other.object().compareTag("Target")) return;
  if (auto* clips = object().getComponent<engine::ClipPlayer>(); clips && clips->hasClip("Fall"))
    clips->play("Fall");
  once = true;
  startRoutine(failHuntAfter(2));
}

}  // namespace actors
