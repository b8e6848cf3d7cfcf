#include "content/range.h"

#include <gtest/gtest.h>

#include "actors/AnimalMovement.h"
#include "actors/SelfDamage.h"
#include "content/content.h"
#include "content/landscapes/landscape.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "rifle/Gun.h"
#include "rifle/GunHanddle.h"
#include "support/engine_test.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

class RangeTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    content::registerContent(eng());
    ASSERT_TRUE(eng().loadScene(content::kRangeScene));
    step();
    player = eng().findWithTag("Player");
    ASSERT_NE(player, nullptr);
    land = eng().findFirst<content::Landscape>();
    ASSERT_NE(land, nullptr);
  }
  actors::AnimalMovement& animal(int n) {
    SceneObject* o = eng().find(content::kRangeAnimals[n]);
    EXPECT_NE(o, nullptr) << content::kRangeAnimals[n];
    return *o->getComponent<actors::AnimalMovement>();
  }
  // Horizontal distance from the player.
  float range(const SceneObject& o) const {
    const Vec3 d = o.transform().position() - player->transform().position();
    return glm::length(Vec3(d.x, 0, d.z));
  }
  SceneObject* player = nullptr;
  content::Landscape* land = nullptr;
};

// The player stands on the deck of the first stand, facing down the range, with one rifle live.
TEST_F(RangeTest, PlayerStandsOnTheDeckWithOneRifle) {
  const Vec3 stand = eng().find("ForestGround")->transform().find("Stands/Stand 1")->position();
  step(120);
  EXPECT_NEAR(glm::distance(player->transform().position(), stand), 0, 0.15f);
  const Vec3 facing = player->transform().forward();
  EXPECT_NEAR(glm::degrees(std::atan2(facing.x, facing.z)), content::kRangeFacing, 0.5f);
  auto* hand = Footsteps::GunHanddle::Instance.get();
  ASSERT_NE(hand, nullptr);
  ASSERT_EQ(hand->Guns.size(), 1u);
  EXPECT_EQ(hand->CurrentGun.get(), hand->Guns[0].get());
  EXPECT_TRUE(hand->CurrentGun->Active);
  EXPECT_TRUE(hand->CurrentGun->object().activeInHierarchy());
  EXPECT_EQ(hand->CurrentGun->NormalCamera.get(),
            player->transform().find("MainCamera")->object().getComponent<engine::Camera>());
  // The rifle rests pointing down the view, whichever way the player was placed.
  const Vec3 bore = hand->CurrentGun->transform().forward();
  const Vec3 view = player->transform().find("MainCamera")->forward();
  EXPECT_GT(glm::dot(bore, view), 0.999f);
}

// The animals walk their loops at their distances, in plain sight of the stand, none alerted.
TEST_F(RangeTest, AnimalsWalkTheirLoopsInSightOfTheStand) {
  const int count = static_cast<int>(std::size(content::kRangeAnimals));
  std::vector<Vec3> start;
  for (int n = 0; n < count; ++n) start.push_back(animal(n).transform().position());
  auto& physics = eng().service<engine::Physics>();
  for (int second = 0; second < 20; ++second) {
    step(60);
    for (int n = 0; n < count; ++n) {
      SCOPED_TRACE(content::kRangeAnimals[n]);
      auto& m = animal(n);
      ASSERT_FALSE(m.Attack);
      EXPECT_NEAR(range(m.object()), content::kRangeDistances[n], 4.0f);
      // On the ground, and the eye sees its body (the first thing the ray meets is part of it).
      const Vec3 at = m.transform().position();
      EXPECT_NEAR(at.y, land->groundHeight(at.x, at.z), 0.3f);
      const Vec3 eye = player->transform().find("MainCamera")->position();
      const Vec3 body = m.object().transform().find("Model/Body")->position();
      engine::RayHit hit;
      ASSERT_TRUE(physics.raycast(eye, glm::normalize(body - eye), hit, 400.0f, engine::kAllLayers,
                                  engine::QueryTriggers::Ignore));
      EXPECT_TRUE(hit.object()->transform().isChildOf(m.transform()))
          << "blocked by " << hit.object()->name();
    }
  }
  for (int n = 0; n < count; ++n)
    EXPECT_GT(glm::distance(animal(n).transform().position(), start[n]), 1.0f) << content::kRangeAnimals[n];
}

// The lion, once alerted, roars, charges the stand (at the run that keeps its feet planted, about
// 2 m/s) and strikes; a deer alerted flees round its loop.
TEST_F(RangeTest, AnAlertedLionChargesTheStandAndAnAlertedDeerFlees) {
  auto& lion = animal(3);
  auto& deer = animal(0);
  lion.Attack = true;
  deer.Attack = true;
  Vec3 deerWas = deer.transform().position();
  float deerRan = 0;
  int frames = 0;
  while (lion.state != 1 && frames++ < 60 * 90) {
    step();
    deerRan += glm::distance(deer.transform().position(), deerWas);
    deerWas = deer.transform().position();
    ASSERT_NEAR(range(deer.object()), content::kRangeDistances[0], 4.0f);
  }
  ASSERT_EQ(lion.state, 1) << "the lion never reached the stand; it is " << range(lion.object()) << " m away";
  EXPECT_LE(glm::distance(lion.transform().position(), player->transform().position()), lion.attackDistance);
  EXPECT_LT(player->getComponent<actors::SelfDamage>()->healthLeft(), 1.0f);  // struck
  // Round and round its loop at a run, never walking.
  EXPECT_GT(deerRan, 0.8f * deer.runSpeed * frames * kFrame);
}

}  // namespace
