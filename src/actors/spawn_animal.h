#pragma once
// Creating an animal that counts toward the level's objective, shared by the spawners.
#include <string>

#include "engine/core/object.h"

namespace actors {

// A content error naming `spawner` and the template when no template of that name is registered.
void requireTemplate(const engine::Component& spawner, const std::string& animal);
// Instantiates `animal` at the pose and counts it into LevelManager::deers and totalDeers.
// nullptr (and no count) when the template built nothing.
engine::SceneObject* spawnCounted(engine::Component& spawner, const std::string& animal,
                                  const engine::Vec3& position, const engine::Quat& rotation);

}  // namespace actors
