#pragma once
// The opening of the first-generation hunting scene: the cutscene root "CutScene" with its
// level-preparing component (level::DeactiveObjAccordingToLevel), three cutscenes (forest dawn, snow
// ridge, forest stands), the skip button, the per-level object lists and the ground, water and sky
// looks of the forest ground. Each cutscene is a jeep drive ("JeepDrive") to the foot of the first
// stand of its ground, coming from behind the hunter's view, under a camera flight that keeps the
// jeep and then the hunter in view. The hunter's arrival at the stand (11 to 14 game seconds in)
// hands over to the hunt: the cutscene root off, the level table and the hunt controller on. The
// flight holds its last key to 20 s and hands over itself when the walk never ended.
//
// The scene builder calls addHuntOpening after it has made the grounds, the level table's and the
// hunt controller's objects (both switched off) and the level groups ("Herbi 1".."Carni 10"); the
// forest ground then wears its own copies of the ground and water materials, so the looks a level
// puts on them stay in this scene.
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace level {
class DeactiveObjAccordingToLevel;
}

namespace content {

inline constexpr const char* kHuntOpeningRoot = "CutScene";
inline constexpr const char* kHuntOpeningSkip = "SkipButton";  // shown 4 s in
inline constexpr int kOpeningCutscenes = 3;
inline constexpr int kLevelObjectLists = 17;

struct HuntOpeningParts {
  engine::SceneObject* levelManager = nullptr;  // the level table's object
  engine::SceneObject* gameManager = nullptr;   // the hunt controller's object
  engine::SceneObject* forest = nullptr;        // the "ForestGround" root
  engine::SceneObject* snow = nullptr;          // the "SnowGround" root
  // Switched off while the opening plays and back to their own state after (the heads-up display).
  std::vector<engine::SceneObject*> hidden;
};

// The level-group names list `entry` (0 to 16) switches off: every level group but those of the
// levels that use the entry, so a level never hides its own animals (entries 7 to 9 serve Herbi 8
// to 10 and Carni 1 to 3; entry 6 also Herbi 10 and Carni 3; entry 13 also Carni 10).
std::vector<std::string> levelObjectList(int entry);

// The level-group name of a mode (0 Herbi, 1 Carni) and level ("Herbi 3").
std::string levelGroupName(int mode, int level);

// Builds the opening, switched on (as the scene starts). A content error when a part is missing.
level::DeactiveObjAccordingToLevel& addHuntOpening(engine::Engine& engine, const HuntOpeningParts& parts);

}  // namespace content
