// The level table: every row's objective, the rifle chosen from the stored keys and placed at the
// row's spawn point, the stored level read as level 1 when absent or 0, and rows or arrays that do
// not fit the scene reported as content errors.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/SO_Weapons.h"
#include "engine/render/effects.h"
#include "level/GameManagerScript.h"
#include "level_fixture.h"

namespace {

using level::LevelManager;
using leveltest::LevelTest;
using A = LevelManager::Animaltype;

// Kept marks a flag the row leaves as the scene set it, while Off and On mark one the row
// overwrites. expected() turns this into the bool to look for: the designer's value for Kept,
// otherwise true just for On.
enum Flag { Kept, Off, On };

// One expected row. mode and n go through storeLevel(), so mode 1 is stored under StartCarnilevel
// and mode 0 under StartHerbilevel. timeSlot and spawnSlot are zero-based indices into the scene's
// arrays: slot 17 is 175 seconds, and slot 21, the last spawn point, is (21, 0, 42).
struct Row {
  int mode, n;
  const char* objective;
  const char* briefing;
  A target;
  int kills, timeSlot, spawnSlot;
  Flag countdown, panel;
  // Compared with Infrared_Level. It is true in just the rows that keep both designer flags.
  bool organ;
};

// clang-format off
const std::vector<Row> kRows = {
    {0, 1, "Kill the Buffalo", "Hunt down buffalo to complete the level.", A::Bufallo, 1, 0, 0, Off, Kept, false},
    {0, 2, "Kill Deer with heart shoot", "Hunt down Deer with a heart shoot to complete the level", A::Deer, 1, 0, 1, Kept, Kept, true},
    {0, 3, "Kill the Lion", "Hunt down Lion to Complete Level.", A::Lion, 1, 4, 10, Off, On, false},
    {0, 4, "Kill Four Bufallos within Time", "Hunt Down Four Bufallos within Time to Complete The Level.", A::Bufallo, 4, 17, 3, On, On, false},
    {0, 5, "Kill 3 Deer within Time", "Hunt Down 3 Deer within Time to Complete The Level.", A::Deer, 3, 17, 4, On, On, false},
    {0, 6, "Kill 4 Wild Foxes.", "Hunt Down 4 Wild Foxes.", A::Fox, 4, 8, 18, Off, Kept, false},
    {0, 7, "Kill two Bears to save prey", "Hunt Down 2 Bears to save prey.", A::Bear, 2, 7, 21, Off, Kept, false},
    {0, 8, "Kill three Goat within time", "Hunt Down 3 Goats within time. ", A::Goat, 3, 13, 8, On, On, false},
    {0, 9, "Kill three Goat within time", "Hunt Down 3 Goats within time. ", A::Goat, 3, 13, 8, On, On, false},
    {0, 10, "Kill Buffalo with lung shoot", "Hunt down Buffalo with a lung shoot to complete the level", A::Bufallo, 1, 0, 9, Kept, Kept, true},
    {1, 1, "Kill Two Goat to complete the Level", "Hunt Two Goat to complete the Level.", A::Goat, 2, 1, 7, Off, Kept, false},
    {1, 2, "Kill Lion with lung shoot", "Hunt down Lion with a lung shoot to complete the level", A::LionSnow, 1, 0, 14, Kept, Kept, true},
    {1, 3, "Kill three Wild Leopards", "Hunt Down 3 Wild Leopards.", A::Leopard, 3, 7, 16, Off, Kept, false},
    {1, 4, "Kill Four Ibex within given time", "Hunt down Four Ibex within given time.", A::Goat, 4, 3, 8, On, On, false},
    {1, 5, "Kill Leopard with brain shoot", "Hunt down Leopard with a head shoot to complete the level.", A::Leopard, 1, 0, 17, Kept, Kept, true},
    {1, 6, "Kill 3 Deer within Time", "Hunt Down 3 Deer within Time to Complete The Level.", A::DeerSnow, 3, 17, 15, On, On, false},
    {1, 7, "Kill 4 Wild Foxes.", "Hunt Down 4 Wild Foxes.", A::FoxSnow, 4, 8, 20, Off, Kept, false},
    {1, 8, "Kill Leopard with brain shoot", "Hunt down Leopard with a head shoot to complete the level.", A::Leopard, 1, 0, 17, Kept, Kept, true},
    {1, 9, "Kill 4 Lions within Time.", "Hunt Down 4 Lions within Time.", A::Lion, 4, 8, 19, On, On, false},
    {1, 10, "Kill 4 Lions within Time.", "Hunt Down 4 Lions within Time.", A::Lion, 4, 8, 19, On, On, false},
};
// clang-format on

bool expected(Flag f, bool designer) { return f == Kept ? designer : f == On; }

// Each row runs with the designer flags both false and both true, because one run can't tell Kept
// from a forced value: a row that forced false would still pass when the designer's value is false
// too.
TEST_F(LevelTest, EveryRowSetsItsObjective) {
  for (const Row& row : kRows) {
    for (bool designer : {false, true}) {  // a kept flag shows as the designer's value
      SCOPED_TRACE(testing::Message()
                   << "mode " << row.mode << " level " << row.n << " designer " << designer);
      // The order matters: fresh() replaces the engine, its preferences and the scene, so the
      // level must be stored and the designer flags set after it, and both before build(), which
      // copies the flags into the manager and brings it alive.
      fresh();
      storeLevel(row.mode, row.n);
      scene.hasTimer = scene.showPanel = designer;
      scene.build(eng());
      const LevelManager& m = *scene.manager;

      EXPECT_EQ(m.n, row.n);
      EXPECT_EQ(m.animalType, row.target);
      EXPECT_EQ(LevelManager::deers, row.kills);
      EXPECT_EQ(LevelManager::totalDeers, row.kills);
      // The time is set even where the countdown is off: mode 0 level 3 uses slot 4 and so expects
      // 45 seconds with hasTimer false.
      EXPECT_FLOAT_EQ(Timer::timeLeft, leveltest::timeLimit(row.timeSlot));
      EXPECT_EQ(m.hasTimer, expected(row.countdown, designer));
      EXPECT_EQ(m.show_Health_Timer_Bar, expected(row.panel, designer));
      EXPECT_EQ(m.Infrared_Level, row.organ);
      EXPECT_EQ(scene.objective->text(), row.objective);
      EXPECT_EQ(scene.typer->message, row.briefing);
      EXPECT_TRUE(scene.instructions->activeSelf());
      EXPECT_TRUE(scene.canvas->enabled());
      // The briefing is still open at this point. The flag turns true when the typer's DeActive()
      // runs, as the dismissal test below shows.
      EXPECT_FALSE(LevelManager::levelsActivated);
      EXPECT_EQ(LevelManager::instance.get(), scene.manager);
      // No "Sniper" stored and no catalogue: rifle 1, placed at the row's spawn point.
      ASSERT_EQ(m.finalSniper.get(), scene.snipers[0]);
      EXPECT_EQ(m.finalSniper->transform().position(), leveltest::spawnPosition(row.spawnSlot));
      // The target icon shows for Lion and Deer only.
    }
  }
}

// Only the plain Lion and Deer targets switch an icon on. Mode 1 levels 2 and 6 target LionSnow
// and DeerSnow, which are separate values and leave both icons off, as the Buffalo of mode 0 level
// 1 does.
TEST_F(LevelTest, TargetIconFollowsTheTargetType) {
  struct Case {
    int mode, n;
    bool lion, deer;
  };
  for (Case c : {Case{0, 3, true, false}, Case{0, 2, false, true}, Case{1, 2, false, false},
                 Case{1, 6, false, false}, Case{0, 1, false, false}}) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.n);
    fresh();
    storeLevel(c.mode, c.n);
    engine::Image* lion = nullptr;
    engine::Image* deer = nullptr;
    // LevelScene makes no icons, so they are created in the callback, which runs before the
    // manager comes alive. Both start inactive, so an active icon afterwards was switched on by
    // the level row.
    scene.build(eng(), [&](LevelManager& m) {
      auto& l = eng().createObject("LionIcon");
      l.setActive(false);
      lion = &l.addComponent<engine::Image>();
      auto& d = eng().createObject("DeerIcon");
      d.setActive(false);
      deer = &d.addComponent<engine::Image>();
      m.lionIcon = lion;
      m.deerIcon = deer;
    });
    EXPECT_EQ(lion->object().activeSelf(), c.lion);
    EXPECT_EQ(deer->object().activeSelf(), c.deer);
  }
}

// A catalogue id from 0 to 10 is written to "Sniper" as id + 1 and wins over a stored number: id 1
// with 7 stored gives 2. Any other id leaves the stored number in force: id 11 with 6 stored stays
// 6. Numbers outside 1 to 9 select the designer's default rifle.
TEST_F(LevelTest, RifleComesFromTheStoredKeys) {
  struct Case {
    int primaryId;     // -1: no catalogue
    int storedSniper;  // -1: not stored
    // Also the value expected in fSniper, which is 1 when neither a catalogue nor a stored number
    // exists.
    int expectStored;  // "Sniper" afterwards
    int expectRifle;   // 1-9, or 0 for the designer default
    int expectScope;   // scope entry, -1 for unchanged
  };
  // The edges covered are id 9, which becomes 10 and is one past the nine rifles, and the stored
  // numbers 0 and 12, which are kept as they are but match no rifle. The scope entry isn't the
  // rifle number: rifles 1 and 5 share entry 0, and rifles 2 and 6 share entry 1.
  const std::vector<Case> cases = {
      {0, -1, 1, 1, 0}, {4, -1, 5, 5, 0},  {9, -1, 10, 0, -1}, {1, 7, 2, 2, 1},   {-1, 3, 3, 3, 2},
      {-1, 8, 8, 8, 3}, {-1, -1, 1, 1, 0}, {11, 6, 6, 6, 1},   {-1, 0, 0, 0, -1}, {-1, 12, 12, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "primary " << c.primaryId << " stored " << c.storedSniper);
    fresh();
    storeLevel(0, 4);
    if (c.storedSniper >= 0) prefs().setInt("Sniper", c.storedSniper);
    std::shared_ptr<VelmorScripts::SO_Weapons> weapons;
    if (c.primaryId >= 0) {
      weapons = std::make_shared<VelmorScripts::SO_Weapons>();
      weapons->SoWeapons.resize(12);  // enough rifles that the id is not clamped
      weapons->PrimaryWeaponId(c.primaryId);
    }
    scene.build(eng(), [&](LevelManager& m) { m.So_weapons = weapons; });
    const LevelManager& m = *scene.manager;

    // The key should exist afterwards if the catalogue wrote it or the test stored it. With
    // neither, getInt() must return the -100 passed as default, which shows that falling back to
    // rifle 1 doesn't write the preference.
    bool mirrored = c.primaryId >= 0 && c.primaryId <= 10;
    EXPECT_EQ(prefs().getInt("Sniper", -100), mirrored || c.storedSniper >= 0 ? c.expectStored : -100);
    EXPECT_EQ(m.fSniper, c.expectStored);
    // Rifle numbers start at 1 and the vector at 0, so rifle 5 is snipers[4]. Zero stands for the
    // default rifle.
    engine::SceneObject* rifle =
        c.expectRifle ? scene.snipers[static_cast<std::size_t>(c.expectRifle - 1)] : scene.defaultRifle;
    ASSERT_EQ(m.finalSniper.get(), rifle);
    // The default rifle is moved to the spawn point as well, here (3, 0, 6).
    EXPECT_EQ(rifle->transform().position(), leveltest::spawnPosition(3));  // Herbi 4's spawn slot
    if (c.expectScope >= 0) {
      EXPECT_EQ(scene.scopeImage->sprite(), scene.scopes[static_cast<std::size_t>(c.expectScope)]);
      EXPECT_EQ(scene.sliderImage->sprite(), scene.sliders[static_cast<std::size_t>(c.expectScope)]);
    } else {
      // The scope image starts without a sprite, so null means that no entry was applied.
      EXPECT_EQ(scene.scopeImage->sprite(), nullptr);
    }
  }
}

// With no mode stored the herbivore table is used, so the first case expects the Buffalo row. A
// stored 0 and an absent key must give the same result in both modes.
TEST_F(LevelTest, MissingOrZeroStoredLevelIsTheFirstLevel) {
  struct Case {
    int mode;  // -1: nothing stored at all
    bool storeZero;
  };
  for (Case c : {Case{-1, false}, Case{0, false}, Case{0, true}, Case{1, false}, Case{1, true}}) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " zero " << c.storeZero);
    fresh();
    if (c.mode >= 0) prefs().setInt("animalLevel", c.mode);
    // Picks the same key as storeLevel(), which isn't used here because the level key has to stay
    // absent in some cases.
    if (c.storeZero) prefs().setInt(c.mode == 1 ? "StartCarnilevel" : "StartHerbilevel", 0);
    scene.build(eng());
    EXPECT_EQ(scene.manager->n, 1);
    EXPECT_EQ(scene.objective->text(),
              c.mode == 1 ? "Kill Two Goat to complete the Level" : "Kill the Buffalo");
    EXPECT_EQ(LevelManager::deers, c.mode == 1 ? 2 : 1);
  }
}

// The cases are one past the last level, a negative level, and a mode other than 0 and 1. Unlike
// 0, the negative level is not read as level 1. For mode 2, storeLevel() writes the number under
// StartHerbilevel.
TEST_F(LevelTest, LevelOutsideTheTableSetsNoObjective) {
  struct Case {
    int mode, n;
  };
  for (Case c : {Case{0, 11}, Case{1, -1}, Case{2, 3}}) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.n);
    fresh();
    storeLevel(c.mode, c.n);
    scene.build(eng());
    EXPECT_EQ(LevelManager::deers, 0);
    EXPECT_EQ(LevelManager::totalDeers, 0);
    EXPECT_EQ(scene.objective->text(), "");
    EXPECT_EQ(scene.typer->message, "");
    EXPECT_FALSE(scene.instructions->activeSelf());
    EXPECT_EQ(scene.defaultRifle->transform().position(), engine::Vec3(0));
    // The first frame shows 0 and schedules the completion follow-up.
    step();
    EXPECT_EQ(scene.remaining->text(), "0");
    // No kills are left to make, so the zero count alone starts the same follow-up as a finished
    // level.
    EXPECT_TRUE(scene.manager->isInvoking("LevelCompleteFunc"));
  }
}

// Each case shortens one array by a single entry, just below what its row needs. Mode 0 level 4
// reads time slot 17, but 17 timers end at index 16; level 7 reads spawn slot 21, but 21 spawn
// points end at index 20.
TEST_F(LevelTest, ArraysShorterThanTheRowAreContentErrors) {
  struct Case {
    int mode, n, timers, spawns;
    const char* reason;
  };
  for (Case c : {Case{0, 4, 17, 22, "timers"}, Case{0, 7, 18, 21, "spawnPoint"}}) {
    SCOPED_TRACE(c.reason);
    fresh();
    storeLevel(c.mode, c.n);
    scene.timerCount = c.timers;
    scene.spawnCount = c.spawns;
    scene.build(eng());
    EXPECT_TRUE(logged(c.reason));
    step(3);  // the scene goes on
    // Compared with the live counter rather than the row's kill count, so the check is that the
    // manager still updates its label each frame, whatever count was reached before the error.
    EXPECT_EQ(scene.remaining->text(), std::to_string(LevelManager::deers));
  }
}

// Level 10 uses group index 9, so a list of nine is one short. Building the scene and running a
// frame log nothing about it, because the group is needed only once DeActive() switches the
// animals on.
TEST_F(LevelTest, ShortLevelGroupListIsAContentErrorWhenTheBriefingCloses) {
  storeLevel(1, 10);
  scene.build(eng(), [](LevelManager& m) { m.CarniLevel.resize(9); });
  step();
  EXPECT_FALSE(logged("CarniLevel"));
  // The continue button's press, under the engine's guard: it stops at the missing group.
  EXPECT_FALSE(eng().guard(scene.typer, "DeActive", [&] { scene.typer->DeActive(); }));
  EXPECT_TRUE(logged("index 9 is outside CarniLevel of length 9"));
  EXPECT_FALSE(LevelManager::levelsActivated);
  step(2);
  // The row's four kills were set during the build and survive the failed dismissal.
  EXPECT_EQ(scene.remaining->text(), "4");
}

// infraCheck runs opposite to the grading: it is true while the effect is off, and each call flips
// both. The camera is created after the scene is built, so the manager can't have found it while
// coming alive.
TEST_F(LevelTest, InfraredFuncTogglesTheMainCamerasColourGrading) {
  storeLevel(0, 1);
  scene.build(eng());
  auto& camera = eng().createObject("Camera");
  camera.setTag("MainCamera");
  auto& grading = camera.addComponent<engine::ColorGrading>();
  grading.setEnabled(false);
  EXPECT_TRUE(scene.manager->infraCheck);
  scene.manager->InfraredFunc();
  EXPECT_TRUE(grading.enabled());
  EXPECT_FALSE(scene.manager->infraCheck);
  scene.manager->InfraredFunc();
  EXPECT_FALSE(grading.enabled());
  EXPECT_TRUE(scene.manager->infraCheck);
}

TEST_F(LevelTest, MissingObjectiveLabelIsOneContentErrorAndTheSceneGoesOn) {
  storeLevel(0, 1);
  scene.build(eng(), [](LevelManager& m) { m.ObjectiveText = nullptr; });
  EXPECT_TRUE(logged("ObjectiveText"));
  step(2);
  // Level 1 asks for one kill, yet the label shows the 0 left by SetUp(): the error ends the row's
  // setup before the count is set, and the frames still run.
  EXPECT_EQ(scene.remaining->text(), "0");
}

// Finishing mode 0 level 10 moves the stored mode on to 1, while mode 1 level 10 stays in mode 1.
// The other cases keep their mode and differ in whether the rating panel opens.
TEST_F(LevelTest, CompletionFollowUpTwoSecondsAfterTheLastKill) {
  struct Case {
    int mode, n, modeAfter;
    bool rateUs;
  };
  for (Case c : {Case{0, 10, 1, false}, Case{0, 9, 0, true}, Case{1, 10, 1, false}, Case{0, 3, 0, true},
                 Case{1, 4, 1, true}, Case{1, 6, 1, true}, Case{1, 5, 1, false}}) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.n);
    fresh();
    storeLevel(c.mode, c.n);
    auto& rateUs = eng().createObject("RateusPanel");
    rateUs.setActive(false);
    eng().createObject("GUI_Manager").addComponent<level::GameManagerScript>().RateusPanel = &rateUs;
    scene.build(eng());
    step();
    // Stands in for the last kill. The step that follows lets the manager see the zero and start
    // its delay; the checks then fall at about 1.9 and 2.1 seconds, on either side of the
    // two-second mark.
    LevelManager::deers = 0;
    step();
    stepSeconds(1.9f);
    EXPECT_EQ(prefs().getInt("animalLevel", -1), c.mode);
    EXPECT_FALSE(rateUs.activeSelf());
    stepSeconds(0.2f);
    EXPECT_EQ(prefs().getInt("animalLevel", -1), c.modeAfter);
    EXPECT_EQ(rateUs.activeSelf(), c.rateUs);
  }
}

// Level 6 of mode 1 must switch on carni[5] and leave herbi[5] off, which shows that the group
// comes from the list of the stored mode.
TEST_F(LevelTest, DismissedBriefingSwitchesOnTheLevelGroup) {
  storeLevel(1, 6);
  scene.build(eng());
  step();
  EXPECT_FALSE(scene.carni[5]->activeSelf());
  // The scene never assigns activeGun, so the typer has picked up the chosen rifle's component by
  // itself.
  EXPECT_EQ(scene.typer->activeGun.get(), scene.gun);  // held back during the briefing
  EXPECT_FALSE(scene.gun->enabled());
  scene.typer->DeActive();
  EXPECT_TRUE(LevelManager::levelsActivated);
  EXPECT_TRUE(TextTyper::chkTrue);
  EXPECT_TRUE(scene.carni[5]->activeSelf());
  EXPECT_FALSE(scene.herbi[5]->activeSelf());
  EXPECT_TRUE(scene.snipers[0]->activeSelf());
  EXPECT_TRUE(scene.gun->enabled());
  EXPECT_TRUE(scene.controlsRig->activeSelf());
  EXPECT_FALSE(scene.instructions->activeSelf());
  EXPECT_FALSE(scene.dimCanvas->inputEnabled());
  step();
  EXPECT_TRUE(logged("LEVEL ACTIVATED"));
}

}  // namespace
