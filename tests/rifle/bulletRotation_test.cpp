// The bullet camera: slow time and the physics step while the bullet flies, the kill and the blood
// at the impact, the end that gives everything back, the scenery hit, the misses, and the hunt
// display around it.
#include <gtest/gtest.h>

#include <cmath>

#include "content/content.h"
#include "content/rifles/bullet_camera.h"
#include "data/SO_MainManager.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "engine/render/camera.h"
#include "engine/render/particles.h"
#include "engine/storage/storage.h"
#include "platform/first_person_controller.h"
#include "rifle/DamageManager.h"
#include "rifle/Gun.h"
#include "rifle/Hit_Body.h"
#include "rifle/bulletRotation.h"
#include "support/engine_test.h"

namespace {

using engine::Vec3;
using rifle::bulletRotation;

// Has no behaviour: only its enabled flag matters, which shoot() clears and the bullet's end must
// set again.
struct InputStub : engine::Component {};

// Builds a minimal player with view camera, listener, input and gun, then follows a shot in three
// stages: shoot() takes control away, flyUntilEnd() steps until the static bullet instance is
// empty, and expectControlBack() checks that everything was returned.
class BulletCameraTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Templates are instantiated by name later, so they have to be registered before any test asks
    // for one.
    content::registerContent(eng());
    if (withStartupScene) {
      ASSERT_TRUE(eng().loadScene(content::kStartupScene));
      step();
    }
    eng().build([&] {
      auto& player = eng().createObject("Player");
      view = &eng().createObject("ViewCam", &player.transform());
      view->addComponent<engine::Camera>();
      view->addComponent<engine::AudioListener>();
      auto& inputObj = eng().createObject("Input", &player.transform());
      input = &inputObj.addComponent<InputStub>();
      fps = &inputObj.addComponent<platform::FirstPersonController>();
      gun = &eng().createObject("Rifle", &player.transform()).addComponent<Footsteps::Gun>();
      gun->NormalCamera = view->getComponent<engine::Camera>();
      gun->inputControl = engine::Ref<engine::Component>(input);
    });
    step();
  }
  void TearDown() override {
    // The target is static and outlives a single test, so it is cleared before the engine is torn
    // down and cannot leak into the next one.
    bulletRotation::SniperTarget.reset();
    EngineTest::TearDown();
  }

  // The rifle's hand-over at a bullet-camera shot, then the bullet at `from` facing `towards`.
  bulletRotation& shoot(Vec3 from, Vec3 towards, engine::SceneObject* target = nullptr) {
    // Everything switched off here must be restored by the bullet, since no test does it. The
    // target is set before the bullet is instantiated, so it is already there when the bullet's
    // components start up.
    gun->ActiveSlowMotion();
    input->setEnabled(false);
    fps->setEnabled(false);
    view->setActive(false);
    bulletRotation::SniperTarget = target;
    auto* o = eng().instantiate(content::kBulletCameraTemplate, from,
                                engine::lookRotation(glm::normalize(towards - from), engine::kUp));
    return *o->getComponent<bulletRotation>();
  }
  // Steps until the bullet camera has ended (at most `frames` frames); the frames it took.
  int flyUntilEnd(int frames) {
    // The instance is checked after each step, so the result is at least 1 on success; -1 means
    // the limit was reached, which callers catch by requiring more than 0.
    for (int i = 1; i <= frames; ++i) {
      step();
      if (!bulletRotation::insctance) return i;
    }
    return -1;
  }
  // The view object's active flag and its listener's enabled flag are separate states, so both are
  // checked: reactivating the object alone would leave the player without sound.
  void expectControlBack() {
    EXPECT_FLOAT_EQ(eng().time().scale(), 1.0f);
    EXPECT_FLOAT_EQ(eng().time().physicsStep(), 0.0167f);
    EXPECT_TRUE(input->enabled());
    EXPECT_TRUE(fps->enabled());
    EXPECT_TRUE(view->activeSelf());
    EXPECT_TRUE(view->getComponent<engine::AudioListener>()->enabled());
    EXPECT_FALSE(gun->ActionSlowMotion);
    EXPECT_FALSE(gun->CloseToHitTarget);
  }
  // A deer 40 m ahead; returns its root and the centre of a body collider to aim at.
  engine::SceneObject& deer(Vec3& aim) {
    auto* root = eng().instantiate("Deer", Vec3(0, 0, 40));
    step();
    auto* body = root->getComponentInChildren<rifle::Hit_Body>();
    Vec3 lo, hi;
    EXPECT_TRUE(body->object().getComponent<engine::Collider>()->bounds(lo, hi));
    // The middle of the collider's bounds is a point inside the box around it, so a level shot at
    // this height heads for the body and not for the root at ground level.
    aim = (lo + hi) * 0.5f;
    return *root;
  }

  bool withStartupScene = false;  // the persistent manager that saves the profile
  engine::SceneObject* view = nullptr;
  InputStub* input = nullptr;
  platform::FirstPersonController* fps = nullptr;
  Footsteps::Gun* gun = nullptr;
};

TEST_F(BulletCameraTest, ShotAtADeerRunsSlowlyKillsItAndGivesControlBack) {
  Vec3 aim;
  engine::SceneObject& animal = deer(aim);
  // Starting at the aim point's height keeps the flight level over the roughly 40 m to the deer.
  const Vec3 from(0, aim.y, 0);
  shoot(from, aim, &animal);
  step(5);
  EXPECT_NEAR(eng().time().scale(), 0.085f, 1e-4f);
  EXPECT_NEAR(eng().time().physicsStep(), 0.0017f, 1e-5f);
  EXPECT_FALSE(view->getComponent<engine::AudioListener>()->enabled());
  // At a scale of 0.085 one game second takes almost 12 unscaled ones (1 / 0.085 = 11.8), hence
  // the large frame limit.
  const int frames = flyUntilEnd(20000);
  ASSERT_GT(frames, 0) << "the bullet camera never ended";
  EXPECT_TRUE(logs().contains("HIT BODY"));
  EXPECT_TRUE(animal.getComponent<rifle::DamageManager>()->bulletDeathDone());
  expectControlBack();
  // The freed camera went with the bullet; the blood stays on the struck body.
  EXPECT_EQ(eng().find("BulletCamera"), nullptr);
  EXPECT_NE(eng().find("BloodSpray"), nullptr);
  // Ending the flight must also drop the static target, or the next shot would start with this
  // animal.
  EXPECT_FALSE(bulletRotation::SniperTarget);
}

TEST_F(BulletCameraTest, ATreeBeforeTheAnimalEndsTheSlowMotionAtOnceAndHarmsNothing) {
  Vec3 aim;
  engine::SceneObject& animal = deer(aim);
  auto& tree = eng().createObject("Tree");
  tree.transform().setPosition(Vec3(0, aim.y, 20));
  // The trunk is 1 m deep around z = 20, so its near face is at 19.5, squarely between the muzzle
  // and the deer.
  tree.addComponent<engine::BoxCollider>().setSize(Vec3(1, 6, 1));
  step();
  auto& bullet = shoot(Vec3(0, aim.y, 0), aim, &animal);
  double endedAt = -1;
  for (int i = 0; i < 20000 && bulletRotation::insctance; ++i) {
    // The position is read before the step because the bullet may be destroyed during it. endedAt
    // is therefore where the bullet stood at the start of its last frame, and stays -1 if the
    // flight never ends.
    const float z = bullet.transform().position().z;
    step();
    if (!bulletRotation::insctance) endedAt = z;
  }
  ASSERT_GE(endedAt, 0);
  // The lower bound is the near face at 19.5 less the look-ahead, with 1 m of slack for the
  // distance covered in a frame.
  EXPECT_GT(endedAt, 20 - 0.5 - bulletRotation::kLookAhead - 1);  // within the look-ahead of the trunk
  EXPECT_LT(endedAt, 19.5);
  EXPECT_FALSE(animal.getComponent<rifle::DamageManager>()->bulletDeathDone());
  EXPECT_FALSE(logs().contains("HIT BODY"));
  expectControlBack();
}

TEST_F(BulletCameraTest, ABulletThatTouchesNothingEndsAsAMissAfterThreeGameSeconds) {
  // At 50 m up in a scene without terrain or targets, only the time limit can end this flight.
  shoot(Vec3(0, 50, 0), Vec3(0, 50, 1));
  const double start = eng().time().now();
  ASSERT_GT(flyUntilEnd(40000), 0);
  const double flown = eng().time().now() - start;
  // The clock is read between whole frames, so a small tolerance is allowed on both sides of 3
  // seconds.
  EXPECT_GE(flown, 3.0 - 0.01);
  EXPECT_LT(flown, 3.1);
  expectControlBack();
}

TEST_F(BulletCameraTest, ABulletThatLeavesTheTerrainEndsAsAMiss) {
  auto& ground = eng().createObject("Ground");
  ground.addComponent<engine::TerrainCollider>().setHeights(2, 2, 100, {0, 0, 0, 0});
  step();
  // The ground is flat at height 0 and the bullet flies level at height 1, so it cannot strike the
  // surface; it crosses the edge at z = 100.
  shoot(Vec3(50, 1, 96), Vec3(50, 1, 200));
  const double start = eng().time().now();
  ASSERT_GT(flyUntilEnd(40000), 0);
  EXPECT_LT(eng().time().now() - start, 1.0);  // 4 m to the edge, far short of the time limit
  expectControlBack();
}

// One placement rule: the struck part's layer, whether the blood hangs on the part's grandparent
// or on the part itself, and how far it is shifted towards negative x.
struct BloodCase {
  const char* name;
  int layer;
  bool onGrandparent;
  float sideways;
};

// Inherits the whole bullet fixture and adds the parameter, so every case gets a fresh player, gun
// and bullet.
class BloodPlacement : public BulletCameraTest, public ::testing::WithParamInterface<BloodCase> {};

TEST_P(BloodPlacement, BloodHangsOnTheStruckColliderOrBesideItOnLayer12) {
  const auto& c = GetParam();
  auto& grand = eng().createObject("Grand");
  auto& parent = eng().createObject("Parent", &grand.transform());
  auto& part = eng().createObject("Part", &parent.transform());
  part.setLayer(c.layer);
  auto& box = part.addComponent<engine::BoxCollider>();
  part.addComponent<rifle::Hit_Body>();
  step();
  const Vec3 at(3, 1, 7);
  auto& bullet = shoot(at, at + Vec3(0, 0, 1));
  // The contact is delivered by hand, which fixes the impact at exactly (3, 1, 7) instead of
  // wherever a flight would end. Layer 12 then expects x = 3 - 0.4 = 2.6, layer 9 expects x = 3.
  bullet.onTriggerEnter(box);
  auto* blood = eng().find("BloodSpray");
  ASSERT_NE(blood, nullptr);
  EXPECT_EQ(blood->transform().parent(), c.onGrandparent ? &grand.transform() : &part.transform());
  const Vec3 p = blood->transform().position();
  EXPECT_NEAR(p.x, at.x - c.sideways, 1e-4f);
  EXPECT_NEAR(p.z, at.z, 1e-4f);
  // One kill per bullet: a second contact places no second blood.
  const auto effects = eng().findAll<engine::ParticleEmitter>().size();
  // Emitters are counted because a lookup by name would still succeed with two sprays present.
  bullet.onTriggerEnter(box);
  EXPECT_EQ(eng().findAll<engine::ParticleEmitter>().size(), effects);
}

INSTANTIATE_TEST_SUITE_P(Layers, BloodPlacement,
                         ::testing::Values(BloodCase{"Layer12", 12, true, 0.4f},
                                           BloodCase{"Layer9", 9, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BulletCameraTest, TheRidingCameraWatchesTheBulletModel) {
  auto& bullet = shoot(Vec3(0, 50, 0), Vec3(0, 50, 1));
  step(3);
  auto* cam = eng().find("BulletCamera");
  ASSERT_NE(cam, nullptr);
  ASSERT_TRUE(bullet.UnChildBulletCamera);
  const Vec3 toModel = glm::normalize(bullet.bullet->transform().position() - cam->transform().position());
  // A dot product above 0.999 between unit vectors allows about 2.6 degrees of error between the
  // view direction and the model.
  EXPECT_GT(glm::dot(cam->transform().forward(), toModel), 0.999f);
  // The riding camera does the listening during flight, while the player's own listener is off.
  EXPECT_TRUE(cam->getComponent<engine::AudioListener>()->enabled());
}

class BulletCameraQuitTest : public BulletCameraTest {
 protected:
  // The flag is set in the constructor because SetUp reads it; setting it in the test body would
  // come too late to load the scene.
  BulletCameraQuitTest() { withStartupScene = true; }
};

TEST_F(BulletCameraQuitTest, QuittingMidFlightSavesTheProfile) {
  shoot(Vec3(0, 50, 0), Vec3(0, 50, 1));
  step(30);
  ASSERT_TRUE(bulletRotation::insctance);
  // The amount changes only once the bullet is in flight, so an earlier save cannot satisfy the
  // check; it has to be written by quitting. A missing entry would read as -1.
  VelmorScripts::SO_MainManager::Instance()->MoneyInBank = 777;
  eng().quit();
  EXPECT_EQ(eng().service<engine::Storage>().saves().loadInt("MoneyInBank", -1), 777);
}

}  // namespace
