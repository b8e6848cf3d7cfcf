// The hunt controller: the failure and completion sequences, a hunt ending once, the reward paid
// once into the profile, the progression keys, pause and resume, and the heads-up display switch.
#include <gtest/gtest.h>

#include <algorithm>

#include "actors/SelfDamage.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "hunt_fixture.h"
#include "platform/ads_client.h"
#include "rifle/Gun.h"

namespace {

using hunttest::HuntTest;

TEST_F(HuntTest, PreyDeathFailsTheHuntAfterOneAndAHalfSecondsOnce) {
  buildHunt();
  step();
  // The count is static and outlives a single hunt, so the test compares with a starting value
  // instead of zero.
  const int adsBefore = level::GameManagerScript::adGameOverCount();
  eng().find("GUI_Manager")->sendMessage("PreyDeath");
  EXPECT_FALSE(fade->sceneStarting);  // the overlay starts fading at once
  stepSeconds(1.4f);
  EXPECT_FALSE(gm->gameOverPanel->activeSelf());
  stepSeconds(0.2f);
  EXPECT_TRUE(gm->gameOverPanel->activeSelf());
  EXPECT_FALSE(endObject->activeSelf());
  EXPECT_FALSE(gm->fire1->activeSelf());
  EXPECT_FLOAT_EQ(hud->getComponent<engine::UIGroup>()->alpha(), 0);
  EXPECT_EQ(eng().time().scale(), 1.0f);  // the game keeps running under the panel
  EXPECT_EQ(level::GameManagerScript::adGameOverCount(), adsBefore + 1);
  // Ten more frames with the hunt already failed must not request the game-over ad again.
  step(10);
  EXPECT_EQ(level::GameManagerScript::adGameOverCount(), adsBefore + 1);  // once
  // A failed hunt cannot complete or pay.
  int coins = profile().MoneyInBank;
  // Calling the completion directly skips its 3-second wait, so this checks the refusal inside
  // LevelComplete itself and not just the scheduling.
  gm->LevelComplete();
  EXPECT_FALSE(gm->levelCompletePanel->activeSelf());
  EXPECT_EQ(profile().MoneyInBank, coins);
}

// Follows the normal path to a win: no prey left, level live, 3 seconds, overlay faded, panel and
// reward. The balance starts at 40 and the reward is 500, hence 540 at the end.
TEST_F(HuntTest, LastKillCompletesAfterThreeSecondsAndTheFadeThenPaysOnce) {
  buildHunt();
  step();
  profile().MoneyInBank = 40;
  // No prey left is only half of the condition. With levelsActivated still false the controller
  // must not schedule the completion, which the next check confirms.
  level::LevelManager::deers = 0;
  step();
  EXPECT_FALSE(gm->completionScheduled());  // the level is not live yet
  level::LevelManager::levelsActivated = true;
  step();
  EXPECT_TRUE(gm->completionScheduled());
  // 2.9 s and then 0.2 s more put the two checks on either side of the 3-second mark.
  stepSeconds(2.9f);
  EXPECT_TRUE(fade->sceneStarting);  // still fading in: the 3 seconds have not passed
  stepSeconds(0.2f);
  // A cleared sceneStarting turns the overlay towards its fade-out. The completion then follows
  // the overlay's alpha and no longer a fixed time.
  EXPECT_FALSE(fade->sceneStarting);
  EXPECT_FALSE(gm->levelCompleteShown());  // waits for the overlay to reach 0.7
  // The loop is capped at 600 frames, so a fade that never reaches 0.7 ends in the assertion below
  // instead of hanging the run.
  for (int i = 0; i < 600 && !gm->levelCompleteShown(); ++i) step();
  ASSERT_TRUE(gm->levelCompleteShown());
  EXPECT_GE(fade->alpha(), 0.7f);
  EXPECT_TRUE(gm->levelCompletePanel->activeSelf());
  EXPECT_EQ(eng().time().scale(), 0.0f);
  EXPECT_EQ(profile().MoneyInBank, 540);
  // The player's death under the completion screen changes nothing.
  actors::SelfDamage::gameOver = true;
  // The controller polls the death flag every frame, so a few frames are needed to show that a
  // finished hunt ignores it. Time is frozen here, but frames still run.
  step(10);
  EXPECT_FALSE(gm->gameOverPanel->activeSelf());
  EXPECT_EQ(profile().MoneyInBank, 540);
  // The log count catches a second payment even if the balance happened to look right.
  EXPECT_EQ(logs().count(engine::log::Level::Info, "COINS ADDED"), 1);
  // The flag is static, so it is put back for whichever test runs next.
  actors::SelfDamage::gameOver = false;
}

TEST_F(HuntTest, TimeOverFailsTheHuntAndItCannotCompleteAfterwards) {
  buildHunt();
  step();
  level::LevelManager::levelsActivated = true;
  Timer::timeOver = true;
  step();
  EXPECT_TRUE(gm->gameOverPanel->activeSelf());
  level::LevelManager::deers = 0;  // a last kill after the failure
  // Eight seconds leave ample room for the 3-second wait and the fade, so a completion wrongly
  // scheduled would have time to show.
  stepSeconds(8);
  EXPECT_FALSE(gm->levelCompletePanel->activeSelf());
  EXPECT_FALSE(logs().contains("COINS ADDED"));
  Timer::timeOver = false;
}

// Calls LevelComplete directly, without the wait or the fade, to look at the payment alone: 120 +
// 500 = 620 must appear in the profile, in the stored "Coins" value and in both coin labels.
TEST_F(HuntTest, CompletionPaysOnceIntoTheProfileAndCannotFailAfterwards) {
  buildHunt();
  step();
  profile().MoneyInBank = 120;
  level::GameManagerScript::TotalKill = 4;
  gm->LevelComplete();
  EXPECT_TRUE(gm->levelCompletePanel->activeSelf());
  EXPECT_EQ(eng().time().scale(), 0.0f);
  EXPECT_EQ(profile().MoneyInBank, 620);
  // No frame runs between the call and this read, so the stored value has to be written inside
  // LevelComplete.
  EXPECT_EQ(prefs().getInt("Coins", 0), 620);
  EXPECT_EQ(gm->databaseObj.CompleteTxt->text(), "620");
  EXPECT_EQ(gm->databaseObj.C_CoinsTxt->text(), "620");
  EXPECT_EQ(gm->databaseObj.C_TotalKills->text(), "4");
  EXPECT_TRUE(logs().contains("COINS ADDED"));
  // A second call must leave 620; paying again would give 1120.
  gm->LevelComplete();
  EXPECT_EQ(profile().MoneyInBank, 620);
  // The rule works in both directions: a completed hunt refuses a failure just as a failed one
  // refuses completion.
  gm->GameOver();
  EXPECT_FALSE(gm->gameOverPanel->activeSelf());
}

TEST_F(HuntTest, PauseFreezesTimeAndResumeBringsItBack) {
  buildHunt();
  step();
  profile().MoneyInBank = 75;
  gm->PauseMenu();
  EXPECT_EQ(eng().time().scale(), 0.0f);
  EXPECT_TRUE(gm->PauseMenuPanel->activeSelf());
  EXPECT_EQ(gm->databaseObj.PauseTxt->text(), "75");
  EXPECT_FALSE(gm->fire2->activeSelf());
  // At scale 0 a frame adds nothing to game time, so 30 frames later the clock must be exactly
  // equal and no tolerance is needed.
  double before = eng().time().now();
  step(30);
  EXPECT_EQ(eng().time().now(), before);
  gm->Resume();
  EXPECT_EQ(eng().time().scale(), 1.0f);
  EXPECT_FALSE(gm->PauseMenuPanel->activeSelf());
  // Resume has to undo what the pause switched off, or the player would return without the fire
  // button.
  EXPECT_TRUE(gm->fire2->activeSelf());
  EXPECT_FLOAT_EQ(hud->getComponent<engine::UIGroup>()->alpha(), 1);
}

// Two ways of hiding are covered: an object with a UIGroup only drops its alpha to 0 and stays
// active, while one without a group is deactivated. EnableObj must reverse both.
TEST_F(HuntTest, DisableAndEnableObjSwitchTheDisplayParts) {
  buildHunt();
  step();
  gm->DisableObj();
  EXPECT_FLOAT_EQ(hud->getComponent<engine::UIGroup>()->alpha(), 0);  // a UI group fades
  EXPECT_TRUE(hud->activeSelf());
  EXPECT_FALSE(scopeButton->activeSelf());  // an object without one switches off
  gm->EnableObj();
  EXPECT_FLOAT_EQ(hud->getComponent<engine::UIGroup>()->alpha(), 1);
  EXPECT_TRUE(scopeButton->activeSelf());
}

// Runs pause and resume twice with the UI group, the overlay and the panel missing. Each gap may
// be logged once only, and the time scale must still go to 0 and back to 1.
TEST_F(HuntTest, MissingPartsAreOneContentErrorEachAndTheHuntGoesOn) {
  buildHunt(/*withHudGroup=*/false, /*withOverlay=*/false);
  gm->PauseMenuPanel = nullptr;
  gm->databaseObj.GameOverTxt = nullptr;
  step();
  gm->PauseMenu();
  EXPECT_EQ(eng().time().scale(), 0.0f);
  gm->Resume();
  EXPECT_EQ(eng().time().scale(), 1.0f);  // resume still gives time back
  // The second round meets the same gaps again; the counts of 1 below show that a gap already
  // reported is not logged a second time.
  gm->PauseMenu();
  gm->Resume();
  EXPECT_EQ(logs().count(engine::log::Level::Error, "UI group"), 1);
  EXPECT_EQ(logs().count(engine::log::Level::Error, "PauseMenuPanel"), 1);
  // Without the fade overlay the completion shows when its 3 seconds are up.
  level::LevelManager::deers = 0;
  level::LevelManager::levelsActivated = true;
  // 3.2 s is just past the wait, which leaves no need for a fade: without an overlay there is no
  // alpha to wait for.
  stepSeconds(3.2f);
  EXPECT_TRUE(gm->levelCompleteShown());
  EXPECT_EQ(logs().count(engine::log::Level::Error, "fade overlay"), 1);
}

// Two seconds is past the 1.5 s failure delay. The missing label must cost only its own text and
// one error, and the steps around it, such as showing the panel and hiding endObject, still have
// to happen.
TEST_F(HuntTest, AFailureWithoutItsLabelStillShowsThePanel) {
  buildHunt(/*withHudGroup=*/false);
  gm->databaseObj.GameOverTxt = nullptr;
  step();
  eng().find("GUI_Manager")->sendMessage("PreyDeath");
  stepSeconds(2);
  EXPECT_TRUE(gm->gameOverPanel->activeSelf());
  EXPECT_FALSE(endObject->activeSelf());
  EXPECT_EQ(logs().count(engine::log::Level::Error, "GameOverTxt"), 1);
}

// One row of the progression table. Mode 0 is Herbi and 1 is Carni; start is the level being
// played and completed the highest one stored before it. A wantActive of -1 means the key must be
// left alone, since the test seeds it with -1.
struct ProgressionCase {
  const char* name;
  int mode, start, completed;
  int wantCompleted, wantActive, wantMode;
};

class Progression : public HuntTest, public ::testing::WithParamInterface<ProgressionCase> {};

// Seeds the stored keys, completes one hunt and reads the keys back. The reads fall back to -5, a
// value no row expects, so a key that was never written cannot pass by accident.
TEST_P(Progression, CompletionAdvancesTheStoredKeys) {
  const auto& c = GetParam();
  const bool herbi = c.mode == 0;
  const char* completedKey = herbi ? "HerbiLevelCompleted" : "CarniLevelCompleted";
  // The keys are stored before buildHunt so that the hunt starts with this row's values.
  prefs().setInt("animalLevel", c.mode);
  prefs().setInt(herbi ? "StartHerbilevel" : "StartCarnilevel", c.start);
  prefs().setInt(completedKey, c.completed);
  prefs().setInt("ActiveLevelNumberAtStart", -1);
  // For a Herbi row this gives the other mode a clean 0; for a Carni row it repeats the value
  // stored just above.
  prefs().setInt("CarniLevelCompleted", herbi ? 0 : c.completed);
  buildHunt();
  step();
  // The level table moves the stored mode to Carni before the last herbivore level completes.
  if (herbi && c.start == 10) prefs().setInt("animalLevel", 1);
  gm->LevelComplete();
  EXPECT_EQ(prefs().getInt(completedKey, -5), c.wantCompleted);
  EXPECT_EQ(prefs().getInt("ActiveLevelNumberAtStart", -5), c.wantActive);
  EXPECT_EQ(prefs().getInt("animalLevel", -5), c.wantMode);
}

// Completing level 5 with 3 stored gives 5, the level played and not 3 + 1. Replaying 2 with 3
// stored changes nothing. Herbi 10 resets the active level to 0 with the mode at Carni, while
// Carni 10 simply stores 10. A Carni start of 0 counts as level 1.
INSTANTIATE_TEST_SUITE_P(Table, Progression,
                         ::testing::Values(ProgressionCase{"Herbi5After3", 0, 5, 3, 5, 5, 0},
                                           ProgressionCase{"Herbi2After3Nothing", 0, 2, 3, 3, -1, 0},
                                           ProgressionCase{"Herbi8After7", 0, 8, 7, 8, 8, 0},
                                           ProgressionCase{"Herbi9After8", 0, 9, 8, 9, 9, 0},
                                           ProgressionCase{"Herbi10ToCarni", 0, 10, 9, 10, 0, 1},
                                           ProgressionCase{"Carni3After2", 1, 3, 2, 3, 3, 1},
                                           ProgressionCase{"Carni9After8", 1, 9, 8, 9, 9, 1},
                                           ProgressionCase{"Carni10After9", 1, 10, 9, 10, 10, 1},
                                           ProgressionCase{"CarniMissingLevelReadsOne", 1, 0, 0, 1, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

using hunttest::HuntTest;

// The flag is set twice on purpose. Before buildHunt it is stale, and the start must clear it or
// the new hunt would fail at once; set after the start it is a real death and fails the hunt on
// the next frame.
TEST_F(HuntTest, PlayerDeathFailsTheHuntOnceAndAStartClearsTheFlag) {
  actors::SelfDamage::gameOver = true;  // left over from an earlier hunt
  buildHunt();
  step(5);
  EXPECT_FALSE(gm->gameOverPanel->activeSelf());
  actors::SelfDamage::gameOver = true;
  const int adsBefore = level::GameManagerScript::adGameOverCount();
  step();
  EXPECT_TRUE(gm->gameOverPanel->activeSelf());
  EXPECT_TRUE(gm->gameOverShown());
  gm->GameOver();  // a direct call after the failure adds nothing
  EXPECT_EQ(level::GameManagerScript::adGameOverCount(), adsBefore + 1);
  actors::SelfDamage::gameOver = false;
}

// The ad client must exist for the pause count to move. Two pauses in a row count as one, and
// Resume arms the request again, so the third PauseMenu call brings the total to before + 2.
TEST_F(HuntTest, PauseRequestsOneInterstitialUntilResumed) {
  platform::AdsClient::create(eng());
  buildHunt();
  step();
  const int before = level::GameManagerScript::adPauseCount();
  gm->PauseMenu();
  gm->PauseMenu();
  EXPECT_EQ(level::GameManagerScript::adPauseCount(), before + 1);
  gm->Resume();
  gm->PauseMenu();
  EXPECT_EQ(level::GameManagerScript::adPauseCount(), before + 2);
}

TEST_F(HuntTest, AnInterstitialThatFailsToShowAsksForTheNextOnceWithoutLooping) {
  auto& ads = platform::AdsClient::create(eng());  // never started: every request fails
  buildHunt();
  step();
  gm->PauseMenu();
  // The history is in order of events, which lets the test find the failed show and look only at
  // what came after it.
  const auto& events = ads.history();
  auto failedShow = std::find_if(events.begin(), events.end(), [](const platform::AdEvent& e) {
    return e.type == platform::AdEvent::Type::Failed;
  });
  // Without this check a missing failure would leave an empty range, and the count below would say
  // 0 without telling why.
  ASSERT_NE(failedShow, events.end());
  // Counting starts at the failed show, so loads that failed earlier are left out. If a failed
  // load asked for another, the count would go past 2.
  const auto loadsAfter = std::count_if(failedShow, events.end(), [](const platform::AdEvent& e) {
    return e.type == platform::AdEvent::Type::LoadFailed;
  });
  // The pause point's own load, and the one the failed show asks for; a failed load asks nothing.
  EXPECT_EQ(loadsAfter, 2);
}

// The pause itself must not depend on ads: the count stays where it was, but time still freezes.
TEST_F(HuntTest, WithoutAnAdServiceThePausePointIsNotReached) {
  buildHunt();
  step();
  const int before = level::GameManagerScript::adPauseCount();
  gm->PauseMenu();
  EXPECT_EQ(level::GameManagerScript::adPauseCount(), before);
  EXPECT_EQ(eng().time().scale(), 0.0f);
}

}  // namespace

namespace {

using hunttest::HuntTest;

// The reward has to reach both stores by the time the engine quits: "MoneyInBank" in the saves and
// "Coins" in the preferences. The -1 fallback makes a missing entry fail.
TEST_F(HuntTest, QuittingMidHuntSavesTheRewardedProfile) {
  ASSERT_TRUE(eng().loadScene(content::kStartupScene));
  step();
  buildHunt();
  step();
  gm->LevelComplete();
  // Taken before quit, so the stored values are compared with the balance the player last had.
  const int balance = profile().MoneyInBank;
  eng().quit();
  auto& saves = eng().service<engine::Storage>().saves();
  EXPECT_EQ(saves.loadInt("MoneyInBank", -1), balance);
  EXPECT_EQ(prefs().getInt("Coins", -1), balance);
}

}  // namespace

namespace {

using hunttest::HuntTest;

// The same key press is tried on both sides of levelsActivated: ignored before the level is live,
// a pause after it. The crosshair flag must follow the pause and come back with Resume.
TEST_F(HuntTest, TheBackKeyPausesOnlyALiveLevel) {
  buildHunt();
  step();
  auto& script = eng().service<engine::Input>().script();
  script.tapKey(engine::Key::Escape);
  step(2);
  EXPECT_FALSE(gm->PauseMenuPanel->activeSelf());  // the briefing is still up
  level::LevelManager::levelsActivated = true;
  script.tapKey(engine::Key::Escape);
  step(2);
  EXPECT_TRUE(gm->PauseMenuPanel->activeSelf());
  EXPECT_EQ(eng().time().scale(), 0.0f);
  EXPECT_FALSE(Footsteps::Gun::showCrosshairImg);
  gm->Resume();
  EXPECT_TRUE(Footsteps::Gun::showCrosshairImg);
}

}  // namespace
