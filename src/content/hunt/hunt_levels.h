#pragma once
// The first-generation hunting scene "deer hunting 1" (build index 3) as data: where each of the
// 22 rifle spawn points stands, the 18 time limits, and for each of the ten "Herbi" and ten
// "Carni" levels the animals of its object group, placed by distance and bearing from the stand
// the level's rifle waits at. The level table (level::LevelManager) names the spawn and time
// slots; this table only says what the scene puts there.
//
// Per level, one row of kHuntLevels (hunt_levels.cpp). An animal's `mover` names the behaviour
// the scene gives it; a species that gains its own behaviour class switches its rows' mover and
// adds the matching case where the scene adds movers (hunt_scene.cpp, addMover).
#include <array>
#include <span>
#include <string>

namespace content {

inline constexpr const char* kHuntScene = "deer hunting 1";
inline constexpr int kHuntBuildIndex = 3;

enum class HuntGround { Forest, Snow };

// Where a rifle spawn point stands: on stand `stand` (1 to 3) of a ground, facing `facing`
// degrees from +z (positive turns toward +x).
struct SpawnSlot {
  HuntGround ground;
  int stand;
  float facing;
};
inline constexpr int kSpawnSlots = 22;
inline constexpr int kTimeSlots = 18;
extern const std::array<SpawnSlot, kSpawnSlots> kHuntSpawnSlots;
extern const std::array<float, kTimeSlots> kHuntTimers;  // seconds

// The behaviour an animal gets, each on the animal's own waypoint loop. General:
// actors::AnimalMovement (grazes; alerted, it flees or, wild, charges). Predator: the species'
// predator component (content::addPredator), stalking the level's prey when the level has one.
// Deer: actors::DeerMovement (walks and grazes, no awareness).
enum class Mover { General, Predator, Deer };

// One animal of a level group. `bearing` is in degrees from the stand's facing (positive toward
// its right); the animal walks a small loop within 2 m of `distance` metres from the stand.
struct AnimalPlacement {
  const char* name;     // object name, unique in the scene
  const char* species;  // animal template (content::kAnimalTemplates)
  float distance;
  float bearing;
  bool target = true;  // counts toward the level's kills; false: the protected prey (tag "prey")
  bool wild = false;   // alerted, it charges the player instead of fleeing
  Mover mover = Mover::General;
  // Above 0: the animal is tagged "Target" and walks out to a finish line (actors::GameOverTrigger)
  // this many metres further from the stand; reaching it fails the hunt.
  float line = 0;
};

struct HuntLevel {
  int mode;       // 0 Herbi, 1 Carni
  int level;      // 1 to 10
  int spawnSlot;  // the level table's spawn slot for this level
  std::span<const AnimalPlacement> animals;
};

inline constexpr int kHuntLevelCount = 20;
extern const std::array<HuntLevel, kHuntLevelCount> kHuntLevels;

// The row of a mode and level; nullptr outside modes 0 and 1 and levels 1 to 10.
const HuntLevel* huntLevel(int mode, int level);

// The object-group name of a level ("Herbi 3", "Carni 10").
std::string huntGroupName(int mode, int level);

}  // namespace content
