// The X-ray organ view on a content deer in front of a content rifle: which organs show per level,
// the see-through skin and its restoration, the organ colliders, the scope's X-ray button, the
// tutorial's steps, the flags of each shot, and the organ-shot rule for normal and bullet-camera
// kills.
#include "rifle/infrared.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/animals/hit_region.h"
#include "content/rifles/xray_view.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/effects.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/storage/storage.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "level/GameManagerScript.h"
#include "level/LevelManager.h"
#include "rifle/AnimalInfraredHandling.h"
#include "rifle/DamageManager.h"
#include "rifle/bulletRotation.h"
#include "rifle_fixture.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

constexpr float kDistance = 10;  // metres from the eye to the aimed organ

enum class Kind { Heart, Lung, Brain };

// Stands in for the player's input controller, which the rifle only switches off and on.
class InputStandIn : public engine::Component {};

class InfraredTest : public rifletest::RifleTest {
 protected:
  void SetUp() override {
    RifleTest::SetUp();
    makePlayer();
    fps->swayAmount = 0;     // the crosshair rests where it is put
    fps->kickReturn = 1000;  // and comes back there at once after a shot's kick
    view->object().setTag("MainCamera");
    gun->inputControl = &player->addComponent<InputStandIn>();
    makeView();
    step();
  }
  void TearDown() override {
    level::LevelManager::levelsActivated = false;
    RifleTest::TearDown();
  }

  void makeView() {
    auto& o = eng().createObject("XRay");
    o.addComponent<engine::AudioSource>().setPlayOnAwake(false);
    xray = &o.addComponent<rifle::infrared>();
    auto& organCamera = eng().createObject("OrganCamera", &view->transform());
    organCamera.addComponent<engine::Camera>().setCullingMask(1u << 13);
    organCamera.setActive(false);
    xray->CameraInternalOrgan = &organCamera;
    auto picture = std::make_shared<engine::Texture>("XRayButton", 4, 4);
    xray->DefaultTexture = std::make_shared<engine::Sprite>("XRayOff", picture);
    xray->ClickTexture = std::make_shared<engine::Sprite>("XRayOn", picture);
    auto& button = eng().createObject("XRayButton");
    button.addComponent<engine::Image>().setSprite(xray->DefaultTexture);
    button.setActive(false);
    xray->InfraredButtonObj = &button;
    for (const char* n : {"Fire", "Zoom", "XRay"}) {
      xray->ButtonObjs.emplace_back(&eng().createObject(std::string("Copy") + n));
      xray->PointingHandsObj.emplace_back(&eng().createObject(std::string("Hand") + n));
    }
    xray->TutorialText.emplace_back(&eng().createObject("TutorialText"));
  }

  // A content deer standing side on, placed so that its organ `aim` sits on the crosshair.
  SceneObject& deer(const char* aim = "Heart", float distance = kDistance) {
    SceneObject& root =
        *eng().instantiate("Deer", Vec3(0), glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
    const Vec3 target = view->transform().position() + view->transform().forward() * distance;
    const Vec3 organ = root.transform().find(std::string("Model/Body/") + aim) != nullptr
                           ? root.transform().find(std::string("Model/Body/") + aim)->position()
                           : root.transform().find("Model/Body/Neck/Head/Brain")->position();
    root.transform().setPosition(target - organ);
    step();
    return root;
  }

  void level(Kind kind) {
    xray->Heart = kind == Kind::Heart;
    xray->Lung = kind == Kind::Lung;
    xray->Brain = kind == Kind::Brain;
  }

  static std::vector<SceneObject*> organs(SceneObject& animal) {
    std::vector<SceneObject*> out;
    for (const auto& o : animal.getComponent<rifle::AnimalInfraredHandling>()->InternalOrgans)
      out.push_back(o.get());
    return out;
  }
  static engine::MeshRenderer& skin(SceneObject& animal) {
    return *animal.transform().find("Model/Body")->object().getComponent<engine::MeshRenderer>();
  }
  engine::Image& button() { return *xray->InfraredButtonObj->getComponent<engine::Image>(); }
  bool shown(const std::vector<engine::Ref<SceneObject>>& v, int i) {
    return v.at(static_cast<std::size_t>(i))->activeSelf();
  }
  // Which of the three button copies and hands show, as "fire zoom xray" flags.
  std::string tutorialState() {
    std::string s;
    for (int i = 0; i < 3; ++i)
      s += shown(xray->ButtonObjs, i) && shown(xray->PointingHandsObj, i) ? '1' : '0';
    return s;
  }

  // Scope up (as the zoom control does), X-ray on through its button, and a frame of targeting.
  void zoomAndXray() {
    holder->Zoom();
    xray->InfraredButton();
    readyToFire();
    step(2);
  }

  rifle::infrared* xray = nullptr;
};

// Each level kind shows only its organs of every registered animal; the skins turn see-through on
// their own copies and come back as they were; the organ colliders follow the organs.
TEST_F(InfraredTest, XrayShowsTheLevelsOrgansOverSeeThroughSkinsAndRestoresThem) {
  struct Case {
    Kind kind;
    const char* tag;
  };
  const Case cases[] = {{Kind::Heart, "Heart"}, {Kind::Lung, "Lung"}, {Kind::Brain, "Brain"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    SceneObject& a = deer();
    SceneObject& b = deer("Heart", 30);
    ASSERT_EQ(xray->Animals.size(), 2u) << "both animals registered at their start";
    level(c.kind);
    const engine::MaterialPtr before = skin(a).sharedMaterial();
    const auto beforeShader = before->shader();
    const engine::Vec4 beforeColor = before->color();

    xray->InfraredButton();
    EXPECT_TRUE(xray->InfraredIsOn);
    EXPECT_EQ(button().sprite(), xray->ClickTexture);
    EXPECT_TRUE(xray->CameraInternalOrgan->activeSelf());
    EXPECT_TRUE(view->object().getComponent<engine::InfraredEffect>()->on());
    auto* night = view->object().getComponent<engine::NightVisionEffect>();
    EXPECT_TRUE(night->on());
    EXPECT_EQ(night->preset(), engine::NightVisionPreset::Full);
    EXPECT_FLOAT_EQ(night->strength(), 1) << "no fade-in";
    for (SceneObject* animal : {&a, &b})
      for (SceneObject* organ : organs(*animal)) {
        EXPECT_EQ(organ->activeInHierarchy(), organ->tag() == c.tag) << organ->name();
        if (organ->activeInHierarchy()) {
          EXPECT_TRUE(organ->getComponent<engine::MeshRenderer>()->enabled());
        }
      }
    EXPECT_NE(skin(a).sharedMaterial(), before) << "the animal's own copy";
    EXPECT_EQ(skin(a).sharedMaterial()->shader()->name(), engine::shader_names::kTransparentDiffuse);
    EXPECT_LT(skin(a).sharedMaterial()->color().w, 1);
    EXPECT_EQ(before->shader(), beforeShader) << "the template's material is untouched";
    // Along the heart line the organ layer answers only on a heart level.
    engine::RayHit hit;
    const bool organHit = eng().service<engine::Physics>().raycast(
        view->transform().position(), view->transform().forward(), hit, 20, 1u << 13);
    EXPECT_EQ(organHit && hit.collider->object().tag() == "Heart", c.kind == Kind::Heart);

    xray->InfraredButton();
    EXPECT_FALSE(xray->InfraredIsOn);
    EXPECT_EQ(button().sprite(), xray->DefaultTexture);
    EXPECT_FALSE(xray->CameraInternalOrgan->activeSelf());
    EXPECT_FALSE(view->object().getComponent<engine::InfraredEffect>()->on());
    EXPECT_FALSE(night->on());
    for (SceneObject* organ : organs(a)) EXPECT_FALSE(organ->activeSelf());
    EXPECT_EQ(skin(a).sharedMaterial()->shader(), beforeShader);
    EXPECT_EQ(skin(a).sharedMaterial()->color(), beforeColor);
    EXPECT_FALSE(eng().service<engine::Physics>().raycast(view->transform().position(),
                                                          view->transform().forward(), hit, 20, 1u << 13));
    eng().destroy(a);
    eng().destroy(b);
    step();
    xray->Animals.clear();
  }
}

// The X-ray button comes with the scope on a level that offers the view, and the scope going down
// takes it away and switches the view off; a button showing neither picture does nothing.
TEST_F(InfraredTest, TheScopeBringsTheButtonAndLoweringItSwitchesTheViewOff) {
  deer();
  level(Kind::Heart);
  holder->Zoom();
  EXPECT_TRUE(xray->InfraredButtonObj->activeSelf());
  xray->InfraredButton();
  ASSERT_TRUE(xray->InfraredIsOn);
  step(120);
  EXPECT_LT(view->fieldOfView(), 30) << "zoomed";
  EXPECT_NEAR(xray->CameraInternalOrgan->getComponent<engine::Camera>()->fieldOfView(), view->fieldOfView(),
              0.05f)
      << "the organs zoom with the scope";
  holder->Zoom();
  EXPECT_FALSE(gun->Zooming);
  EXPECT_FALSE(xray->InfraredButtonObj->activeSelf());
  EXPECT_FALSE(xray->InfraredIsOn);

  button().setSprite(nullptr);
  xray->ButtonObjs[0]->setActive(false);
  xray->InfraredButton();
  EXPECT_FALSE(xray->InfraredIsOn);
  EXPECT_TRUE(xray->ButtonObjs[0]->activeSelf()) << "the fire copy shows in any case";

  xray->EnableInfraredInGame = false;
  holder->Zoom();
  EXPECT_FALSE(xray->InfraredButtonObj->activeSelf()) << "not offered in this level";
}

// The tutorial: zoom step 1 s after the start, X-ray step after the zoom, the text while aiming,
// the fire step once an organ comes under the crosshair (the animal freezes, the look stops), and
// everything gone after the shot, which counts as an organ shot.
TEST_F(InfraredTest, TheTutorialWalksThroughZoomXrayAndFire) {
  SceneObject& a = deer();
  level(Kind::Heart);
  xray->InfraredTutorial = true;
  xray->CheckItsTutorialOrNot();
  EXPECT_EQ(tutorialState(), "010");
  holder->Zoom();
  EXPECT_EQ(tutorialState(), "001");
  xray->InfraredButton();
  EXPECT_EQ(tutorialState(), "000");
  EXPECT_TRUE(xray->TutorialText[0]->activeSelf());
  readyToFire();
  step();
  EXPECT_TRUE(gun->InternalOrganAtTarget);
  EXPECT_EQ(gun->InternalOrganAnimal_AtTarget.get(), a.getComponent<rifle::AnimalInfraredHandling>());
  EXPECT_FALSE(xray->TutorialText[0]->activeSelf());
  EXPECT_EQ(tutorialState(), "100");
  EXPECT_FALSE(fps->enabled());
  EXPECT_FALSE(a.getComponent<engine::ClipPlayer>()->enabled()) << "the animal freezes";
  auto* heart = a.transform().find("Model/Body/Heart")->object().getComponent<engine::CapsuleCollider>();
  EXPECT_FLOAT_EQ(heart->radius(), 0.81f);

  holder->Shoot();
  EXPECT_TRUE(fps->enabled());
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(shown(xray->ButtonObjs, i));
    EXPECT_FALSE(shown(xray->PointingHandsObj, i));
  }
  EXPECT_TRUE(xray->InfraredShoot);
  EXPECT_TRUE(xray->OrganShoot);
}

// A tutorial short of a button copy is one content error at its step; the scope still goes up.
TEST_F(InfraredTest, ATutorialShortOfAButtonCopyIsReportedAndTheScopeStillGoesUp) {
  xray->InfraredTutorial = true;
  xray->ButtonObjs.pop_back();
  logs().clear();
  holder->Zoom();
  EXPECT_TRUE(gun->Zooming);
  EXPECT_EQ(logs().count(engine::log::Level::Error, "ButtonObjs"), 1);
}

// The tutorial starts by itself a second after the scene starts; a level without it shows nothing.
TEST_F(InfraredTest, TheTutorialsFirstStepComesOneSecondAfterTheStart) {
  rifle::infrared* first = xray;
  first->TutorialDeactivePointingHandAndButtons();
  for (bool tutorial : {true, false}) {
    SCOPED_TRACE(tutorial);
    auto& o = eng().createObject("XRay2");
    auto& second = o.addComponent<rifle::infrared>();
    second.ButtonObjs = first->ButtonObjs;
    second.PointingHandsObj = first->PointingHandsObj;
    second.InfraredTutorial = tutorial;
    xray = &second;
    EXPECT_EQ(rifle::infrared::Instance.get(), &second);
    step();
    stepSeconds(0.9f);
    EXPECT_EQ(tutorialState(), "000");
    stepSeconds(0.2f);
    EXPECT_EQ(tutorialState(), tutorial ? "010" : "000");
    xray->TutorialDeactivePointingHandAndButtons();
    eng().destroy(o);
    step();
  }
}

// Every shot writes its own flags: with the view on, whether an organ was under the crosshair;
// without it, none, whatever an earlier shot left. The struck animal loses the colliders the bullet
// must pass: its body for an organ shot, its organs otherwise.
TEST_F(InfraredTest, EachShotWritesItsOwnOrganFlags) {
  SceneObject& a = deer();
  auto* organView = a.getComponent<rifle::AnimalInfraredHandling>();
  a.getComponent<rifle::DamageManager>()->hp = 1000000;  // the shots leave it standing
  struct Shot {
    const char* name;
    Kind kind;
    bool viewOn, infraredShoot, organShoot;
  };
  const Shot shots[] = {{"view on, heart under the crosshair", Kind::Heart, true, true, true},
                        {"view on, no organ (brain level)", Kind::Brain, true, true, false},
                        {"view off", Kind::Heart, false, false, false},
                        {"view on again, heart", Kind::Heart, true, true, true}};
  holder->Zoom();
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.name);
    level(s.kind);
    if (xray->InfraredIsOn) xray->InfraredOFF();
    if (s.viewOn) xray->InfraredOn();
    readyToFire();
    step(2);
    // Each shot starts from a whole animal.
    for (const auto& c : organView->OriginalColliders) c->setEnabled(true);
    for (const auto& c : organView->InternalOrganColliders) c->setEnabled(true);
    step();
    const bool organUnder = gun->InternalOrganAtTarget;
    EXPECT_EQ(organUnder, s.organShoot);
    gun->Shoot();
    EXPECT_EQ(xray->InfraredShoot, s.infraredShoot);
    EXPECT_EQ(xray->OrganShoot, s.organShoot);
    if (s.viewOn) {
      EXPECT_EQ(organView->OriginalColliders[0]->enabled(), !s.organShoot);
      EXPECT_EQ(organView->InternalOrganColliders[0]->enabled(), s.organShoot);
    }
  }
}

// An animal with no organ of the level's kind is one content error naming it; the view still goes
// on, and switching again reports nothing new.
TEST_F(InfraredTest, AnAnimalWithoutTheAskedOrganIsOneContentError) {
  SceneObject& a = deer();
  a.setName("NoLungDeer");
  auto& organsList = a.getComponent<rifle::AnimalInfraredHandling>()->InternalOrgans;
  std::erase_if(organsList, [](const auto& o) { return o && o->compareTag("Lung"); });
  level(Kind::Lung);
  logs().clear();
  xray->InfraredButton();
  EXPECT_TRUE(xray->InfraredIsOn);
  EXPECT_TRUE(xray->CameraInternalOrgan->activeSelf());
  EXPECT_EQ(logs().count(engine::log::Level::Error, "NoLungDeer"), 1);
  xray->InfraredButton();
  xray->InfraredButton();
  EXPECT_EQ(logs().count(engine::log::Level::Error, "NoLungDeer"), 1);
}

// The level table offers the view on its organ levels, with the organ kind, the tutorial (Herbi 2)
// or the hand pointing at the X-ray button (Herbi 10); other levels leave it as the scene set it.
TEST_F(InfraredTest, TheLevelTableSetsUpTheOrganLevels) {
  struct Case {
    int mode, n;
    bool offered, heart, lung, brain, tutorial;
    const char* copies;  // fire, zoom, X-ray copies shown after the set-up
    bool xrayHand;
  };
  const Case cases[] = {{0, 2, true, true, false, false, true, "010", false},
                        {0, 10, true, false, true, false, false, "000", true},
                        {1, 2, true, false, true, false, false, "000", false},
                        {1, 5, true, false, false, true, false, "000", false},
                        {0, 1, false, false, false, false, false, "100", false}};
  auto& prefs = eng().service<engine::Storage>().prefs();
  prefs.setInt("Sniper", 0);  // no rifle to place: the table goes straight to the objective
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.n);
    level(Kind::Heart);
    xray->Heart = false;
    xray->EnableInfraredInGame = xray->InfraredTutorial = false;
    xray->TutorialDeactivePointingHandAndButtons();
    xray->ButtonObjs[0]->setActive(true);
    prefs.setInt("animalLevel", c.mode);
    prefs.setInt(c.mode == 0 ? "StartHerbilevel" : "StartCarnilevel", c.n);
    auto& table = eng().createObject("LevelManager").addComponent<level::LevelManager>();
    EXPECT_EQ(table.Infrared_Level, c.offered);
    EXPECT_EQ(xray->EnableInfraredInGame, c.offered);
    EXPECT_EQ(xray->Heart, c.heart);
    EXPECT_EQ(xray->Lung, c.lung);
    EXPECT_EQ(xray->Brain, c.brain);
    EXPECT_EQ(xray->InfraredTutorial, c.tutorial);
    std::string copies;
    for (int i = 0; i < 3; ++i) copies += shown(xray->ButtonObjs, i) ? '1' : '0';
    EXPECT_EQ(copies, c.copies);
    EXPECT_EQ(shown(xray->PointingHandsObj, 2), c.xrayHand);
    eng().destroy(table.object());
    step();
  }
}

// The scene kit: the view starts not offered, its button presses the view on and off, the
// tutorial copies act as the real controls, and the organ camera draws only the organ layer
// over the view.
TEST_F(InfraredTest, TheSceneKitWiresTheButtonTheCopiesAndTheOrganCamera) {
  rifle::infrared& kit = content::addXrayView(eng(), view->object());
  step();
  EXPECT_EQ(rifle::infrared::Instance.get(), &kit);
  EXPECT_FALSE(kit.EnableInfraredInGame);
  ASSERT_EQ(kit.ButtonObjs.size(), 3u);
  ASSERT_EQ(kit.PointingHandsObj.size(), 3u);
  ASSERT_EQ(kit.TutorialText.size(), 1u);
  auto* organCamera = kit.CameraInternalOrgan->getComponent<engine::Camera>();
  EXPECT_EQ(organCamera->cullingMask(), 1u << content::kOrganLayer);
  EXPECT_EQ(organCamera->clearMode(), engine::ClearMode::DepthOnly);
  EXPECT_GT(organCamera->depth(), view->depth());
  EXPECT_FALSE(kit.CameraInternalOrgan->activeSelf());

  kit.EnableInfraredInGame = true;
  kit.ButtonObjs[1]->setActive(true);
  ASSERT_TRUE(kit.ButtonObjs[1]->getComponent<engine::Button>()->click());
  EXPECT_TRUE(gun->Zooming) << "the zoom copy zooms";
  ASSERT_TRUE(kit.InfraredButtonObj->activeSelf()) << "the scope brings the button";
  kit.InfraredButtonObj->getComponent<engine::Button>()->click();
  EXPECT_TRUE(kit.InfraredIsOn);
  EXPECT_TRUE(kit.CameraInternalOrgan->activeSelf());
  kit.InfraredButtonObj->getComponent<engine::Button>()->click();
  EXPECT_FALSE(kit.InfraredIsOn);
}

// The organ-shot rule on a one-animal organ level with the hunt controller watching: a normal
// kill counts and fails the hunt (never completes it); a bullet-camera kill counts and completes
// when the crosshair rested on the organ, and is refused and fails when it did not; a bullet-camera
// kill without the view counts.
struct RuleCase {
  const char* name;
  bool bulletCamera;
  Kind kind;
  bool viewOn;
  int deersAfter;
  bool organLog, fails;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class OrganRuleTest : public InfraredTest, public testing::WithParamInterface<RuleCase> {
 protected:
  void SetUp() override {
    InfraredTest::SetUp();
    eng().createObject("GUI_Manager").addComponent<level::GameManagerScript>();
    table = &eng().createObject("LevelManager").addComponent<level::LevelManager>();
    step();
    table->Infrared_Level = true;
    level::LevelManager::deers = level::LevelManager::totalDeers = 1;
    level::LevelManager::levelsActivated = true;
  }
  level::LevelManager* table = nullptr;
};

TEST_P(OrganRuleTest, OnlyAnOrganShotThroughTheBulletCameraCompletesTheLevel) {
  const RuleCase& k = GetParam();
  deer();
  level(k.kind);
  holder->Zoom();
  if (k.viewOn) xray->InfraredButton();
  readyToFire();
  step(2);
  // The kill-count rule gives the last animal's zoomed shot to the bullet camera; with a larger
  // total the same shot is a normal one.
  if (!k.bulletCamera) level::LevelManager::totalDeers = 5;
  const int failures = level::GameManagerScript::adGameOverCount();
  const int completions = level::GameManagerScript::adLevelCompleteCount();
  holder->Shoot();
  EXPECT_EQ(gun->ActionSlowMotion, k.bulletCamera);
  stepUntil([&] { return level::LevelManager::deers != 1 || logs().contains("HIT BODY"); }, 30);
  stepSeconds(0.5f);
  EXPECT_EQ(level::LevelManager::deers, k.deersAfter);
  EXPECT_EQ(logs().contains("ORGAN SHOOT"), k.organLog);
  stepSeconds(8);
  EXPECT_EQ(level::GameManagerScript::adGameOverCount(), failures + (k.fails ? 1 : 0));
  EXPECT_EQ(level::GameManagerScript::adLevelCompleteCount(), completions + (k.fails ? 0 : 1));
}

INSTANTIATE_TEST_SUITE_P(
    Shots, OrganRuleTest,
    testing::Values(RuleCase{"NormalShotAtTheHeart", false, Kind::Heart, true, 0, false, true},
                    RuleCase{"BulletCameraHeartUnderTheCrosshair", true, Kind::Heart, true, 0, true, false},
                    RuleCase{"BulletCameraNoOrganUnderTheCrosshair", true, Kind::Brain, true, 1, false, true},
                    RuleCase{"BulletCameraWithoutTheView", true, Kind::Heart, false, 0, false, false}),
    [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

}  // namespace
