/*
 * Builds a hunt in code instead of loading the hunt scene. SetUp puts the shared hunt state back
 * to a known start, then a test calls buildHunt to create the objects and wire them into the
 * controller. The pointers kept by the fixture let the test reach those objects afterwards, so
 * they are usable only once buildHunt has run.
 */
#pragma once
// A small hunting scene for the hunt controller's tests: the controller object "GUI_Manager" with
// its panels, fire buttons and heads-up display (whose first part carries the UI group), the
// full-screen fade overlay, and the player profile loaded from the shipped content.
#include "content/content.h"
#include "data/SO_MainManager.h"
#include "engine/core/engine.h"
#include "engine/storage/storage.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "level/GameManagerScript.h"
#include "level/LevelManager.h"
#include "level/SceneFadeInOut.h"
#include "level/Timer.h"
#include "support/engine_test.h"

namespace hunttest {

class HuntTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    content::registerContent(eng());
    // These are static and outlive a single test's engine, so values left by an earlier test would
    // otherwise carry over.
    level::GameManagerScript::BodyShoots = 0;
    level::GameManagerScript::TotalKill = 0;
    level::LevelManager::deers = 1;
    level::LevelManager::levelsActivated = false;
    Timer::timeOver = false;
  }
  engine::PreferenceStore& prefs() { return eng().service<engine::Storage>().prefs(); }
  VelmorScripts::SO_MainManager& profile() { return *VelmorScripts::SO_MainManager::Instance(); }

  engine::SceneObject& panel(const char* name) {
    auto& o = eng().createObject(name);
    o.setActive(false);
    return o;
  }

  // Builds the scene; the controller starts on the next frame.
  void buildHunt(bool withHudGroup = true, bool withOverlay = true) {
    // The controller's fields are filled after addComponent but within this one build call, so
    // they are set before it starts.
    eng().build([&] {
      auto& canvas = eng().createObject("Canvas");
      canvas.addComponent<engine::Canvas>();
      hud = &eng().createObject("HUD", &canvas.transform());
      if (withHudGroup) hud->addComponent<engine::UIGroup>();
      scopeButton = &eng().createObject("ScopeButton", &canvas.transform());
      // Without the overlay, fade stays null. The controller is handed no reference to it either
      // way.
      if (withOverlay) {
        auto& fadeObj = eng().createObject("Fade", &canvas.transform());
        fadeObj.addComponent<engine::Image>().setColor({0, 0, 0, 1});
        fade = &fadeObj.addComponent<level::SceneFadeInOut>();
      }
      auto& gui = eng().createObject("GUI_Manager");
      gm = &gui.addComponent<level::GameManagerScript>();
      gm->PauseMenuPanel = &panel("PausePanel");
      gm->gameOverPanel = &panel("GameOverPanel");
      gm->levelCompletePanel = &panel("LevelCompletePanel");
      gm->fire1 = &eng().createObject("Fire1");
      gm->fire2 = &eng().createObject("Fire2");
      endObject = &eng().createObject("EndObject");
      // The null entry makes the controller's list contain an empty slot beside a real object.
      gm->DisableObjectsAtTheEnd = {endObject, nullptr};
      // The HUD comes first because it is the entry that may carry the UIGroup; scopeButton never
      // has one.
      gm->ObjectsWhichYouWantTo_Disable = {hud, scopeButton};
      auto label = [&](const char* name) { return &eng().createObject(name).addComponent<engine::Label>(); };
      gm->databaseObj.PauseTxt = label("PauseTxt");
      gm->databaseObj.GameOverTxt = label("GameOverTxt");
      gm->databaseObj.CompleteTxt = label("CompleteTxt");
      gm->databaseObj.C_CoinsTxt = label("C_CoinsTxt");
      gm->databaseObj.C_TotalKills = label("C_TotalKills");
    });
  }

  // Non-owning pointers to objects created through the engine.
  level::GameManagerScript* gm = nullptr;
  level::SceneFadeInOut* fade = nullptr;
  engine::SceneObject* hud = nullptr;
  engine::SceneObject* scopeButton = nullptr;
  engine::SceneObject* endObject = nullptr;
};

}  // namespace hunttest
