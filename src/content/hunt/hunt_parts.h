// Private to this folder
#pragma once
// The parts of the hunting scene that its builder hands from the world (grounds, level groups,
// spawn points, rifle rigs) to the controllers and screens built after it.
#include <array>
#include <vector>

#include "engine/core/engine.h"

namespace content::hunt {

struct HuntWorld {
  engine::SceneObject* forest = nullptr;
  engine::SceneObject* snow = nullptr;
  std::vector<engine::SceneObject*> herbi, carni;  // level groups, by level number - 1
  std::vector<engine::SceneObject*> spawnPoints;
  std::array<engine::SceneObject*, 9> snipers{};  // the player rigs holding rifles 1 to 9
  engine::SceneObject* organCamera = nullptr;     // the X-ray view's organ camera
};

// The two controller objects, both switched off as built: the opening switches them on.
struct HuntControllers {
  engine::SceneObject* levelManager = nullptr;  // "GUI_Level"
  engine::SceneObject* gameManager = nullptr;   // "GUI_Manager"
  engine::SceneObject* hud = nullptr;           // the heads-up display's canvas
};

// The level table and its briefing typer ("GUI_Level"), the hunt controller with its countdown
// ("GUI_Manager"), the heads-up display, the briefing, pause and result screens and the fade.
HuntControllers buildHuntControllers(engine::Engine& engine, const HuntWorld& world);

}  // namespace content::hunt
