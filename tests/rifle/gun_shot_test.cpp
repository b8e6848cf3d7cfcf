// What a shot does to what the centre ray strikes: kills through the body receiver, alerts through
// an animal's alert volume, nothing on "preyBody", the protected prey's fall; and the hand-over of
// a bullet-camera shot.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "actors/AnimalMovement.h"
#include "actors/DeerMovement.h"
#include "actors/GazelleMovement.h"
#include "actors/LoinMovement.h"
#include "engine/physics/colliders.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "level/GameManagerScript.h"
#include "level/LevelManager.h"
#include "rifle/DamageManager.h"
#include "rifle/Hit_Body.h"
#include "rifle/bulletRotation.h"
#include "rifle_fixture.h"

namespace {

using engine::Vec3;
using rifletest::RifleTest;

// Stands in for the player's input controller, which the rifle only switches off.
class InputStandIn : public engine::Component {};

class GunShotTest : public RifleTest {
 protected:
  struct Animal {
    engine::SceneObject* root;
    engine::SceneObject* body;
    engine::SceneObject* alert;
    rifle::Hit_Body* receiver;
    actors::AnimalMovement* walk;
  };

  void SetUp() override {
    RifleTest::SetUp();
    makePlayer();
  }

  static std::shared_ptr<engine::AnimationClip> clip(const char* name) {
    auto c = std::make_shared<engine::AnimationClip>(name, 1.0f, engine::WrapMode::Loop);
    c->addEuler("", 0, Vec3(0));
    return c;
  }

  // A standing animal `distance` metres ahead of the view: a body box at eye height inside an
  // alert sphere of radius 6 (the alert volume can be left out or moved aside).
  Animal animal(float distance, const char* bodyTag = "Untagged", bool withAlert = true) {
    Animal a{};
    a.root = &eng().createObject("Deer");
    a.root->transform().setPosition(Vec3(0, 0, distance));
    auto& clips = a.root->addComponent<engine::ClipPlayer>();
    for (const char* n : {"Idle", "Fall"}) clips.addClip(clip(n));
    clips.setDefaultClip("Idle");
    a.root->addComponent<rifle::DamageManager>();
    a.walk = &a.root->addComponent<actors::AnimalMovement>();
    a.walk->idle = true;
    a.body = &eng().createObject("Body", &a.root->transform());
    a.body->setTag(bodyTag);
    a.body->transform().setLocalPosition(Vec3(0, 1.6f, 0));
    a.body->addComponent<engine::BoxCollider>();
    a.receiver = &a.body->addComponent<rifle::Hit_Body>();
    a.receiver->RootObject = a.root;
    if (withAlert) {
      a.alert = &eng().createObject("Alert", &a.root->transform());
      a.alert->setTag("stg");
      a.alert->transform().setLocalPosition(Vec3(0, 1.6f, 0));
      auto& zone = a.alert->addComponent<engine::SphereCollider>();
      zone.setRadius(6);
      zone.setTrigger(true);
    }
    step();
    return a;
  }
};

TEST_F(GunShotTest, ANormalShotKillsThroughTheBodyAndAlertsThroughTheAlertVolume) {
  Animal deer = animal(40);
  holder->Shoot();
  EXPECT_TRUE(deer.walk->Attack) << "the alert volume in front of the body hears the shot";
  EXPECT_TRUE(deer.receiver->killDelivered()) << "the alert volume does not stop the shot";
  EXPECT_FALSE(deer.body->transform().children().empty()) << "blood at the hit, under the body";
}

TEST_F(GunShotTest, AnAlertVolumeAloneOnlyAlertsAndPreyBodyTakesNothing) {
  Animal deer = animal(40);
  deer.body->transform().setLocalPosition(Vec3(4, 1.6f, 0));  // inside the volume, off the line
  holder->Shoot();
  EXPECT_TRUE(deer.walk->Attack);
  EXPECT_FALSE(deer.receiver->killDelivered());

  Animal goat = animal(80, "preyBody", false);
  readyToFire();
  holder->Shoot();
  EXPECT_FALSE(goat.receiver->killDelivered());
  EXPECT_FALSE(goat.walk->Attack);
}

TEST_F(GunShotTest, TheProtectedPreyFallsOnlyWhileThePenaltyIsArmed) {
  Animal prey = animal(40, "prey", false);
  holder->Shoot();  // `once` starts true: the penalty is not armed, the body receiver takes it
  EXPECT_FALSE(prey.root->getComponent<engine::ClipPlayer>()->isPlaying("Fall"));
  EXPECT_TRUE(prey.receiver->killDelivered());

  auto& hunt = eng().createObject("GUI_Manager").addComponent<level::GameManagerScript>();
  auto& hud = eng().createObject("HUD");
  hud.addComponent<engine::UIGroup>();
  hunt.ObjectsWhichYouWantTo_Disable = {&hud};
  hunt.gameOverPanel = &eng().createObject("GameOverPanel");
  hunt.gameOverPanel->setActive(false);
  hunt.databaseObj.GameOverTxt = &eng().createObject("GameOverTxt").addComponent<engine::Label>();
  Animal second = animal(80, "prey", false);
  prey.body->setActive(false);
  gun->once = false;
  readyToFire();
  holder->Shoot();
  EXPECT_TRUE(second.root->getComponent<engine::ClipPlayer>()->isPlaying("Fall"));
  EXPECT_TRUE(gun->once);
  EXPECT_FALSE(second.receiver->killDelivered());
  stepSeconds(1.9f);
  EXPECT_FALSE(hunt.gameOverPanel->activeSelf());
  stepSeconds(0.2f);
  EXPECT_TRUE(hunt.gameOverPanel->activeSelf()) << "the hunt fails 2 s after the prey is shot";
  EXPECT_EQ(logs().count(engine::log::Level::Error), 0);
}

TEST_F(GunShotTest, TheBulletCameraCheckLooksForABodyReceiverPastAlertVolumes) {
  EXPECT_FALSE(gun->CanEnableActionCamOrNot()) << "nothing in view";
  auto& rock = eng().createObject("Rock");
  rock.transform().setPosition(Vec3(0, 1.6f, 80));
  rock.addComponent<engine::BoxCollider>();
  step();
  EXPECT_FALSE(gun->CanEnableActionCamOrNot()) << "scenery";
  EXPECT_FALSE(gun->ActionSlowMotion);
  animal(40);
  EXPECT_TRUE(gun->CanEnableActionCamOrNot());
  EXPECT_TRUE(gun->ActionSlowMotion);
}

// A gazelle is reached by type as the general animal is: its alert volume alerts it, it counts as a
// bullet-camera target by its locomotion alone, and a bullet-camera shot switches it off.
TEST_F(GunShotTest, AGazelleIsAlertedTargetedAndFrozenLikeTheGeneralAnimal) {
  auto& root = eng().createObject("Gazelle");
  root.transform().setPosition(Vec3(0, 0, 40));
  root.addComponent<engine::BoxCollider>().setCenter(Vec3(0, 1.6f, 0));
  auto& gazelle = root.addComponent<actors::GazelleMovement>();
  gazelle.idle = true;
  auto& alert = eng().createObject("Alert", &root.transform());
  alert.setTag("stg");
  alert.transform().setLocalPosition(Vec3(0, 1.6f, 0));
  auto& zone = alert.addComponent<engine::SphereCollider>();
  zone.setRadius(6);
  zone.setTrigger(true);
  step();
  EXPECT_TRUE(gun->CanEnableActionCamOrNot()) << "the gazelle's own collider, no body receiver";
  gun->ActionSlowMotion = false;
  holder->Shoot();
  EXPECT_TRUE(gazelle.Attack) << "the alert volume reaches the gazelle";

  auto& body = eng().createObject("Body", &root.transform());
  body.transform().setLocalPosition(Vec3(0, 1.6f, -1));
  body.addComponent<engine::BoxCollider>();
  body.addComponent<rifle::Hit_Body>().RootObject = &root;
  eng().registerTemplate("SlowBullet", [](engine::Engine&, engine::SceneObject&) {});
  gun->bulletslow = "SlowBullet";
  readyToFire();
  gun->Zooming = true;
  gun->ActionSlowMotion = true;
  holder->Shoot();
  EXPECT_EQ(rifle::bulletRotation::SniperTarget.get(), &root);
  EXPECT_FALSE(gazelle.enabled());
}

// A bullet-camera shot freezes a predator and a deer as well: walking on, they would leave the
// bullet's line and the shot would never land.
TEST_F(GunShotTest, ABulletCameraShotFreezesPredatorsAndDeer) {
  eng().registerTemplate("SlowBullet", [](engine::Engine&, engine::SceneObject&) {});
  gun->bulletslow = "SlowBullet";
  for (int kind = 0; kind < 2; ++kind) {
    SCOPED_TRACE(kind == 0 ? "LoinMovement" : "DeerMovement");
    auto& root = eng().createObject("Walker");
    root.transform().setPosition(Vec3(0, 0, 40));
    engine::Component* walk = nullptr;
    if (kind == 0) {
      auto& lion = root.addComponent<actors::LoinMovement>();
      lion.idle = true;
      walk = &lion;
    } else {
      walk = &root.addComponent<actors::DeerMovement>();
    }
    auto& body = eng().createObject("Body", &root.transform());
    body.transform().setLocalPosition(Vec3(0, 1.6f, 0));
    body.addComponent<engine::BoxCollider>();
    body.addComponent<rifle::Hit_Body>().RootObject = &root;
    step();
    readyToFire();
    gun->Zooming = true;
    gun->ActionSlowMotion = true;
    holder->Shoot();
    EXPECT_EQ(rifle::bulletRotation::SniperTarget.get(), &root);
    EXPECT_FALSE(walk->enabled());
    eng().destroy(root);
    step();
  }
}

TEST_F(GunShotTest, ZoomedShotsAfterEveryThirdKillAndAtTheLastAnimalGetTheBulletCamera) {
  holder->Shoot();  // at nothing: the rifle cools down, and the checks below are refused shots
  animal(40);
  stepSeconds(0.5f);  // the kick settles; the cooldown has 0.3 s to go
  ASSERT_EQ(gun->state(), 1);
  struct Level {
    int total;
    std::vector<int> turns;  // kills before the shots that go to the bullet camera
  };
  for (const Level& level : {Level{1, {0}}, Level{7, {3, 6}}}) {
    std::vector<int> turns;
    for (int kills = 0; kills < level.total; ++kills) {
      Footsteps::Gun::Counter = kills;
      level::LevelManager::deers = level.total - kills;
      level::LevelManager::totalDeers = level.total;
      gun->ActionSlowMotion = false;
      gun->Zooming = false;
      holder->Shoot();
      EXPECT_FALSE(gun->ActionSlowMotion) << "only a zoomed shot is checked";
      gun->Zooming = true;
      holder->Shoot();
      if (gun->ActionSlowMotion) turns.push_back(kills);
    }
    EXPECT_EQ(turns, level.turns) << "level of " << level.total;
  }
  EXPECT_EQ(gun->state(), 1) << "every one of those shots was refused";
}

TEST_F(GunShotTest, WithoutASlowBulletTheShotIsAnOrdinaryOne) {
  Animal deer = animal(40);
  gun->bulletslow = "";
  gun->ActionSlowMotion = true;
  holder->Shoot();
  EXPECT_FALSE(gun->ActionSlowMotion);
  EXPECT_TRUE(deer.receiver->killDelivered());
  EXPECT_TRUE(view->object().activeSelf()) << "the view stays with the player";
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "has no slow bullet"), 1);
}

TEST_F(GunShotTest, ABulletCameraShotFreezesTheAnimalAndHandsTheViewOver) {
  Animal deer = animal(40);
  auto& input = player->addComponent<InputStandIn>();
  gun->inputControl = &input;
  auto& hud = eng().createObject("HUD");
  hud.addComponent<engine::Canvas>();
  gun->gameplayGUI = &hud.addComponent<engine::UIGroup>();
  gun->once = true;
  eng().registerTemplate("SlowBullet", [](engine::Engine&, engine::SceneObject&) {});
  gun->bulletslow = "SlowBullet";
  auto& hunt = eng().createObject("GUI_Manager").addComponent<level::GameManagerScript>();
  auto& markers = eng().createObject("Markers");
  auto& markersGroup = markers.addComponent<engine::UIGroup>();
  hunt.ObjectsWhichYouWantTo_Disable = {&markers};
  step();
  ASSERT_TRUE(gun->CanEnableActionCamOrNot());

  holder->Shoot();
  EXPECT_FALSE(deer.receiver->killDelivered()) << "the bullet deals the damage, not the shot";
  EXPECT_EQ(rifle::bulletRotation::SniperTarget.get(), deer.root);
  EXPECT_FALSE(deer.walk->enabled());
  EXPECT_FALSE(deer.root->getComponent<engine::ClipPlayer>()->isPlaying());
  EXPECT_FALSE(deer.walk->Attack) << "no alerts on a bullet-camera shot";
  EXPECT_FALSE(input.enabled());
  EXPECT_FALSE(fps->enabled());
  EXPECT_FLOAT_EQ(gun->gameplayGUI->alpha(), 0);
  EXPECT_FLOAT_EQ(markersGroup.alpha(), 0) << "the hunt controller hides its display parts";
  EXPECT_FALSE(gun->once);
  EXPECT_TRUE(gun->Zooming);
  EXPECT_FALSE(view->enabled()) << "the player's view is hidden";
  EXPECT_TRUE(gun->activeAndEnabled()) << "the rifle under the view keeps running";
  EXPECT_EQ(gun->AmmoIn, 0) << "the round is spent as in any shot";
  engine::SceneObject* bullet = eng().find("SlowBullet");
  ASSERT_NE(bullet, nullptr);
  EXPECT_NEAR(glm::length(bullet->transform().position() - view->transform().position()), 0.5f, 1e-3f);

  gun->DisableZoomForActionCam();
  EXPECT_FALSE(gun->Zooming);
}

// The rifle held under its view camera drives the slow-motion clock while the real slow bullet
// flies to a deer 40 m out, and the bullet's end gives the view back.
TEST_F(GunShotTest, ARifleUnderItsViewSlowsTimeUntilTheSlowBulletStrikes) {
  Animal deer = animal(40);
  gun->once = true;
  ASSERT_TRUE(eng().hasTemplate(gun->bulletslow));
  ASSERT_TRUE(gun->CanEnableActionCamOrNot());
  holder->Shoot();
  step();
  EXPECT_NEAR(eng().time().scale(), 0.085f, 1e-5f);
  EXPECT_NEAR(eng().time().physicsStep(), 0.085f * 0.02f, 1e-6f);
  stepUntil([] { return !rifle::bulletRotation::insctance; }, 20);
  EXPECT_TRUE(deer.receiver->killDelivered()) << "the slow bullet reached the body";
  EXPECT_FLOAT_EQ(eng().time().scale(), 1);
  EXPECT_TRUE(view->enabled());
}

}  // namespace
