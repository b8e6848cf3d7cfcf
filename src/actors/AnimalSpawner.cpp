#include "actors/AnimalSpawner.h"

#include <algorithm>

#include "actors/WaypointGroup.h"
#include "actors/spawn_animal.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"

namespace actors {

void AnimalSpawner::onStart() {
  waypointGroup = engine::Ref<WaypointGroup>(engine().findFirst<WaypointGroup>());
}

int AnimalSpawner::GetSpawnPoint() {
  WaypointGroup* group = waypointGroup.get();
  engine::contentCheck(group && group->count() > 0,
                       fmt::format("AnimalSpawner on '{}' has no waypoint group with waypoints", name()));
  // The last waypoint of a loop of two or more is kept free, so the spawned animal's next one exists.
  const int drawable = std::max(group->count() - 1, 1);
  std::vector<int> unused;
  for (int k = 0; k < drawable; ++k)
    if (std::find(spawnlist.begin(), spawnlist.end(), k) == spawnlist.end()) unused.push_back(k);
  if (unused.empty()) {
    // All used: the one used longest ago serves again, so the draw always ends.
    spawnPoint = spawnlist.front();
    spawnlist.erase(spawnlist.begin());
  } else {
    spawnPoint =
        unused[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(unused.size())))];
  }
  spawnlist.push_back(spawnPoint);
  return spawnPoint;
}

void AnimalSpawner::SpawnAnimal(const std::string& animal, int quantity) {
  if (quantity <= 0) return;
  requireTemplate(*this, animal);
  for (int n = 0; n < quantity; ++n) {
    const int index = GetSpawnPoint();
    spawnPosition = waypointGroup->waypoint(index);
    engine::SceneObject* waypoint = spawnPosition.get();
    engine::contentCheck(waypoint != nullptr,
                         fmt::format("AnimalSpawner on '{}': waypoint {} is gone", name(), index));
    const engine::Transform& at = waypoint->transform();
    engine::SceneObject* copy =
        spawnCounted(*this, animal, at.position() + engine::Vec3(0, 2, 0), at.rotation());
    if (copy) copy->sendMessage("SetCurrWayPointIndex", index);
  }
}

}  // namespace actors
