/*
 * Runs two independent things: a repeating call that wakes held-back animals one by one, with i as
 * its progress, and a trigger that ends the hunt.
 */
#include "actors/GameOverTrigger10.h"

#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "level/GameManagerScript.h"

namespace actors {

void GameOverTrigger10::fields(engine::Fields& f) { ENGINE_FIELD(f, deers); }

const engine::MessageTableBase* GameOverTrigger10::messageTable() const {
  static const engine::MessageTable<GameOverTrigger10> table{
      {"ActivateDeers", &GameOverTrigger10::ActivateDeers}};
  return &table;
}

void GameOverTrigger10::onStart() {
  i = 1;
  invokeRepeating("ActivateDeers", 5, 5);
}

void GameOverTrigger10::ActivateDeers() {
  // Every held-back animal comes on in turn, element 0 last.
  const int count = static_cast<int>(deers.size());
  // Also keeps count - i from going negative before the cast to an unsigned index. With 3 animals,
  // i = 1, 2, 3 gives elements 2, 1, 0.
  if (i > count) return;
  if (engine::SceneObject* deer = deers[static_cast<std::size_t>(count - i)].get()) deer->setActive(true);
  // Advances past an empty entry too, which therefore uses up its 5 s turn.
  i += 1;
}

void GameOverTrigger10::onTriggerEnter(engine::Collider& other) {
  engine::SceneObject& body = other.object();
  if (!body.compareTag("Target")) return;
  engine().destroy(body);
  if (auto* hunt = level::GameManagerScript::Instance.get()) hunt->GameOver();
}

}  // namespace actors
