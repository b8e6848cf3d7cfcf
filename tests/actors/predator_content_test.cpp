#include <gtest/gtest.h>

#include "actors/PredatorMovement.h"
#include "content/animals/animals.h"
#include "content/animals/predators.h"
#include "content/content.h"
#include "engine/core/fields.h"
#include "support/engine_test.h"

namespace {

using Level = engine::log::Level;

class PredatorContentTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(content::registerContent(eng()));
  }
};

// Every predator template gets its species' component with a strike that is a fraction of the
// player's health: the opening strike phase (two strikes at once) leaves the player alive, and
// the calls, speeds and ground ray come from the species model.
TEST_F(PredatorContentTest, PredatorTemplatesGetTheirSpeciesComponentAndSurvivableStrikes) {
  const std::pair<const char*, const char*> species[] = {
      {"Bear", "BearMovement"},      {"Lion", "LoinMovement"},         {"SnowLion", "LoinMovement"},
      {"Leopard", "LoinMovement"},   {"Wolf", "WolfMovement"},         {"Crocodile", "AnimalMovementFree"},
      {"Fox", "AnimalMovementFree"}, {"SnowFox", "AnimalMovementFree"}};
  for (const auto& [name, component] : species) {
    SCOPED_TRACE(name);
    engine::SceneObject* o = eng().instantiate(name);
    ASSERT_NE(o, nullptr);
    actors::PredatorMovement* m = content::addPredator(*o, nullptr, true);
    ASSERT_NE(m, nullptr);
    const engine::Component& added = *m;
    EXPECT_EQ(engine::className(typeid(added)), component);
    EXPECT_EQ(o->getComponents<actors::PredatorMovement>().size(), 1u);
    EXPECT_EQ(content::addPredator(*o, nullptr), m);  // retunes, never adds a second
    EXPECT_GT(m->playerDamage, 0.0f);
    EXPECT_LT(2 * m->playerDamage, 0.99f);
    EXPECT_GT(m->moveSpeed, 0.0f);
    EXPECT_GT(m->runSpeed, m->moveSpeed);
    EXPECT_GT(m->DistanceToGround, 0.1f);
    EXPECT_GT(m->chaseDistance, m->attackDistance);
    EXPECT_GE(m->attackAnimations.size(), 2u);
    eng().destroy(*o);
  }
  step();
  EXPECT_EQ(logs().count(Level::Warning), 0);
}

// A species that is no predator gets nothing and one warning naming the animal.
TEST_F(PredatorContentTest, NonPredatorGetsNoPredatorLocomotion) {
  engine::SceneObject* deer = eng().instantiate("Deer");
  ASSERT_NE(deer, nullptr);
  deer->setName("Doe");
  EXPECT_EQ(content::addPredator(*deer, nullptr), nullptr);
  EXPECT_EQ(deer->getComponent<actors::PredatorMovement>(), nullptr);
  EXPECT_EQ(logs().count(Level::Warning, "'Doe' is not of a predator species"), 1);
}

}  // namespace
