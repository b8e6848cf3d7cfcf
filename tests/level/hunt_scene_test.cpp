#include "content/hunt/hunt_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

#include "actors/AnimalMovement.h"
#include "actors/CarEngine.h"
#include "actors/DeerMovement.h"
#include "actors/DeerSpawning.h"
#include "actors/GameOverTrigger.h"
#include "actors/PredatorMovement.h"
#include "actors/WaypointGroup.h"
#include "content/content.h"
#include "content/cutscenes/camera_path.h"
#include "content/cutscenes/hunt_opening.h"
#include "content/hunt/hunt_levels.h"
#include "content/hunt/level_list.h"
#include "content/landscapes/landscape.h"
#include "content/vehicles/cutscene_drive.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/physics.h"
#include "engine/physics/wheel_collider.h"
#include "engine/storage/storage.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "level/DeactiveObjAccordingToLevel.h"
#include "level/GameManagerScript.h"
#include "level/LevelManager.h"
#include "level/TextTyper.h"
#include "rifle/Gun.h"
#include "support/engine_test.h"

namespace {

using engine::SceneObject;

class HuntSceneTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    content::registerContent(eng());
  }
  // Skips the opening cutscene (as its button does): the level table and hunt controller come on.
  void skipOpening() {
    auto* opening = eng().findFirst<level::DeactiveObjAccordingToLevel>();
    ASSERT_NE(opening, nullptr);
    opening->SkipCutscene();
    step();
  }
};

// The route the animal's mover walks; nullptr when the mover is not the one its row names.
actors::WaypointGroup* routeOf(SceneObject& animal, content::Mover mover) {
  switch (mover) {
    case content::Mover::General:
      if (auto* m = animal.getComponent<actors::AnimalMovement>()) return m->waypointGroup.get();
      break;
    case content::Mover::Predator:
      if (auto* m = animal.getComponent<actors::PredatorMovement>()) return m->waypointGroup.get();
      break;
    case content::Mover::Deer:
      if (auto* m = animal.getComponent<actors::DeerMovement>()) return m->waypointGroup.get();
      break;
  }
  return nullptr;
}

// Every level's group is in the scene, switched off, holding the animals its row names, each with
// the mover its row names walking its own route (also once the group is on and started); the
// protected prey carries the "prey" tag, its predators stalk it, and a line walker is a "Target"
// with its finish line beside it.
TEST_F(HuntSceneTest, EveryLevelGroupHoldsItsAnimals) {
  ASSERT_TRUE(eng().loadScene(content::kHuntBuildIndex));
  EXPECT_EQ(eng().activeScene().name, content::kHuntScene);
  std::vector<SceneObject*> groups;
  for (int pass = 0; pass < 2; ++pass) {
    for (const content::HuntLevel& level : content::kHuntLevels) {
      const std::string name = content::huntGroupName(level.mode, level.level);
      SCOPED_TRACE(name + (pass ? " (started)" : ""));
      SceneObject* group = nullptr;
      for (SceneObject* root : eng().rootObjects())
        if (root->name() == name) group = root;
      ASSERT_NE(group, nullptr);
      EXPECT_EQ(group->activeSelf(), pass == 1);
      bool hasPrey = false;
      for (const content::AnimalPlacement& a : level.animals) hasPrey |= !a.target;
      for (const content::AnimalPlacement& a : level.animals) {
        engine::Transform* t = group->transform().find(a.name);
        ASSERT_NE(t, nullptr) << a.name;
        SceneObject& animal = t->object();
        engine::Transform* route = group->transform().find(std::string(a.name) + "Route");
        ASSERT_NE(route, nullptr) << a.name;
        EXPECT_EQ(routeOf(animal, a.mover), route->object().getComponent<actors::WaypointGroup>()) << a.name;
        EXPECT_EQ(animal.tag() == "prey", !a.target) << a.name;
        if (auto* predator = animal.getComponent<actors::PredatorMovement>()) {
          EXPECT_EQ(predator->prey, hasPrey) << a.name;
        }
        EXPECT_EQ(animal.tag() == "Target", a.line > 0) << a.name;
        engine::Transform* line = group->transform().find(std::string(a.name) + "Line");
        EXPECT_EQ(line && line->object().getComponent<actors::GameOverTrigger>(), a.line > 0) << a.name;
      }
      if (pass == 0) groups.push_back(group);
    }
    // Started, every mover keeps the route it was handed.
    for (SceneObject* group : groups) group->setActive(true);
    step();
  }
}

std::string text(const engine::Vec3& p) {
  return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

int targets(const content::HuntLevel& row) {
  int n = 0;
  for (const auto& a : row.animals) n += a.target ? 1 : 0;
  return n;
}

// Each row agrees with the level table: the kill count is the group's number of targets, and the
// rifle waits on the stand of the ground the row's spawn slot names, its group still off.
TEST_F(HuntSceneTest, EveryLevelStartsOnItsStandWithItsTargets) {
  auto& prefs = eng().service<engine::Storage>().prefs();
  for (const content::HuntLevel& row : content::kHuntLevels) {
    SCOPED_TRACE(content::huntGroupName(row.mode, row.level));
    prefs.setInt("animalLevel", row.mode);
    prefs.setInt(row.mode == 0 ? "StartHerbilevel" : "StartCarnilevel", row.level);
    ASSERT_TRUE(eng().loadScene(content::kHuntScene));
    step();
    skipOpening();
    auto* table = level::LevelManager::instance.get();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(level::LevelManager::deers, targets(row));
    const content::SpawnSlot& slot = content::kHuntSpawnSlots[static_cast<std::size_t>(row.spawnSlot)];
    SceneObject* ground =
        eng().find(slot.ground == content::HuntGround::Snow ? content::kSnowGround : content::kForestGround);
    ASSERT_NE(ground, nullptr);
    const engine::Vec3 stand =
        ground->transform().find("Stands/Stand " + std::to_string(slot.stand))->position();
    ASSERT_TRUE(table->finalSniper);
    EXPECT_LT(glm::distance(table->finalSniper->transform().position(), stand), 0.01f);
    const auto& groups = row.mode == 0 ? table->HerbiLevel : table->CarniLevel;
    EXPECT_FALSE(groups[static_cast<std::size_t>(row.level - 1)]->activeSelf());
  }
}

// Every animal starts in sight of its level's stand: nothing of the ground lies between the
// hunter's eye and the animal's place (the groups are off, so only the ground and its flora count).
TEST_F(HuntSceneTest, EveryAnimalStartsInSightOfItsStand) {
  ASSERT_TRUE(eng().loadScene(content::kHuntScene));
  step();
  auto& physics = eng().service<engine::Physics>();
  for (const content::HuntLevel& row : content::kHuntLevels) {
    const content::SpawnSlot& slot = content::kHuntSpawnSlots[static_cast<std::size_t>(row.spawnSlot)];
    SceneObject* ground =
        eng().find(slot.ground == content::HuntGround::Snow ? content::kSnowGround : content::kForestGround);
    const auto* land = ground->getComponent<content::Landscape>();
    const engine::Vec3 eye =
        ground->transform().find("Stands/Stand " + std::to_string(slot.stand))->position() +
        engine::Vec3(0, 1.65f, 0);
    for (const content::AnimalPlacement& a : row.animals) {
      SCOPED_TRACE(content::huntGroupName(row.mode, row.level) + " " + a.name);
      const float b = glm::radians(slot.facing + a.bearing);
      const float x = eye.x + a.distance * std::sin(b), z = eye.z + a.distance * std::cos(b);
      const engine::Vec3 body(x, land->groundHeight(x, z) + 0.9f, z);
      engine::RayHit hit;
      const bool blocked = physics.raycast(
          eye, glm::normalize(body - eye), hit, glm::distance(body, eye) - 0.5f,
          engine::kAllLayers & ~engine::layerBit(engine::kIgnoreRaycastLayer), engine::QueryTriggers::Ignore);
      EXPECT_FALSE(blocked) << "blocked by " << (hit.object() ? hit.object()->name() : "?") << " at "
                            << hit.distance << " m";
    }
  }
}

// The continue button makes the level live: its group and the chosen rifle come on, and only they.
TEST_F(HuntSceneTest, ContinueSwitchesOnTheLevelAndItsRifle) {
  auto& prefs = eng().service<engine::Storage>().prefs();
  prefs.setInt("animalLevel", 1);
  prefs.setInt("StartCarnilevel", 6);
  ASSERT_TRUE(eng().loadScene(content::kHuntScene));
  step();
  skipOpening();
  step(600);  // the briefing is typed
  auto* table = level::LevelManager::instance.get();
  auto* typer = table->object().getComponent<TextTyper>();
  ASSERT_TRUE(typer->button && typer->button->activeInHierarchy());
  engine::Button* go = typer->button->getComponent<engine::Button>();
  ASSERT_NE(go, nullptr);
  go->click();
  step(2);
  EXPECT_TRUE(level::LevelManager::levelsActivated);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(table->CarniLevel[static_cast<std::size_t>(i)]->activeSelf(), i == 5) << i;
    EXPECT_FALSE(table->HerbiLevel[static_cast<std::size_t>(i)]->activeSelf()) << i;
  }
  // The starter rifle (catalogue id 0) is rifle 1; the other rigs stay off.
  EXPECT_EQ(table->finalSniper.get(), table->Sniper1.get());
  EXPECT_TRUE(table->Sniper1->activeSelf());
  EXPECT_FALSE(table->Sniper3->activeSelf());
  ASSERT_NE(Footsteps::Gun::Instance.get(), nullptr);
  EXPECT_TRUE(Footsteps::Gun::Instance->object().activeInHierarchy());
  EXPECT_TRUE(Footsteps::Gun::Instance->enabled());
}

// The hunt opens with its cutscene, the controllers off: the jeep drives upright on its wheels to
// the stop, its driver facing its way, the hunter climbs out 0.9 s later and walks to the stand,
// and his arrival switches the controllers on (the briefing follows), the cutscene and jeep off.
TEST_F(HuntSceneTest, EachOpeningDrivesTheHunterToTheStandAndHandsOverToTheBriefing) {
  auto& prefs = eng().service<engine::Storage>().prefs();
  for (int i = 0; i < content::kOpeningCutscenes; ++i) {
    SCOPED_TRACE(testing::Message() << "cutscene " << i);
    prefs.setInt("CutsceneNumber", i);
    ASSERT_TRUE(eng().loadScene(content::kHuntScene));
    step();
    EXPECT_EQ(level::LevelManager::instance.get(), nullptr);
    EXPECT_EQ(level::GameManagerScript::Instance.get(), nullptr);
    auto* opening = eng().findFirst<level::DeactiveObjAccordingToLevel>();
    ASSERT_NE(opening, nullptr);
    SceneObject& cutscene = *opening->Cutscenes[static_cast<std::size_t>(i)];
    ASSERT_TRUE(cutscene.activeInHierarchy());
    auto* drive = cutscene.getComponentInChildren<content::CutsceneDrive>();
    ASSERT_NE(drive, nullptr);
    step();
    ASSERT_NE(drive->jeep(), nullptr);
    SceneObject& jeep = *drive->jeep();
    auto* car = jeep.getComponent<actors::CarEngine>();
    ASSERT_TRUE(car && car->Hunter && car->Driver);
    const float flightEnd = cutscene.getComponentInChildren<content::CameraPath>()->duration();
    float stopped = -1, hunterOut = -1, handOver = -1, leastUp = 1, worstDriver = 1;
    int wheelsOff = 0, wheelFrames = 0;
    for (int f = 2; f < 60 * 40 && handOver < 0; ++f) {
      step();
      const float t = static_cast<float>(f) * kFrame;
      if (level::LevelManager::instance) {
        handOver = t;
        break;
      }
      leastUp = std::min(leastUp, glm::dot(jeep.transform().up(), engine::Vec3(0, 1, 0)));
      if (car->Driver->activeInHierarchy())
        worstDriver =
            std::min(worstDriver, glm::dot(car->Driver->transform().forward(), jeep.transform().forward()));
      if (t > 1 && stopped < 0)
        for (auto* wheel : {car->wheelFL.get(), car->wheelFR.get(), car->wheelRL.get(), car->wheelRR.get()})
          ++wheelFrames, wheelsOff += wheel->isGrounded() ? 0 : 1;
      if (stopped < 0 && !car->OnlyOnce) stopped = t;
      if (hunterOut < 0 && car->Hunter->activeSelf()) hunterOut = t;
    }
    ASSERT_GT(stopped, 0) << "the jeep never stopped; it is at "
                          << text(drive->transform().inverseTransformPoint(jeep.transform().position()));
    EXPECT_GT(leastUp, 0.9f);
    EXPECT_GT(worstDriver, 0.99f);
    EXPECT_LE(wheelsOff, wheelFrames / 30) << "wheel-frames off the ground on the way, of " << wheelFrames;
    const engine::Vec3 stop = drive->transform().inverseTransformPoint(jeep.transform().position());
    EXPECT_NEAR(stop.z, content::kJeepStopZ, 5.5f);
    EXPECT_NEAR(hunterOut - stopped, 0.9f, 2 * kFrame);
    ASSERT_GT(handOver, 0) << "no hand-over; the hunter is at "
                           << text(drive->transform().inverseTransformPoint(
                                  car->Hunter->transform().position()));
    EXPECT_LT(handOver, flightEnd);  // the walk's end, not the flight's, handed over
    const engine::Vec3 hunter = drive->transform().inverseTransformPoint(car->Hunter->transform().position());
    EXPECT_LT(glm::distance(engine::Vec2(hunter.x, hunter.z),
                            engine::Vec2(content::kJeepStand.x, content::kJeepStand.z)),
              1.5f);
    EXPECT_FALSE(opening->object().activeSelf());
    EXPECT_FALSE(jeep.activeInHierarchy());
    EXPECT_NE(level::GameManagerScript::Instance.get(), nullptr);
    step(600);  // the briefing is typed
    auto* typer = level::LevelManager::instance->object().getComponent<TextTyper>();
    EXPECT_TRUE(typer->button && typer->button->activeInHierarchy());
    EXPECT_EQ(logs().count(engine::log::Level::Error), 0);
    EXPECT_EQ(logs().count(engine::log::Level::Warning), 0);
    std::cout << "cutscene " << i << ": stop " << stopped << " s at z " << stop.z << ", hunter out "
              << hunterOut << " s, hand-over " << handOver << " s (flight " << flightEnd << " s)\n";
  }
}

// A spawner whose animal template is missing, in a level's group: going live raises one content
// error naming the spawner and the template, counts nothing, and the level's own deer walk on.
TEST_F(HuntSceneTest, ASpawnerWithoutItsTemplateIsOneErrorAndTheHuntGoesOn) {
  auto& prefs = eng().service<engine::Storage>().prefs();
  prefs.setInt("animalLevel", 0);
  prefs.setInt("StartHerbilevel", 5);
  ASSERT_TRUE(eng().loadScene(content::kHuntScene));
  step();
  skipOpening();
  auto* table = level::LevelManager::instance.get();
  ASSERT_NE(table, nullptr);
  SceneObject& group = *table->HerbiLevel[4];
  SceneObject& spawner = eng().createObject("DeerSpawner", &group.transform());
  spawner.addComponent<actors::DeerSpawning>().deerInstance = "NoSuchDeer";
  step(600);  // the briefing is typed
  auto* typer = table->object().getComponent<TextTyper>();
  ASSERT_TRUE(typer->button && typer->button->activeInHierarchy());
  typer->button->getComponent<engine::Button>()->click();
  step(2);
  ASSERT_TRUE(group.activeInHierarchy());
  EXPECT_EQ(logs().count(engine::log::Level::Error, "NoSuchDeer"), 1);
  EXPECT_EQ(logs().count(engine::log::Level::Error, "DeerSpawner"), 1);
  EXPECT_EQ(level::LevelManager::deers, 3);
  std::vector<std::pair<SceneObject*, engine::Vec3>> deer;
  for (const char* name : {"Deer1", "Deer2", "Deer3"}) {
    SceneObject& o = group.transform().find(name)->object();
    deer.emplace_back(&o, o.transform().position());
  }
  step(600);
  EXPECT_EQ(logs().count(engine::log::Level::Error, "NoSuchDeer"), 1);
  // A walking deer moves, a grazing one stands: over 10 s of thinking at least one walks.
  float moved = 0;
  for (const auto& [o, before] : deer) {
    EXPECT_TRUE(o->getComponent<actors::DeerMovement>()->enabled());
    moved = std::max(moved, glm::distance(o->transform().position(), before));
  }
  EXPECT_GT(moved, 1.0f);
}

// The level list stores the mode and the level and loads the hunt on that level.
TEST_F(HuntSceneTest, LevelListStoresTheChoiceAndLoadsTheHunt) {
  ASSERT_TRUE(eng().loadScene(content::kMainMenuBuildIndex));
  EXPECT_EQ(eng().activeScene().name, content::kMainMenuScene);
  SceneObject* choice = eng().find(content::levelButtonName(1, 3));
  ASSERT_NE(choice, nullptr);
  const engine::Vec2 at = engine::uiScreenRect(*choice).center();
  eng().service<engine::Input>().script().movePointer(at).pressMouse(0).wait(1).releaseMouse(0);
  step(4);
  auto& prefs = eng().service<engine::Storage>().prefs();
  EXPECT_EQ(prefs.getInt("animalLevel", -1), 1);
  EXPECT_EQ(prefs.getInt("StartCarnilevel", -1), 3);
  EXPECT_EQ(eng().activeScene().name, content::kHuntScene);
  skipOpening();
  ASSERT_NE(level::LevelManager::instance.get(), nullptr);
  EXPECT_EQ(level::LevelManager::instance->n, 3);
  EXPECT_EQ(level::LevelManager::deers, 3);
}

}  // namespace
