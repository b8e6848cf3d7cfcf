/*
 * Reports the entry of a tagged body to the current hunt; with no hunt instance, only the debug
 * line is written.
 */
#include "actors/GameOverTrigger.h"

#include "engine/core/log.h"
#include "engine/physics/colliders.h"
#include "level/GameManagerScript.h"

namespace actors {

void GameOverTrigger::onTriggerEnter(engine::Collider& other) {
  if (!other.object().compareTag("Target")) return;
  engine::log::debug("Game Over func here");
  if (auto* hunt = level::GameManagerScript::Instance.get()) hunt->GameOver();
}

}  // namespace actors
