// The shipped data assets: they load, the profile's references resolve, and the catalogue and level
// lists keep their invariants. A broken catalogue is one content error naming it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "content/content.h"
#include "data/GunDetails.h"
#include "data/MainManager.h"
#include "data/MaxSpecValues.h"
#include "data/SO_MainManager.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/content_error.h"
#include "support/engine_test.h"

namespace {

using VelmorScripts::SO_Levels;
using VelmorScripts::SO_MainManager;
using VelmorScripts::SO_Weapons;

class ContentTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    content::registerContent(eng());
  }
  // Dereferences the singleton without a check, so it is meant for use after SetUp has registered
  // the content.
  SO_MainManager& profile() { return *SO_MainManager::Instance(); }
};

TEST_F(ContentTest, TheProfileResolvesEveryReference) {
  SO_MainManager& p = profile();
  const auto& s = p.SOs;
  EXPECT_TRUE(s.Weapons && s.Levels && s.Sounds && s.Music && s.Sfx && s.Sensitivity && s.Quality);
  ASSERT_TRUE(p.MainAudioMixer);
  EXPECT_TRUE(p.MainAudioMixer->hasParameter("MusicVolume"));
  EXPECT_TRUE(p.MainAudioMixer->hasParameter("SfxVolume"));
  // An assertion that stops the test, because both rewards are dereferenced right after it.
  ASSERT_TRUE(p.DefaultLevelPassReward && p.DefaultSingleAnimalHuntReward);
  EXPECT_GT(p.DefaultLevelPassReward->Value, 0);
  EXPECT_GT(p.DefaultSingleAnimalHuntReward->Value, 0);
  // Music and effects share one range, -80 to 0, and their start values may lie on either end.
  for (const auto* v : {s.Music.get(), s.Sfx.get()}) {
    EXPECT_FLOAT_EQ(v->ValueRange.LowerLimit, -80);
    EXPECT_FLOAT_EQ(v->ValueRange.UpperLimit, 0);
    EXPECT_GE(v->getStartValue(), -80);
    EXPECT_LE(v->getStartValue(), 0);
  }
  EXPECT_GT(s.Sensitivity->ValueRange.LowerLimit, 0);
  EXPECT_GE(s.Quality->getStartValue(), 1);
  EXPECT_FALSE(s.Sounds->DefaultButtonSfx.empty());
  // Counted last, so that anything logged while the references above were being resolved is
  // included.
  EXPECT_EQ(logs().count(engine::log::Level::Error), 0);
  EXPECT_EQ(logs().count(engine::log::Level::Warning), 0);
}

// Runs the catalogue's own check first, then looks at what the shipped rifles must have beyond it:
// texts, rising prices, a full set of upgrades and textured skins.
TEST_F(ContentTest, TheCatalogueHasSixRiflesKeepingItsInvariants) {
  SO_Weapons& c = *profile().SOs.Weapons;
  EXPECT_NO_THROW(c.checkInvariants());
  ASSERT_EQ(c.SoWeapons.size(), 6u);
  EXPECT_EQ(c.MaxSpecIndex, 4);
  for (std::size_t i = 0; i < c.SoWeapons.size(); ++i) {
    auto& w = *c.SoWeapons[i];
    EXPECT_FALSE(w.Key.empty());
    EXPECT_FALSE(w.Name.empty());
    EXPECT_FALSE(w.Description.empty());
    EXPECT_FALSE(w.GoPlayerWeapon.empty());
    // The first rifle has no predecessor to compare prices with, and it is also excused from
    // having a second skin. From the next one on, prices must strictly rise, so two equal prices
    // fail.
    if (i > 0) {
      EXPECT_GT(w.Price, c.SoWeapons[i - 1]->Price) << w.Name;
      EXPECT_GE(w.SoSkins.size(), 2u) << w.Name;
    }
    EXPECT_EQ(static_cast<int>(w.WeaponUpgrades.DamageUpgrades.size()),
              VelmorScripts::MaxSpecValues::TotalUpgrades);
    for (const auto& skin : w.SoSkins) {
      EXPECT_FALSE(skin->Key.empty());
      EXPECT_TRUE(skin->material()->mainTexture()) << skin->name();
    }
    // The shared material starts with the default skin.
    EXPECT_EQ(w.material()->mainTexture(), w.SoSkins[0]->material()->mainTexture());
  }
  // The last rifle is also the dearest. Indexes 1 and 2 are read, so it needs at least three
  // skins, and their pixels must differ, not just their texture objects.
  const auto& top = *c.SoWeapons.back();
  EXPECT_NE(top.SoSkins[1]->material()->mainTexture()->pixels(),
            top.SoSkins[2]->material()->mainTexture()->pixels());
}

// The main list must hold 20 complete levels, and the two further lists, loaded by name, 10 each.
// Adding or removing a level in the data means changing these counts.
TEST_F(ContentTest, LevelListsHaveTheirCounts) {
  const SO_Levels& levels = *profile().SOs.Levels;
  ASSERT_EQ(levels.SoLevels.size(), 20u);
  for (const auto& l : levels.SoLevels) {
    ASSERT_TRUE(l);
    EXPECT_TRUE(l->SoAnimal) << l->name();
    EXPECT_GT(l->Reward, 0);
    EXPECT_GT(l->TotalAnimals, 0);
    EXPECT_FALSE(l->Description.empty());
    // A time limit is required only of levels that are played against the clock.
    if (l->TimeBased) {
      EXPECT_GT(l->TotalTime, 0) << l->name();
    }
  }
  auto herbi = eng().assets().load<SO_Levels>("SO_LevelsHerbi");
  auto carni = eng().assets().load<SO_Levels>("SO_LevelsCarni");
  ASSERT_TRUE(herbi && carni);
  EXPECT_EQ(herbi->SoLevels.size(), 10u);
  EXPECT_EQ(carni->SoLevels.size(), herbi->SoLevels.size());
  for (const auto* list : {herbi.get(), carni.get()})
    for (const auto& l : list->SoLevels) EXPECT_TRUE(l && l->SoAnimal && !l->Description.empty());
}

// Walks the content folder on disk instead of a fixed list, so a newly added asset is covered
// without touching this test.
TEST_F(ContentTest, EveryShippedAssetLoadsWithoutAWarning) {
  const std::filesystem::path root = content::contentFolder();
  ASSERT_FALSE(root.empty());
  // Assets sit in kind folders, found by name alone: a name in two folders would hide one of them.
  std::map<std::string, std::filesystem::path> seen;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".json") continue;
    EXPECT_NE(entry.path().parent_path(), root) << entry.path() << " is outside the kind folders";
    // emplace keeps the first path when a name is already there, so on a clash the message can
    // give both: the new file and the one seen earlier under that stem.
    const auto [it, fresh] = seen.emplace(entry.path().stem().string(), entry.path());
    EXPECT_TRUE(fresh) << entry.path() << " has the name of " << it->second;
    EXPECT_NE(eng().assets().load(entry.path().stem().string()), nullptr) << entry.path();
  }
  // Guards against a walk that finds few or no files and would otherwise pass without testing
  // much.
  EXPECT_GT(seen.size(), 60u);
  // Prints each offending line as its own failure, which tells which assets complained. It runs
  // after the walk, once every file has been loaded.
  for (const auto& line : logs().lines())
    if (line.level == engine::log::Level::Warning || line.level == engine::log::Level::Error)
      ADD_FAILURE() << line.text;

  auto guns = eng().assets().load<GunDetails>("GunDetails");
  ASSERT_TRUE(guns);
  ASSERT_EQ(guns->guns.size(), 4u);
  for (const auto& g : guns->guns)
    for (float fraction : {g.Damage, g.Range, g.Accuracy, g.MaxZoom}) {
      EXPECT_GE(fraction, 0.0f);
      EXPECT_LE(fraction, 1.0f);
    }
}

// Only errors count here; a warning during the first three steps does not fail the test.
TEST_F(ContentTest, TheStartupSceneStartsCleanly) {
  ASSERT_TRUE(eng().loadScene(content::kStartupScene));
  EXPECT_EQ(eng().activeScene().buildIndex, 0);
  step(3);
  EXPECT_NE(eng().find("MainManager (Singleton)"), nullptr);
  EXPECT_EQ(logs().count(engine::log::Level::Error), 0);
}

TEST_F(ContentTest, ABrokenCatalogueIsOneContentErrorNamingIt) {
  testsupport::TempFolder extra;
  {
    // Two entries of one rifle: its Key and Name repeat.
    std::ofstream(extra.path() / "BrokenWeapons.json")
        << R"({"class": "SO_Weapons", "SoWeapons": ["Weapon_R1", "Weapon_R2", "Weapon_R2"]})";
    // Takes the name of the shipped profile, so a search that reaches this folder first finds this
    // one, which points at the broken catalogue. Each temporary stream closes at the end of its
    // statement, so both files are complete before the engine restarts.
    std::ofstream(extra.path() / "SO_MainManager.json")
        << R"({"class": "SO_MainManager", "SOs": {"Weapons": "BrokenWeapons"}})";
  }
  // A new run whose asset folders put the broken profile first.
  restartEngine();
  // The folder is added before registerContent, and that order is what gives it precedence over
  // the shipped assets.
  eng().assets().addSearchFolder(extra.path().string());
  content::registerContent(eng());
  // Clears the log so that the count below covers only the scene load and the steps after it.
  logs().clear();
  ASSERT_TRUE(eng().loadScene(content::kStartupScene));
  step(2);
  // Positions count from 0, so "rifle 2" is the third entry of R1, R2, R2. That entry repeats the
  // Name as well, yet exactly one error is expected, about the Key.
  EXPECT_EQ(logs().count(engine::log::Level::Error,
                         "weapon catalogue 'BrokenWeapons' breaks an invariant: rifle 2 "
                         "('Weapon_R2') repeats the Key 'R2'"),
            1);
}

}  // namespace
