#include "content/hunt/hunt_scene.h"

#include <gtest/gtest.h>

#include "actors/AnimalMovement.h"
#include "content/content.h"
#include "content/hunt/hunt_levels.h"
#include "content/hunt/level_list.h"
#include "content/landscapes/landscape.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/physics.h"
#include "engine/storage/storage.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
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
};

// Every level's group is in the scene, switched off, holding the animals its row names, each
// with its locomotion; the protected prey carries the "prey" tag.
TEST_F(HuntSceneTest, EveryLevelGroupHoldsItsAnimals) {
  ASSERT_TRUE(eng().loadScene(content::kHuntBuildIndex));
  EXPECT_EQ(eng().activeScene().name, content::kHuntScene);
  for (const content::HuntLevel& level : content::kHuntLevels) {
    const std::string name = content::huntGroupName(level.mode, level.level);
    SCOPED_TRACE(name);
    SceneObject* group = nullptr;
    for (SceneObject* root : eng().rootObjects())
      if (root->name() == name) group = root;
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->activeSelf());
    for (const content::AnimalPlacement& a : level.animals) {
      engine::Transform* t = group->transform().find(a.name);
      ASSERT_NE(t, nullptr) << a.name;
      EXPECT_NE(t->object().getComponent<actors::AnimalMovement>(), nullptr) << a.name;
      EXPECT_EQ(t->object().tag() == "prey", !a.target) << a.name;
    }
  }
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
  ASSERT_NE(level::LevelManager::instance.get(), nullptr);
  EXPECT_EQ(level::LevelManager::instance->n, 3);
  EXPECT_EQ(level::LevelManager::deers, 3);
}

}  // namespace
