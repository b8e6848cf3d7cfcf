#pragma once
// "MainMenu" (build index 1), a stand-in for the front end: a list of the 20 first-generation
// levels ("Herbi 1".."Herbi 10", "Carni 1".."Carni 10"). Choosing one stores the hunting mode
// ("animalLevel") and the level ("StartHerbilevel" or "StartCarnilevel", counted from 1) and loads
// the hunting scene; every level is open.
#include <string>

#include "engine/core/engine.h"

namespace content {

inline constexpr const char* kMainMenuScene = "MainMenu";
inline constexpr int kMainMenuBuildIndex = 1;

// The name of the list's button for a mode (0 Herbi, 1 Carni) and level: "Herbi 3".
std::string levelButtonName(int mode, int level);

void registerLevelList(engine::Engine& engine);

}  // namespace content
