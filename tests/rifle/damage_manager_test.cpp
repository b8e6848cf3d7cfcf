#include "rifle/DamageManager.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "actors/DeerMovement.h"
#include "actors/GazelleMovement.h"
#include "actors/LoinMovement.h"
#include "animal_fixture.h"
#include "engine/core/engine.h"
#include "level/GameManagerScript.h"
#include "level/LevelManager.h"
#include "rifle/Gun.h"
#include "rifle/Hit_Body.h"
#include "rifle/Hit_Body_Beer.h"
#include "rifle/Hit_Body_Deer.h"

namespace rifletest {
namespace {

class DamageTest : public AnimalHitTest {
 protected:
  void SetUp() override {
    AnimalHitTest::SetUp();
    Footsteps::Gun::Counter = 0;
    level::GameManagerScript::TotalKill = 0;
    level::GameManagerScript::BodyShoots = 0;
  }
  // A level table with `left` animals to kill; `organShot`: the level asks for an organ shot.
  level::LevelManager& levelTable(bool organShot, int left) {
    auto& table = eng().createObject("LevelManager").addComponent<level::LevelManager>();
    table.Infrared_Level = organShot;
    level::LevelManager::deers = left;
    return table;
  }
  // The hunt controller, whose failure sequence counts its ad point.
  void huntController() {
    eng().createObject("GUI_Manager").addComponent<level::GameManagerScript>();
    step();
  }
  // A live rifle, in a bullet-camera shot or not.
  Footsteps::Gun& rifle(bool slowMotion) {
    auto& o = eng().createObject("Rifle");
    auto& gun = o.addComponent<Footsteps::Gun>();
    step();
    Footsteps::Gun::Instance = &gun;
    gun.ActionSlowMotion = slowMotion;
    return gun;
  }
};

// A projectile deals trunc(DamageMult x Damage) at the distance it flew, through each receiver kind.
TEST_F(DamageTest, AProjectileDealsItsDamageScaledByTheRegionTruncatedTowardZero) {
  struct Case {
    float mult;
    int damage, dealt;
  };
  const Case cases[] = {{1.5f, 30, 45}, {0.9f, 30, 27}, {1, 30, 30},    {0.5f, 30, 15},
                        {0.5f, 31, 15}, {4, 30, 120},   {0.33f, 10, 3}, {0, 30, 0}};
  auto run = [&](auto tag, const char* kind) {
    using R = typename decltype(tag)::type;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << kind << " mult " << c.mult << " damage " << c.damage);
      Animal a = animal<R>(Vec3(0, 0, 0), 1000);
      receiver<R>(a).DamageMult = c.mult;
      step();
      fireAt(*a.parts[0], c.damage);
      stepSeconds(0.2f);
      EXPECT_EQ(a.damage->hp, 1000 - c.dealt);
      EXPECT_NEAR(a.damage->lastHitDistance(), 19.5f, 0.05f);  // the box's near face
      EXPECT_EQ(a.damage->lastHitTag(), "Untagged");
      eng().destroy(*a.root);
      step();
    }
  };
  run(std::type_identity<rifle::Hit_Body>{}, "Hit_Body");
  run(std::type_identity<rifle::Hit_Body_Beer>{}, "Hit_Body_Beer");
  run(std::type_identity<rifle::Hit_Body_Deer>{}, "Hit_Body_Deer");
}

// A rifle shot at any part of a 100-hit-point animal kills it and plays "Fall"; the bullet
// camera's death keeps hp and plays nothing (the bullet made the animal fall). Either way the
// agent, the marker, the damage model and every locomotion kind stop (a dead predator never
// reaches the prey, a dead deer never walks on) and the animal is removed 7 game seconds later.
TEST_F(DamageTest, ADeathStopsTheAnimalAndRemovesItSevenSecondsLater) {
  struct Case {
    int part;  // -1: the bullet camera's death
    int hp;
    bool fall;
  };
  const Case cases[] = {{0, 0, true}, {1, 0, true}, {2, 0, true}, {-1, 100, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "part " << c.part);
    Animal a = animal(Vec3(0), 100, 4, 3);
    engine::Ref<engine::SceneObject> root(a.root);
    engine::Ref<engine::SceneObject> hud(a.damage->HUDElementObj);
    auto& gazelle = a.root->addComponent<actors::GazelleMovement>();
    gazelle.idle = true;
    auto& lion = a.root->addComponent<actors::LoinMovement>();
    lion.idle = true;
    auto& deer = a.root->addComponent<actors::DeerMovement>();
    step();
    if (c.part >= 0) {
      receiver(a, c.part).KillAnimal();
      EXPECT_NEAR(a.damage->lastHitDistance(), 15, 1e-6f);
    } else {
      a.damage->ActionBulletDead();
    }
    EXPECT_EQ(a.damage->bulletDeathDone(), c.part < 0);
    EXPECT_EQ(a.damage->hp, c.hp);
    EXPECT_EQ(playingFall(a), c.fall);
    EXPECT_FALSE(a.damage->enabled());
    EXPECT_FALSE(a.root->getComponent<engine::NavAgent>()->enabled());
    EXPECT_FALSE(gazelle.enabled()) << "a gazelle's locomotion stops on both roads";
    EXPECT_FALSE(lion.enabled()) << "a predator stops on both roads";
    EXPECT_FALSE(deer.enabled()) << "a deer stops on both roads";
    EXPECT_FALSE(hud->activeSelf());
    step();
    EXPECT_TRUE(a.root->getComponentsInChildren<platform::HudMarker>(true).empty());
    stepSeconds(6.8f);
    EXPECT_TRUE(root);
    stepSeconds(0.4f);
    EXPECT_FALSE(root);
  }
}

// Each receiver delivers its rifle kill once: a second shot at the same part deals nothing, a shot
// at another part deals its own 100.
TEST_F(DamageTest, EachPartDeliversItsRifleDamageOnce) {
  Animal a = animal(Vec3(0), 350, 4, 2);
  step();
  receiver(a, 0).KillAnimal();
  EXPECT_EQ(a.damage->hp, 250);
  EXPECT_TRUE(receiver(a, 0).killDelivered());
  receiver(a, 0).KillAnimal();
  EXPECT_EQ(a.damage->hp, 250);
  receiver(a, 1).KillAnimal();
  EXPECT_EQ(a.damage->hp, 150);
  EXPECT_TRUE(a.damage->enabled());
}

// The death variant is the receiver's Suffix: one outside deadbody defers the death to the next
// frame's check (with a valid random variant); with no variants the animal never dies.
TEST_F(DamageTest, ADeathVariantOutsideTheListDefersDeathAndNoVariantsMeansNoDeath) {
  struct Case {
    int variants, suffix;
    bool deadAtOnce, deadNextFrame;
  };
  const Case cases[] = {{4, 0, true, true},   {4, 3, true, true},  {4, 4, false, true},
                        {1, -1, false, true}, {2, 7, false, true}, {0, 0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.variants << " variants, suffix " << c.suffix);
    Animal a = animal(Vec3(0), 100, c.variants);
    receiver(a).Suffix = c.suffix;
    step();
    receiver(a).KillAnimal();
    EXPECT_EQ(a.damage->hp, 0);
    EXPECT_EQ(playingFall(a), c.deadAtOnce);
    step();
    EXPECT_EQ(playingFall(a), c.deadNextFrame);
    EXPECT_EQ(a.damage->enabled(), !c.deadNextFrame);
    eng().destroy(*a.root);
    step();
  }
}

// Damage on a dead animal changes nothing: hp stays, no second death, no second removal timer.
TEST_F(DamageTest, HitsOnADeadAnimalDealNothing) {
  Animal a = animal(Vec3(0), 100, 4, 2);
  step();
  receiver(a, 0).KillAnimal();
  ASSERT_EQ(a.damage->hp, 0);
  receiver(a, 1).KillAnimal();
  fireAt(*a.parts[0]);
  stepSeconds(0.2f);
  EXPECT_EQ(a.damage->hp, 0);
  a.damage->ApplyDamage(50, Vec3(0), 3, 0, "Untagged");
  EXPECT_EQ(a.damage->hp, 0);
  EXPECT_NEAR(a.damage->lastHitDistance(), 15, 1e-6f);
}

// A receiver whose root has no DamageManager takes no damage but still shows its hit effect.
TEST_F(DamageTest, AReceiverWithoutADamageModelStillShowsItsHitEffect) {
  int effects = 0;
  eng().registerTemplate("Fx", [&](engine::Engine&, engine::SceneObject&) { ++effects; });
  auto& target = eng().createObject("Stump");
  target.addComponent<engine::BoxCollider>().setSize(Vec3(1));
  auto& r = target.addComponent<rifle::Hit_Body>();
  r.HitEffect = "Fx";
  step();
  EXPECT_FALSE(r.damageManage);
  fireAt(target);
  stepSeconds(0.2f);
  EXPECT_EQ(effects, 1);
}

// A missing clip player or a missing "Fall" clip is one warning however many animals die.
TEST_F(DamageTest, AMissingClipPlayerOrFallClipIsOneWarning) {
  for (bool withPlayer : {false, true}) {
    SCOPED_TRACE(withPlayer ? "no Fall clip" : "no clip player");
    engine::log::resetOnce();
    logs().clear();
    for (int i = 0; i < 3; ++i) {
      Animal a = animal(Vec3(10.0f * i, 0, 0), 100, 4, 1, false);
      if (withPlayer) a.root->addComponent<engine::ClipPlayer>().setPlayAutomatically(false);
      step();
      receiver(a).KillAnimal();
      EXPECT_FALSE(a.damage->enabled());
    }
    EXPECT_EQ(logs().count(engine::log::Level::Warning), 1);
  }
}

// The protected animal's receiver ends the hunt half a second after a projectile hit.
TEST_F(DamageTest, AProjectileHitOnAProtectedAnimalEndsTheHuntHalfASecondLater) {
  huntController();
  const int failures = level::GameManagerScript::adGameOverCount();
  Animal a = animal<rifle::Hit_Body_Deer>(Vec3(0), 1000);
  step();
  fireAt(*a.parts[0]);
  stepSeconds(0.1f);  // the bullet takes 0.05 s
  EXPECT_EQ(a.damage->hp, 970);
  stepSeconds(0.35f);
  EXPECT_EQ(level::GameManagerScript::adGameOverCount(), failures);
  stepSeconds(0.15f);
  EXPECT_EQ(level::GameManagerScript::adGameOverCount(), failures + 1);
  EXPECT_TRUE(a.root->getComponent<rifle::DamageManager>());
}

// Each death counts once on the rifle's kill counter, whichever way it came and however often the
// body is struck after; a dummy animal dies without counting.
TEST_F(DamageTest, EveryDeathCountsOnceAndADummyNotAtAll) {
  struct Case {
    const char* name;
    bool dummy, slowMotion;
    int counted;
  };
  const Case cases[] = {{"rifle shot", false, false, 1},
                        {"bullet camera", false, true, 1},
                        {"dummy, rifle shot", true, false, 0},
                        {"dummy, bullet camera", true, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Footsteps::Gun::Counter = 0;
    level::GameManagerScript::TotalKill = 0;
    level::GameManagerScript::BodyShoots = 0;
    level::LevelManager::deers = 5;
    Footsteps::Gun& gun = rifle(c.slowMotion);
    Animal a = animal(Vec3(0), 100, 4, 3);
    a.damage->DummyAnimal = c.dummy;
    step();
    receiver(a, 0).KillAnimal();
    EXPECT_EQ(a.damage->hp, c.slowMotion ? 100 : 0);
    EXPECT_EQ(a.damage->bulletDeathDone(), c.slowMotion);
    EXPECT_EQ(Footsteps::Gun::Counter, c.counted);
    EXPECT_EQ(level::GameManagerScript::TotalKill, 1);
    EXPECT_EQ(level::LevelManager::deers, 5 - c.counted);
    EXPECT_EQ(level::GameManagerScript::BodyShoots, c.slowMotion ? 0 : 1);
    // Everything that can still reach the body: the other parts by either path, projectiles, the
    // frame check, the bullet death, an ordinary death.
    receiver(a, 1).KillAnimal();
    gun.ActionSlowMotion = !c.slowMotion;
    receiver(a, 2).KillAnimal();
    fireAt(*a.parts[0], 500);
    stepSeconds(0.2f);
    a.damage->ActionBulletDead();
    a.damage->Dead(0);
    EXPECT_EQ(Footsteps::Gun::Counter, c.counted);
    EXPECT_EQ(level::GameManagerScript::TotalKill, 3);  // every rifle shot is counted
    EXPECT_EQ(level::LevelManager::deers, 5 - c.counted);
    eng().destroy(gun.object());
    eng().destroy(*a.root);
    step();
  }
}

// On a level that asks for an organ shot, a body kill still counts but fails the hunt 3 s later,
// unless the animal's root is tagged "NotIncluded"; other levels, and scenes without a level
// table, never fail for it. A bullet-camera kill counts and fails nothing while no X-ray view
// exists.
TEST_F(DamageTest, ABodyKillOnAnOrganShotLevelFailsTheHuntThreeSecondsLater) {
  struct Case {
    const char* name;
    bool table, organShot, exempt, slowMotion, fails;
  };
  const Case cases[] = {{"organ-shot level", true, true, false, false, true},
                        {"exempt animal", true, true, true, false, false},
                        {"ordinary level", true, false, false, false, false},
                        {"no level table", false, false, false, false, false},
                        {"bullet camera, organ-shot level", true, true, false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    huntController();
    if (c.table) levelTable(c.organShot, 3);
    level::LevelManager::deers = 3;
    rifle(c.slowMotion);
    Animal a = animal(Vec3(0));
    if (c.exempt) a.root->setTag("NotIncluded");
    step();
    const int failures = level::GameManagerScript::adGameOverCount();
    receiver(a).KillAnimal();
    EXPECT_EQ(level::LevelManager::deers, 2);
    stepSeconds(2.9f);
    EXPECT_EQ(level::GameManagerScript::adGameOverCount(), failures);
    stepSeconds(0.2f);
    EXPECT_EQ(level::GameManagerScript::adGameOverCount(), failures + (c.fails ? 1 : 0));
    for (auto* o : eng().rootObjects()) eng().destroy(*o);
    step();
  }
}

}  // namespace
}  // namespace rifletest
