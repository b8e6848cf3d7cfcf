// The player profile through the real start-up scene: first start, load, the save moments, and
// the reward choices.
#include <gtest/gtest.h>

#include "content/content.h"
#include "data/MainManager.h"
#include "data/SO_MainManager.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/content_error.h"
#include "engine/device/device.h"
#include "engine/storage/storage.h"
#include "engine/ui/canvas.h"
#include "support/engine_test.h"

namespace {

using VelmorScripts::MainManager;
using VelmorScripts::SO_MainManager;

// Registers the real content but loads no scene, so a test can first fill the preferences, the
// save store or the profile and then call startGame to see what the manager makes of them. The
// profile exists as soon as the content is registered, which is why some tests use it without
// starting the game.
class ProfileTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    content::registerContent(eng());
  }
  engine::PreferenceStore& prefs() { return eng().service<engine::Storage>().prefs(); }
  engine::SaveStore& saves() { return eng().service<engine::Storage>().saves(); }
  SO_MainManager& profile() { return *SO_MainManager::Instance(); }
  // Loads the start-up scene and runs its first frame (the manager's start).
  void startGame() {
    // A failed ASSERT leaves only this helper; the calling test goes on with its own checks.
    ASSERT_TRUE(eng().loadScene(content::kStartupScene));
    step();
  }
  float mixer(const char* parameter) {
    // 1234 is no level a test expects, so a getFloat that leaves db untouched also fails the
    // caller's comparison.
    float db = 1234;
    EXPECT_TRUE(profile().MainAudioMixer->getFloat(parameter, db));
    return db;
  }
};

TEST_F(ProfileTest, FirstStartResetsEverythingThenLoadsZeros) {
  // No FirstGameRun preference is set, which makes this a first start. Were the load to run before
  // the reset, the 300 coins, the R2Owned flag and the -30 dB below would turn up in the profile.
  saves().saveInt("SomeoneElsesEntry", 5);
  saves().saveInt("MoneyInBank", 300);
  saves().saveBool("R2Owned", true);
  saves().saveFloat("MusicVolume", -30);
  profile().SOs.Music->Value = -55;  // a designer value that the reset must replace
  profile().MoneyInBank = 999;

  startGame();

  // The start leaves the marker behind, so the next start counts as a returning player and erases
  // nothing.
  EXPECT_EQ(prefs().getInt("FirstGameRun", 0), 1);
  EXPECT_FALSE(saves().exists("SomeoneElsesEntry"));
  EXPECT_FALSE(saves().exists("R2Owned"));
  EXPECT_EQ(profile().MoneyInBank, 0);
  EXPECT_EQ(profile().PlayerId, 0);
  EXPECT_EQ(profile().LevelId, 0);
  EXPECT_EQ(profile().LevelsCompleted, 0);
  // The load after the reset finds no saved value, so the music volume is its start value (0 dB).
  EXPECT_FLOAT_EQ(profile().SOs.Music->Value, profile().SOs.Music->getStartValue());
  EXPECT_FLOAT_EQ(mixer("MusicVolume"), profile().SOs.Music->Value);
  EXPECT_FLOAT_EQ(mixer("SfxVolume"), profile().SOs.Sfx->Value);
  auto& weapons = *profile().SOs.Weapons;
  // The first weapon is owned with nothing stored. The loop covers the others, among them index 1,
  // whose R2Owned entry was true before the reset.
  EXPECT_TRUE(weapons.SoWeapons[0]->Owned);
  for (std::size_t i = 1; i < weapons.SoWeapons.size(); ++i) EXPECT_FALSE(weapons.SoWeapons[i]->Owned) << i;
  EXPECT_EQ(eng().service<engine::Device>().sleepTimeout(), engine::SleepTimeout::Never);
  // The reset writes nothing: the zeros reach storage only at the next save.
  EXPECT_FALSE(prefs().has("Coins"));
}

// Four numbers live in both stores under different keys: Coins is MoneyInBank, Sniper is PlayerId,
// StartDeerlevel is LevelId and DeerLevelCompleted is LevelsCompleted. On load the preference
// decides, so 700 beats 200 and 2 beats 5.
TEST_F(ProfileTest, StoredPreferencesWinOverTheSaveStore) {
  // Without the marker the start would erase the save store before reading it.
  prefs().setInt("FirstGameRun", 1);
  prefs().setInt("Coins", 700);
  prefs().setInt("Sniper", 2);
  prefs().setInt("StartDeerlevel", 4);
  saves().saveInt("MoneyInBank", 200);
  saves().saveInt("PlayerId", 5);
  saves().saveInt("LevelsCompleted", 9);  // no stored preference: reads as 0
  // The volume and the ownership flags come from the save store alone, so these two values must
  // arrive unchanged.
  saves().saveFloat("MusicVolume", -20);
  saves().saveBool("R3Owned", true);

  startGame();

  EXPECT_EQ(profile().MoneyInBank, 700);
  EXPECT_EQ(profile().PlayerId, 2);
  EXPECT_EQ(profile().LevelId, 4);
  EXPECT_EQ(profile().LevelsCompleted, 0);
  EXPECT_FLOAT_EQ(profile().SOs.Music->Value, -20);
  EXPECT_FLOAT_EQ(mixer("MusicVolume"), -20);
  // The keys count from 1 and the list from 0, so R3Owned belongs to index 2.
  EXPECT_TRUE(profile().SOs.Weapons->SoWeapons[2]->Owned);
  EXPECT_TRUE(saves().exists("MoneyInBank"));  // not a first start: nothing erased
}

TEST_F(ProfileTest, AStoredValueOfTheWrongTypeReadsAsZeroWithOneWarning) {
  prefs().setInt("FirstGameRun", 1);
  // The entry holds text where a whole number is read. The start must carry on with 0 and log a
  // warning, not an error.
  saves().saveString("PrimaryWeaponId", "first");
  startGame();
  EXPECT_EQ(profile().SOs.Weapons->PrimaryWeaponId(), 0);
  EXPECT_EQ(logs().count(engine::log::Level::Warning), 1);
  EXPECT_EQ(logs().count(engine::log::Level::Error), 0);
}

// A first-start marker in any form means a returning player: nothing is erased.
TEST_F(ProfileTest, AFirstStartMarkerOfAnyTypeKeepsTheSaveStore) {
  // One way of storing the marker, and how many warnings reading it should log.
  struct Mark {
    void (*set)(engine::PreferenceStore&);
    int warnings;
  };
  // Text and a decimal cannot be read as a whole number and cost one warning each. The integer 0
  // reads fine and still counts as a marker: what matters is that the key is there, not its value.
  for (Mark mark : {Mark{[](engine::PreferenceStore& p) { p.setString("FirstGameRun", "yes"); }, 1},
                    Mark{[](engine::PreferenceStore& p) { p.setFloat("FirstGameRun", 1.0f); }, 1},
                    Mark{[](engine::PreferenceStore& p) { p.setInt("FirstGameRun", 0); }, 0}}) {
    // Stored data outlives restartEngine, as the second-run test relies on, so both stores are
    // emptied before each round.
    restartEngine();
    content::registerContent(eng());
    prefs().removeAll();
    saves().eraseAll();
    mark.set(prefs());
    saves().saveInt("MoneyInBank", 300);
    saves().saveBool("R2Owned", true);
    // Only messages from the start itself should be counted.
    logs().clear();
    startGame();
    EXPECT_TRUE(saves().exists("MoneyInBank"));
    EXPECT_TRUE(profile().SOs.Weapons->SoWeapons[1]->Owned);
    EXPECT_EQ(logs().count(engine::log::Level::Warning, "FirstGameRun"), mark.warnings);
    EXPECT_EQ(logs().count(engine::log::Level::Error), 0);
  }
}

// A shared preference that is stored but unreadable keeps the save store's copy, and the next save
// writes that good value back, never 0.
TEST_F(ProfileTest, AnUnreadablePreferenceKeepsTheSavedCopyThroughASave) {
  // One way to make the Coins preference unreadable as a whole number.
  struct Case {
    const char* label;
    void (*spoil)(engine::PreferenceStore&);
  };
  const Case cases[] = {
      {"text", [](engine::PreferenceStore& p) { p.setString("Coins", "lots"); }},
      {"decimal", [](engine::PreferenceStore& p) { p.setFloat("Coins", 12.5f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    restartEngine();
    content::registerContent(eng());
    prefs().removeAll();
    prefs().setInt("FirstGameRun", 1);
    c.spoil(prefs());
    prefs().setInt("Sniper", 2);
    saves().saveInt("MoneyInBank", 700);
    saves().saveInt("PlayerId", 5);
    logs().clear();
    startGame();
    // An absent preference reads as 0, but an unreadable one falls back to the saved 700. The
    // decimal 12.5 is not cut down to 12 either.
    EXPECT_EQ(profile().MoneyInBank, 700);
    EXPECT_EQ(profile().PlayerId, 2);  // a readable preference still wins
    EXPECT_EQ(logs().count(engine::log::Level::Warning, "\"Coins\""), 1);
    // Pausing saves. Both stores must then hold 700, which also turns the spoiled preference into
    // a readable one.
    eng().pause(true);
    EXPECT_EQ(saves().loadInt("MoneyInBank"), 700);
    EXPECT_EQ(prefs().getInt("Coins"), 700);
  }
}

// An engine event and whether the profile must be saved when it happens.
struct Moment {
  const char* name;
  void (*raise)(engine::Engine&);
  bool saves;
};

class ProfileMomentTest : public ProfileTest, public ::testing::WithParamInterface<Moment> {};

TEST_P(ProfileMomentTest, SavesOnlyWhenLosingFocusPausingOrQuitting) {
  // The game starts before the values are set, because the reset of a first start would wipe them.
  startGame();
  profile().MoneyInBank = 1234;
  profile().PlayerId = 3;
  profile().LevelId = 6;
  profile().LevelsCompleted = 7;
  profile().SOs.Sfx->Value = -12;
  profile().SOs.Weapons->SoWeapons[1]->Owned = true;

  GetParam().raise(eng());

  // A first start stores neither key, so their absence shows that the event saved nothing.
  if (!GetParam().saves) {
    EXPECT_FALSE(prefs().has("Coins"));
    EXPECT_FALSE(saves().exists("MoneyInBank"));
    return;
  }
  // The four shared numbers go to both stores, each under its own pair of keys.
  EXPECT_EQ(prefs().getInt("Coins"), 1234);
  EXPECT_EQ(prefs().getInt("Sniper"), 3);
  EXPECT_EQ(prefs().getInt("StartDeerlevel"), 6);
  EXPECT_EQ(prefs().getInt("DeerLevelCompleted"), 7);
  EXPECT_EQ(saves().loadInt("MoneyInBank"), 1234);
  EXPECT_EQ(saves().loadInt("PlayerId"), 3);
  EXPECT_EQ(saves().loadInt("LevelId"), 6);
  EXPECT_EQ(saves().loadInt("LevelsCompleted"), 7);
  EXPECT_FLOAT_EQ(saves().loadFloat("SfxVolume"), -12);
  EXPECT_TRUE(saves().loadBool("R2Owned"));
  // The test only assigned Value on the asset; by now the mixer has the new level too.
  EXPECT_FLOAT_EQ(mixer("SfxVolume"), -12);
}

// Each losing event is paired with its opposite, which must not save. The names become part of the
// test names, so they have to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Moments, ProfileMomentTest,
    ::testing::Values(Moment{"FocusLost", [](engine::Engine& e) { e.focus(false); }, true},
                      Moment{"FocusGained", [](engine::Engine& e) { e.focus(true); }, false},
                      Moment{"Paused", [](engine::Engine& e) { e.pause(true); }, true},
                      Moment{"Resumed", [](engine::Engine& e) { e.pause(false); }, false},
                      Moment{"Quit", [](engine::Engine& e) { e.quit(); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileTest, ASecondRunLoadsWhatTheFirstSaved) {
  startGame();
  profile().MoneyInBank = 450;
  profile().SOs.Weapons->SoWeapons[4]->Owned = true;
  // With an argument this sets the primary weapon; without one, as below, it reads it.
  profile().SOs.Weapons->PrimaryWeaponId(4);
  eng().pause(true);

  // The new engine knows no content until it is registered again. Only what the pause stored
  // carries over, and the marker from the first run keeps this start from resetting it.
  restartEngine();
  content::registerContent(eng());
  startGame();

  EXPECT_EQ(profile().MoneyInBank, 450);
  EXPECT_TRUE(profile().SOs.Weapons->SoWeapons[4]->Owned);
  EXPECT_EQ(profile().SOs.Weapons->PrimaryWeaponId(), 4);
}

TEST_F(ProfileTest, RewardsComeFromTheLevelOrTheDefaults) {
  SO_MainManager& p = profile();
  p.LevelId = 3;
  // LevelId is a plain index into SoLevels, so both level rewards must come from entry 3 and its
  // animal.
  const auto& level = *p.SOs.Levels->SoLevels[3];
  p.UseDefaultLevelPassReward = false;
  p.UseDefaultSingleAnimalHuntReward = false;
  EXPECT_EQ(p.GetLevelPassRewardValue(), level.Reward);
  EXPECT_EQ(p.GetSingleAnimalHuntRewardValue(), level.SoAnimal->Reward);

  p.UseDefaultLevelPassReward = true;
  p.UseDefaultSingleAnimalHuntReward = true;
  // The defaults are assets of their own; their Value is read at the call, so a change here shows
  // at once.
  p.DefaultLevelPassReward->Value = 321;
  p.DefaultSingleAnimalHuntReward->Value = 12;
  EXPECT_EQ(p.GetLevelPassRewardValue(), 321);
  EXPECT_EQ(p.GetSingleAnimalHuntRewardValue(), 12);

  p.UseDefaultLevelPassReward = false;
  // The size is the first index past the end, which must throw and not fall back to the default
  // reward.
  p.LevelId = static_cast<int>(p.SOs.Levels->SoLevels.size());
  EXPECT_THROW(p.GetLevelPassRewardValue(), engine::ContentError);
}

TEST_F(ProfileTest, ResetErasesEveryEntryAndLeavesPreferences) {
  startGame();
  prefs().setInt("Coins", 80);
  saves().saveInt("AnotherPartsValue", 1);
  saves().saveRecord("R1WeaponSpecs",
                     R"({"DamageIndex":2,"StabilityIndex":0,"MagazineIndex":0,"ScopeIndex":0})");
  // The reset empties the whole save store, including entries the profile does not own.
  // Preferences are left alone, so Coins still says 80 while the money in memory is 0.
  profile().FncResetData();
  EXPECT_TRUE(saves().entries().empty());
  EXPECT_EQ(prefs().getInt("Coins"), 80);
  EXPECT_EQ(profile().MoneyInBank, 0);
}

TEST_F(ProfileTest, TheSharedSwitchPrefersCanvasThenGroupThenObject) {
  auto& withCanvas = eng().createObject("Panel");
  auto& canvas = withCanvas.addComponent<engine::Canvas>();
  withCanvas.addComponent<engine::UIGroup>();  // the canvas wins over the group
  auto& withGroup = eng().createObject("Popup");
  auto& group = withGroup.addComponent<engine::UIGroup>();
  auto& plain = eng().createObject("Marker");
  auto& parent = eng().createObject("HiddenParent");
  auto& child = eng().createObject("Child", &parent.transform());
  // The child is still active by itself but inactive in the hierarchy, through its parent.
  parent.setActive(false);

  // The null entry is passed over and the entries after it are still handled.
  MainManager::FncEnableDisableGos(
      {{&withCanvas, false}, {nullptr, true}, {&withGroup, false}, {&plain, false}, {&child, false}});
  EXPECT_FALSE(canvas.enabled());
  // Only the canvas is switched; the object that carries it stays active. The same holds for the
  // group below, which is hidden by its alpha and stops taking input.
  EXPECT_TRUE(withCanvas.activeSelf());
  EXPECT_FLOAT_EQ(group.alpha(), 0);
  EXPECT_FALSE(group.interactable());
  EXPECT_FALSE(group.blocksRaycasts());
  EXPECT_TRUE(withGroup.activeSelf());
  EXPECT_FALSE(plain.activeSelf());
  // Already inactive in the hierarchy: left as it is.
  EXPECT_TRUE(child.activeSelf());

  // Marker is inactive at this point and is switched on all the same: an object that is already
  // inactive is passed over only when switching off.
  MainManager::FncEnableDisableGos({{&withCanvas, true}, {&withGroup, true}, {&plain, true}});
  EXPECT_TRUE(canvas.enabled());
  EXPECT_FLOAT_EQ(group.alpha(), 1);
  EXPECT_TRUE(group.interactable() && group.blocksRaycasts());
  EXPECT_TRUE(plain.activeSelf());
}

}  // namespace
