/*
 * Draws the main menu as two columns of level buttons and turns a press into a hunt. Registering
 * the scene hands buildLevelList to the engine; each button it makes carries its own mode and
 * level to choose, which writes both to the preferences before it loads the hunting scene.
 */
#include "content/hunt/level_list.h"

#include "content/hunt/hunt_levels.h"
#include "content/hunt/hunt_ui.h"
#include "engine/storage/storage.h"
#include "engine/ui/controls.h"

namespace content {
namespace {

void choose(engine::Engine& engine, int mode, int level) {
  auto& prefs = engine.service<engine::Storage>().prefs();
  prefs.setInt("animalLevel", mode);
  prefs.setInt(mode == 0 ? "StartHerbilevel" : "StartCarnilevel", level);
  engine.loadScene(kHuntScene);
}

void buildLevelList(engine::Engine& engine) {
  // A hunt left from its result or pause screen stopped time; the list, and the hunt it starts,
  // run at full speed.
  engine.time().setScale(1);
  engine::SceneObject& c = hunt::canvas(engine, "Menu Canvas", 0);
  hunt::label(c, "Title", hunt::Vec2(0.2f, 0.86f), hunt::Vec2(0.8f, 0.96f), 40,
              engine::TextAlign::MiddleCenter, "Choose a hunt");
  for (int mode = 0; mode < 2; ++mode)
    for (int level = 1; level <= 10; ++level) {
      // Level 1 sits at y 194 and level 10 at -310; the step of 56 leaves a gap of 8 between
      // buttons 48 high.
      const hunt::Vec2 at(mode == 0 ? -180.0f : 180.0f, 250.0f - 56.0f * static_cast<float>(level));
      engine::Engine* e = &engine;
      hunt::button(c, levelButtonName(mode, level), levelButtonName(mode, level), at, hunt::Vec2(300, 48),
                   [e, mode, level] { choose(*e, mode, level); });
    }
}

}  // namespace

std::string levelButtonName(int mode, int level) { return huntGroupName(mode, level); }

void registerLevelList(engine::Engine& engine) {
  engine.registerScene(kMainMenuScene, kMainMenuBuildIndex, buildLevelList);
}

}  // namespace content
