#include "actors/spawn_animal.h"

#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "level/LevelManager.h"

namespace actors {

void requireTemplate(const engine::Component& spawner, const std::string& animal) {
  engine::contentCheck(
      spawner.engine().hasTemplate(animal),
      fmt::format("{} on '{}' has no animal template '{}'", spawner.typeName(), spawner.name(), animal));
}

engine::SceneObject* spawnCounted(engine::Component& spawner, const std::string& animal,
                                  const engine::Vec3& position, const engine::Quat& rotation) {
  engine::SceneObject* copy = spawner.engine().instantiate(animal, position, rotation);
  if (!copy) return nullptr;
  // The total rises with the remaining count, so "the last animal" still means the last one.
  level::LevelManager::deers += 1;
  level::LevelManager::totalDeers += 1;
  return copy;
}

}  // namespace actors
