// The opening cutscene of the first-generation hunt: cutscenes in rotation through the stored
// "CutsceneNumber", each level's look and switched-off object lists, the skip button after 4 s, the
// hand-over to the level and hunt controllers, the intro objects per target type and the shared
// cutscene camera index.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture.h"
#include "level/CutSceneManager.h"
#include "level/CutsceneCameraHandling.h"
#include "level/DeactiveObjAccordingToLevel.h"
#include "level_fixture.h"

namespace {

using engine::SceneObject;
using level::CutSceneManager;
using level::DeactiveObjAccordingToLevel;
using A = level::LevelManager::Animaltype;

// Writes the order in which the controller objects come alive.
std::vector<std::string>* creations = nullptr;
// Adds its object's name to the list that creations points to. The rig puts one on each controller
// object while that object is inactive, so the name is recorded when the object is switched on,
// and the order of names is the order of the hand-over.
class CreationRecorder : public engine::Component {
 public:
  void onCreate() override {
    // The pointer is null outside a running CutsceneTest, and then nothing is recorded.
    if (creations) creations->push_back(object().name());
  }
};

// The cutscene root with `cutscenes` cutscenes, `lists` object lists of one object each, the two
// looks, a skip button and two controller objects; switched on last, as a scene starts.
struct CutsceneRig {
  DeactiveObjAccordingToLevel* cut = nullptr;
  SceneObject* root = nullptr;
  SceneObject *levelManager = nullptr, *gameManager = nullptr, *skip = nullptr;
  // Plain pointers to objects that belong to the engine. They are of no use once it is replaced,
  // so tests that restart it also assign a new rig.
  std::vector<SceneObject*> cutscenes, listObjects;
  std::shared_ptr<engine::Material> ground, water, skyGreen, skyDirt;
  std::shared_ptr<engine::Texture> groundGreen, groundDirt, waterGreen, waterDirt, groundStart, waterStart;

  // Wires everything while the root is inactive and switches it on at the end. It appends to the
  // vectors, so each call needs an empty rig. The default of 17 lists covers entries 0 to 16, as
  // far as Carni 10 reaches.
  void build(engine::Engine& e, int cutsceneCount = 3, int lists = 17) {
    root = &e.createObject("Cutscene");
    // Keeps the component from starting before its fields are filled in below.
    root->setActive(false);
    cut = &root->addComponent<DeactiveObjAccordingToLevel>();
    for (int i = 0; i < cutsceneCount; ++i) {
      auto& c = e.createObject("Cutscene " + std::to_string(i), &root->transform());
      c.setActive(false);
      cutscenes.push_back(&c);
      cut->Cutscenes.emplace_back(&c);
    }
    for (int i = 0; i < lists; ++i) {
      // One object to a list, so object i being off means that list i was applied.
      auto& o = e.createObject("Listed " + std::to_string(i));
      listObjects.push_back(&o);
      cut->deactiveObjsAccordingToLevel.push_back({{engine::Ref<SceneObject>(&o)}});
    }
    auto texture = [](const char* name) { return std::make_shared<engine::Texture>(name, 2, 2); };
    groundGreen = texture("GroundGreen"), groundDirt = texture("GroundDirt");
    waterGreen = texture("Water"), waterDirt = texture("WaterClear");
    // These two differ from the green and dirt textures, so a look that was left alone can be told
    // from one that was set.
    groundStart = texture("GroundStart"), waterStart = texture("WaterStart");
    ground = std::make_shared<engine::Material>("Ground"),
    water = std::make_shared<engine::Material>("Water");
    ground->setMainTexture(groundStart), water->setMainTexture(waterStart);
    skyGreen = std::make_shared<engine::Material>("SkyGreen"),
    skyDirt = std::make_shared<engine::Material>("SkyDirt");
    cut->Ground = ground, cut->Water = water;
    cut->GroundGreenTexture = groundGreen, cut->GroundDurtTexture = groundDirt;
    cut->WaterTextrue = waterGreen, cut->WaterTransparentTexture = waterDirt;
    cut->Skybox_Green = skyGreen, cut->Skybox_Dirt = skyDirt;
    levelManager = &e.createObject("LevelManagerObj");
    gameManager = &e.createObject("GameManagerObj");
    for (SceneObject* c : {levelManager, gameManager}) {
      // Must come before the recorder is added, or the name would be recorded during the build.
      c->setActive(false);
      c->addComponent<CreationRecorder>();
    }
    skip = &e.createObject("Skip");
    skip->setActive(false);
    cut->LevelManagerObj = levelManager, cut->GameManagerObj = gameManager, cut->SkipButton = skip;
    // Starts the cutscene logic; a cutscene is already chosen when build returns, without a frame
    // having run.
    root->setActive(true);
  }
  // The first active cutscene sets the index and a second one turns it into -2, which stays. With
  // 0 and 1 both active the result goes from 0 to -2, so an overlap cannot pass for a valid index.
  int shownCutscene() const {
    int shown = -1;
    for (std::size_t i = 0; i < cutscenes.size(); ++i)
      if (cutscenes[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
    return shown;  // -1 none, -2 more than one
  }
  // Returns a set, so the expected entries can be written in any order, such as {9, 6}.
  std::set<int> switchedOffLists() const {
    std::set<int> off;
    for (std::size_t i = 0; i < listObjects.size(); ++i)
      if (!listObjects[i]->activeSelf()) off.insert(static_cast<int>(i));
    return off;
  }
};

class CutsceneTest : public leveltest::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    creations = &created;
  }
  void TearDown() override {
    // Cleared before the base class tears down, so no recorder can write to the list after this
    // point.
    creations = nullptr;
    LevelTest::TearDown();
  }
  // The fallback of -99 lies outside every value the tests store, so a missing entry stands out.
  int storedCutscene() { return prefs().getInt("CutsceneNumber", -99); }

  std::vector<std::string> created;
  CutsceneRig rig;
};

// With three cutscenes the stored number is the next one to show: hunt 0 shows 0 and stores 1,
// hunt 2 shows 2 and wraps to 0, and hunt 3 shows 0 again. The component's cutsceneIndex matches
// the stored number, not the cutscene on screen.
TEST_F(CutsceneTest, SuccessiveHuntsRotateThroughTheCutscenes) {
  const int shows[] = {0, 1, 2, 0}, stores[] = {1, 2, 0, 1};
  for (int hunt = 0; hunt < 4; ++hunt) {
    SCOPED_TRACE(hunt);
    if (hunt > 0) restartEngine();  // the next hunt, same stored preferences
    rig = CutsceneRig{};
    rig.build(eng());
    EXPECT_EQ(rig.shownCutscene(), shows[hunt]);
    EXPECT_EQ(storedCutscene(), stores[hunt]);
    EXPECT_EQ(rig.cut->cutsceneIndex(), stores[hunt]);
  }
}

TEST_F(CutsceneTest, StoredNumberPastAShortenedListStartsAgainAtZero) {
  // Valid numbers are 0 to 2. The values are the first one past the end, one far past it and one
  // below zero; each must show cutscene 0 and store 1.
  for (int stored : {3, 7, -1}) {
    SCOPED_TRACE(stored);
    fresh();
    rig = CutsceneRig{};
    // Stored after fresh() and before build(), because the number is read when the root is
    // switched on.
    prefs().setInt("CutsceneNumber", stored);
    rig.build(eng());
    EXPECT_EQ(rig.shownCutscene(), 0);
    EXPECT_EQ(storedCutscene(), 1);
  }
}

// With nothing to play, the hand-over happens inside build: both controllers are on and the root
// is off before any frame runs.
TEST_F(CutsceneTest, EmptyCutsceneListWarnsOnceAndTheHuntStarts) {
  rig.build(eng(), 0);
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "no cutscenes"), 1);
  EXPECT_TRUE(rig.levelManager->activeSelf());
  EXPECT_TRUE(rig.gameManager->activeSelf());
  EXPECT_FALSE(rig.root->activeSelf());
  EXPECT_EQ(created, (std::vector<std::string>{"LevelManagerObj", "GameManagerObj"}));
  // Runs past the 4-second mark to show that no skip button comes up after the hand-over.
  stepSeconds(5);
  EXPECT_FALSE(rig.skip->activeSelf());  // nothing left to skip
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "no cutscenes"), 1);
}

// Herbi levels use entries 0 to 9, Carni levels 7 to 16; the tenth levels clear one more entry.
TEST_F(CutsceneTest, EachLevelTakesItsLookAndSwitchesOffItsLists) {
  // Kept means that the level leaves ground, water and skybox as they were.
  enum Look { Kept, Green, Dirt };
  struct Case {
    int mode, level;
    Look look;
    std::set<int> off;
  };
  // Herbi level n clears entry n - 1 and Carni level n clears n + 6, so Carni 5 clears 11. Carni 3
  // clears entry 6 besides its own 9, as the tenth levels clear a second one. Herbi 0 is handled
  // like level 1, while an unknown mode or Carni 11 changes nothing.
  const Case cases[] = {
      {0, 1, Green, {0}}, {0, 2, Dirt, {1}},     {0, 7, Green, {6}},      {1, 2, Dirt, {8}},
      {0, 9, Kept, {8}},  {0, 10, Kept, {9, 6}}, {1, 10, Kept, {16, 13}}, {0, 8, Kept, {7}},
      {1, 8, Kept, {14}}, {1, 9, Kept, {15}},    {1, 5, Dirt, {11}},      {1, 3, Green, {9, 6}},
      {0, 0, Green, {0}}, {2, 4, Kept, {}},      {1, 11, Kept, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " level " + std::to_string(c.level));
    fresh();
    rig = CutsceneRig{};
    storeLevel(c.mode, c.level);
    auto& sky = eng().service<engine::RenderSettings>();
    // Starts from no skybox, so null afterwards means that the level did not set one.
    sky.setSkybox(nullptr);
    rig.build(eng());
    EXPECT_EQ(rig.switchedOffLists(), c.off);
    const bool green = c.look == Green, kept = c.look == Kept;
    EXPECT_EQ(rig.ground->mainTexture(), kept ? rig.groundStart : green ? rig.groundGreen : rig.groundDirt);
    EXPECT_EQ(rig.water->mainTexture(), kept ? rig.waterStart : green ? rig.waterGreen : rig.waterDirt);
    EXPECT_EQ(sky.skybox(), kept ? nullptr : green ? rig.skyGreen : rig.skyDirt);
    // The look must not affect the rotation: in a new engine the first cutscene is shown for each
    // level.
    EXPECT_EQ(rig.shownCutscene(), 0);
  }
}

TEST_F(CutsceneTest, ListsShorterThanTheLevelNeedsAreAContentErrorAndTheSkipStillComes) {
  storeLevel(1, 10);  // needs entries 16 and 13
  // Sixteen lists end at index 15, one short of the entry 16 that Carni 10 needs. The error must
  // not stop the rest of the start, so the skip button still has to appear after 4 s.
  rig.build(eng(), 3, 16);
  EXPECT_TRUE(logged("index 16 is outside deactiveObjsAccordingToLevel of length 16"));
  stepSeconds(4.1f);
  EXPECT_TRUE(rig.skip->activeSelf());
}

// The button is checked at 3.9 s and 4.1 s. Until it is pressed no controller may come alive,
// which is why the list of creations must still be empty.
TEST_F(CutsceneTest, SkipButtonShowsAfterFourGameSecondsAndHandsOver) {
  rig.build(eng());
  stepSeconds(3.9f);
  EXPECT_FALSE(rig.skip->activeSelf());
  stepSeconds(0.2f);
  EXPECT_TRUE(rig.skip->activeSelf());
  EXPECT_TRUE(created.empty());

  // The button's press: level controller first, then the hunt controller, then the cutscene goes.
  rig.root->sendMessage("SkipCutscene");
  EXPECT_EQ(created, (std::vector<std::string>{"LevelManagerObj", "GameManagerObj"}));
  EXPECT_FALSE(rig.root->activeSelf());
  EXPECT_TRUE(rig.levelManager->activeSelf());
  EXPECT_TRUE(rig.gameManager->activeSelf());
}

// The cutscene ends at 2 s and the test runs on to 5 s, past the time when the button would have
// shown. The list still holds each controller once, so the hand-over was not repeated.
TEST_F(CutsceneTest, CutscenesOwnEndBeforeFourSecondsLeavesTheSkipButtonHidden) {
  rig.build(eng());
  stepSeconds(2);
  rig.cut->SkipCutscene();
  stepSeconds(3);
  EXPECT_FALSE(rig.skip->activeSelf());
  EXPECT_EQ(created, (std::vector<std::string>{"LevelManagerObj", "GameManagerObj"}));
}

TEST_F(CutsceneTest, SkipButtonFollowsGameTime) {
  rig.build(eng());
  eng().time().setScale(0.5f);
  // At half speed 7.9 s give 3.95 game seconds, and the further 0.2 s bring it to 4.05, just past
  // the limit.
  stepSeconds(7.9f);  // 3.95 game seconds
  EXPECT_FALSE(rig.skip->activeSelf());
  stepSeconds(0.2f);
  EXPECT_TRUE(rig.skip->activeSelf());
}

TEST_F(CutsceneTest, IntroObjectsFollowTheTargetType) {
  auto& holder = eng().createObject("CutSceneManager");
  auto& intros = holder.addComponent<CutSceneManager>();
  // Holds the address of the field, so one table serves both to assign the objects and to read
  // them back later.
  struct Intro {
    const char* name;
    engine::Ref<SceneObject>* field;
  };
  const Intro all[] = {{"Gazelle", &intros.Gazelle},
                       {"Lion", &intros.Lion},
                       {"Goat", &intros.Goat},
                       {"Bear", &intros.Bear},
                       {"Crocodile", &intros.Crocodile},
                       {"Buffalo", &intros.Buffalo},
                       {"Rhino", &intros.Rhino},
                       {"Fox", &intros.Fox},
                       {"Leopard", &intros.Leopard},
                       {"LionSnow", &intros.LionSnow},
                       {"GazelleSnow", &intros.GazelleSnow}};
  for (const Intro& i : all) {
    auto& o = eng().createObject(i.name);
    o.setActive(false);
    *i.field = &o;
  }
  // Collects the names of all active intros, so a comparison also catches one that should have
  // been off.
  auto shown = [&] {
    std::set<std::string> on;
    for (const Intro& i : all)
      if ((*i.field)->activeSelf()) on.insert(i.name);
    return on;
  };
  struct Case {
    A type;
    const char* intro;
  };
  const Case cases[] = {
      {A::Deer, "Gazelle"},        {A::Lion, "Lion"},         {A::Goat, "Goat"},           {A::Bear, "Bear"},
      {A::Crocodile, "Crocodile"}, {A::Bufallo, "Buffalo"},   {A::Rhino, "Rhino"},         {A::Fox, "Fox"},
      {A::Leopard, "Leopard"},     {A::LionSnow, "LionSnow"}, {A::DeerSnow, "GazelleSnow"}};
  // Switching an intro on must leave it the only one showing, and switching it off must leave
  // none.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.intro);
    intros.Set_Active(c.type, true);
    EXPECT_EQ(shown(), std::set<std::string>{c.intro});
    intros.Set_Active(c.type, false);
    EXPECT_TRUE(shown().empty());
  }
  // The snow fox has no intro: whatever the status, the first five are cleared and nothing shows.
  for (const Intro& i : all) (*i.field)->setActive(true);
  intros.Set_Active(A::FoxSnow, true);
  EXPECT_EQ(shown(),
            (std::set<std::string>{"Buffalo", "Rhino", "Fox", "Leopard", "LionSnow", "GazelleSnow"}));
  // There is no check after the call; it only has to return. The shown helper reads through every
  // field, so it must not be used once this one is empty.
  intros.Leopard = {};  // a missing intro object is skipped
  intros.Set_Active(A::Leopard, true);
}

TEST_F(CutsceneTest, LevelTableShowsTheTargetsIntroAndTheBriefingHidesIt) {
  auto& holder = eng().createObject("CutSceneManager");
  auto& intros = holder.addComponent<CutSceneManager>();
  auto& buffalo = eng().createObject("Buffalo");
  buffalo.setActive(false);
  intros.Buffalo = &buffalo;
  storeLevel(0, 1);  // Herbi 1 hunts buffalo
  // The callback hands the intros to the level manager during the build, in time for the level's
  // setup to show the buffalo before the first frame.
  scene.build(eng(), [&](level::LevelManager& m) { m.cutscene = &intros; });
  EXPECT_TRUE(buffalo.activeSelf());
  step();
  // Dismissing the briefing does two things at once: it hides the intro and makes the level live.
  scene.typer->DeActive();
  EXPECT_FALSE(buffalo.activeSelf());
  EXPECT_TRUE(level::LevelManager::levelsActivated);
}

// Writing 3 through one class and reading it through the other shows that both names refer to the
// same counter. Starting a CutsceneCameraHandling then sets it back to 0, so an index from an
// earlier scene is not carried over.
TEST_F(CutsceneTest, CameraIndexIsSharedWithTheSwitchPointsAndResetWhenTheSceneStarts) {
  level::CutsceneCameraHandling::Counter = 3;
  EXPECT_EQ(rifle::ActivateDifferentCameraOrDifferentProperties::Counter, 3);
  eng().createObject("Cameras").addComponent<level::CutsceneCameraHandling>();
  step();
  EXPECT_EQ(rifle::ActivateDifferentCameraOrDifferentProperties::Counter, 0);
}

}  // namespace
