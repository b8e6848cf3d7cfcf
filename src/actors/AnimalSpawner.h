#pragma once
// Places copies of an animal template on distinct waypoints of the scene's first waypoint loop and
// counts each into the level's objective (LevelManager::deers and totalDeers).
//
// A spawned animal stands 2 m above its waypoint, turned as the waypoint is, and is told by the
// message "SetCurrWayPointIndex" which waypoint it stands on, so it heads for the next one. The last
// waypoint of a group of two or more is never drawn, so that next one always exists. Once every other
// waypoint has been used, the least recently used one is taken again (never an endless draw).
// Content errors: an unknown template, or no group with a waypoint, is one content error naming it.
// Complete: SpawnAnimal, GetSpawnPoint and the lookup at scene start.
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace actors {

class WaypointGroup;

class AnimalSpawner : public engine::Component {
 public:
  // Places `quantity` copies of the template `animal`; nothing when quantity <= 0.
  void SpawnAnimal(const std::string& animal, int quantity);
  // Draws a waypoint index not used before (see above) and records its use.
  int GetSpawnPoint();

  // Waypoint indices used so far, oldest use first.
  const std::vector<int>& usedWaypoints() const { return spawnlist; }

  void onStart() override;

 private:
  engine::Ref<WaypointGroup> waypointGroup;
  engine::Ref<engine::SceneObject> spawnPosition;  // the waypoint of the last placement
  std::vector<int> spawnlist;                      // used waypoint indices, least recently used first
  int spawnPoint = 0;                              // the last index drawn
};

}  // namespace actors
