#include "content/hunt/hunt_scene.h"

#include <gtest/gtest.h>

#include "actors/AnimalMovement.h"
#include "content/content.h"
#include "content/hunt/hunt_levels.h"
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

}  // namespace
