#pragma once
// A hunting-scene test: a fresh engine, the class-wide level state cleared (it outlives scenes and
// tests alike), and the preferences helper the level table reads.
#include <string_view>

#include "engine/storage/storage.h"
#include "level/LevelManager.h"
#include "level/TextTyper.h"
#include "level/Timer.h"
#include "level_scene.h"
#include "support/engine_test.h"

namespace leveltest {

class LevelTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    level::LevelManager::deers = 0;
    level::LevelManager::totalDeers = 0;
    level::LevelManager::levelsActivated = false;
    level::LevelManager::instance.reset();
    TextTyper::chkTrue = false;
    Timer::timeLeft = 0;
    Timer::timeOver = false;
    Footsteps::Gun::Instance.reset();
  }
  // A new engine, data folder and scene for the next case of a table.
  void fresh() {
    TearDown();
    SetUp();
    scene = LevelScene{};
  }
  engine::PreferenceStore& prefs() { return eng().service<engine::Storage>().prefs(); }
  void storeLevel(int mode, int n) {
    prefs().setInt("animalLevel", mode);
    prefs().setInt(mode == 1 ? "StartCarnilevel" : "StartHerbilevel", n);
  }
  bool logged(std::string_view part) {
    for (const auto& line : logs().lines())
      if (line.text.find(part) != std::string::npos) return true;
    return false;
  }

  LevelScene scene;
};

}  // namespace leveltest
