// Building the mesh from the scene: the physics service's walkable colliders.
#include "engine/core/log.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics.h"

namespace engine {

bool Navigation::build() {
  Physics* physics = engine_.findService<Physics>();
  WalkableGeometry geometry;
  if (physics) geometry = physics->walkableGeometry();
  if (geometry.indices.empty()) {
    log::info("navigation: the scene has no walkable geometry; no mesh");
    clear();
    return false;
  }
  return buildFrom(geometry.vertices, geometry.indices);
}

}  // namespace engine
