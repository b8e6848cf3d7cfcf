// The hit model on the shipped animal templates: a receiver on every body collider with its
// region's multiplier and death variant, a damage model on the root, and a rifle shot that kills.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/animals/animals.h"
#include "content/animals/hit_model.h"
#include "content/animals/hit_region.h"
#include "content/content.h"
#include "engine/animation/clip_player.h"
#include "rifle/DamageManager.h"
#include "rifle/Hit_Body.h"
#include "rifle/Hit_Body_Deer.h"
#include "support/engine_test.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

class AnimalTemplateTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    content::registerContent(eng());
  }
  static int regionIndex(const std::string& region) {
    const auto* end = std::end(content::kHitRegions);
    return static_cast<int>(std::find(std::begin(content::kHitRegions), end, region) -
                            std::begin(content::kHitRegions));
  }
};

TEST_F(AnimalTemplateTest, EveryBodyColliderHasItsReceiverAndTheRootItsDamageModel) {
  for (const char* name : content::kAnimalTemplates) {
    SCOPED_TRACE(name);
    SceneObject& root = *eng().instantiate(name);
    const bool prey = std::string(name) == "Prey";
    auto* damage = root.getComponent<rifle::DamageManager>();
    ASSERT_NE(damage, nullptr);
    EXPECT_GT(damage->hp, 0);
    EXPECT_LE(damage->hp, 100) << "one rifle shot must kill";
    EXPECT_EQ(damage->DummyAnimal, prey);
    EXPECT_TRUE(damage->AC);
    ASSERT_TRUE(damage->HUDElementObj);
    EXPECT_EQ(damage->HUDElementObj->name(), "HUDPoint");
    ASSERT_EQ(damage->deadbody.size(), std::size(content::kHitRegions));
    for (const auto& variant : damage->deadbody) EXPECT_TRUE(variant);

    int receivers = 0;
    for (content::HitRegion* region : root.getComponentsInChildren<content::HitRegion>()) {
      SceneObject& part = region->object();
      SCOPED_TRACE(part.name());
      const int suffix = regionIndex(region->Region);
      ASSERT_LT(suffix, static_cast<int>(std::size(content::kHitRegions)));
      if (prey) {
        auto* r = part.getComponent<rifle::Hit_Body_Deer>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(part.getComponent<rifle::Hit_Body>(), nullptr);
        EXPECT_FLOAT_EQ(r->DamageMult, region->DamageMult);
        EXPECT_EQ(r->Suffix, suffix);
        EXPECT_EQ(r->RootObject.get(), &root);
      } else {
        auto* r = part.getComponent<rifle::Hit_Body>();
        ASSERT_NE(r, nullptr);
        EXPECT_FLOAT_EQ(r->DamageMult, region->DamageMult);
        EXPECT_EQ(r->Suffix, suffix);
        EXPECT_EQ(r->RootObject.get(), &root);
        EXPECT_FALSE(r->HitSounds.empty());
      }
      ++receivers;
    }
    EXPECT_EQ(receivers, 11);  // body, neck, head and two parts of each leg
  }
}

// A rifle shot at the head of each huntable animal kills it with its own "Fall" clip, without a
// warning, and the animal is gone 7 seconds later.
TEST_F(AnimalTemplateTest, ARifleShotKillsEveryHuntableAnimal) {
  for (const char* name : content::kAnimalTemplates) {
    if (std::string(name) == "Prey") continue;
    SCOPED_TRACE(name);
    logs().clear();
    SceneObject& root = *eng().instantiate(name, Vec3(0, 0, 0));
    engine::Ref<SceneObject> alive(&root);
    step();
    auto* head = root.transform().find("Model/Body/Neck/Head");
    ASSERT_NE(head, nullptr);
    head->object().getComponent<rifle::Hit_Body>()->KillAnimal();
    auto* damage = root.getComponent<rifle::DamageManager>();
    EXPECT_LE(damage->hp, 0);
    EXPECT_FALSE(damage->enabled());
    EXPECT_TRUE(root.getComponent<engine::ClipPlayer>()->isPlaying("Fall"));
    EXPECT_EQ(logs().count(engine::log::Level::Warning), 0);
    stepSeconds(7.1f);
    EXPECT_FALSE(alive);
  }
}

}  // namespace
