// Level content, the sound set and the first-generation level descriptions loaded through the asset
// store from JSON files: references resolve by name, defaults fill what a file leaves out, and a
// level id past the list is a content error.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "data/LevelDetails.h"
#include "data/SO_Levels.h"
#include "data/SO_Sounds.h"
#include "data/register_value_assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/content_error.h"
#include "support/engine_test.h"

namespace {

using VelmorScripts::SO_Animal;
using VelmorScripts::SO_Level;
using VelmorScripts::SO_Levels;
using VelmorScripts::SO_Sounds;

// Tests put small JSON files into a temporary folder that the asset store searches, load an asset
// by name and check the typed object that comes back. The "class" entry picks the type to build,
// and a reference is written as the name of another asset. SetUp registers the classes and the
// folder first, because the loads depend on both.
class LevelAssetsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    data::registerValueAssetClasses();
    folder = std::make_unique<testsupport::TempFolder>();
    eng().assets().addSearchFolder(folder->path().string());
  }
  void writeAsset(const std::string& name, const std::string& json) {
    // The file name without ".json" is the name a test loads by. The unnamed stream closes at the
    // end of the statement, so the text is on disk before a load can look for it.
    std::ofstream(folder->path() / (name + ".json")) << json;
  }
  std::unique_ptr<testsupport::TempFolder> folder;
};

TEST_F(LevelAssetsTest, ALevelListResolvesItsLevelsAndTheirAnimals) {
  writeAsset("Deer", R"({"class":"SO_Animal","Reward":25})");
  writeAsset("Lion", R"({"class":"SO_Animal","TotalStartHealth":300,"Reward":60})");
  writeAsset("Level1", R"({"class":"SO_Level","SoAnimal":"Deer","TotalAnimals":3,
                           "Description":"Hunt 3 deer"})");
  writeAsset("Level2", R"({"class":"SO_Level","SoAnimal":"Lion","Reward":400,"TotalAnimals":1,
                           "TimeBased":true,"TotalTime":90})");
  writeAsset("Levels", R"({"class":"SO_Levels","SoLevels":["Level1","Level2"]})");

  auto levels = eng().assets().load<SO_Levels>("Levels");
  ASSERT_TRUE(levels);
  // A wrong count has to end the test here, since both entries are dereferenced below.
  ASSERT_EQ(levels->SoLevels.size(), 2u);
  SO_Level& first = *engine::at(levels->SoLevels, 0);
  SO_Level& second = *engine::at(levels->SoLevels, 1);
  ASSERT_TRUE(first.SoAnimal);
  EXPECT_EQ(first.SoAnimal->Reward, 25);
  EXPECT_FLOAT_EQ(first.SoAnimal->TotalStartHealth, 100);  // left out: the default
  // Level1 gives no Reward, so 100 is the level's own default and has nothing to do with the
  // deer's 25.
  EXPECT_EQ(first.Reward, 100);
  EXPECT_EQ(first.TotalAnimals, 3);
  EXPECT_EQ(first.Description, "Hunt 3 deer");
  EXPECT_FALSE(first.TimeBased);
  EXPECT_EQ(second.SoAnimal->name(), "Lion");
  EXPECT_EQ(second.Reward, 400);
  EXPECT_TRUE(second.TimeBased);
  EXPECT_FLOAT_EQ(second.TotalTime, 90);
  // One animal asset is shared by every level that names it.
  EXPECT_EQ(eng().assets().load<SO_Animal>("Deer").get(), first.SoAnimal.get());

  // With two levels the valid ids are 0 and 1. The first id past the end and a negative one must
  // both throw.
  EXPECT_THROW(engine::at(levels->SoLevels, 2, "SoLevels"), engine::ContentError);
  EXPECT_THROW(engine::at(levels->SoLevels, -1, "SoLevels"), engine::ContentError);
}

TEST_F(LevelAssetsTest, TheJsonFormNamesReferencedAssets) {
  writeAsset("Bear", R"({"class":"SO_Animal"})");
  writeAsset("Level9", R"({"class":"SO_Level","SoAnimal":"Bear"})");
  auto level = eng().assets().load<SO_Level>("Level9");
  ASSERT_TRUE(level);
  auto j = nlohmann::ordered_json::parse(level->toJson());
  // ordered_json compares objects with their key order, so this also fixes the order in which
  // toJson writes the fields.
  EXPECT_EQ(j, nlohmann::ordered_json::parse(R"({"SoAnimal":"Bear","Reward":100,"TotalAnimals":0,
      "Description":"","TimeBased":false,"TotalTime":0})"));
  // A level that names an animal nobody made keeps an empty reference and the load goes on.
  writeAsset("Level10", R"({"class":"SO_Level","SoAnimal":"Dragon","TotalAnimals":2})");
  auto orphan = eng().assets().load<SO_Level>("Level10");
  ASSERT_TRUE(orphan);
  EXPECT_FALSE(orphan->SoAnimal);
  EXPECT_EQ(orphan->TotalAnimals, 2);
}

TEST_F(LevelAssetsTest, TheSoundSetRefersToClipsByName) {
  // 80 samples at 8000 Hz are 10 ms of silence. The clips are in the store before the sound set
  // loads, so its names have something to resolve to.
  eng().assets().add("Click", engine::AudioClip::fromPcm("Click", 8000, 1, std::vector<float>(80, 0.0f)));
  eng().assets().add("Theme", engine::AudioClip::fromPcm("Theme", 8000, 1, std::vector<float>(80, 0.0f)));
  writeAsset("Sounds", R"({"class":"SO_Sounds","DefaultMusic":"Theme","DefaultButtonSfx":"Click"})");
  auto sounds = eng().assets().load<SO_Sounds>("Sounds");
  ASSERT_TRUE(sounds);
  ASSERT_TRUE(sounds->DefaultMusic);
  EXPECT_EQ(sounds->DefaultMusic->name(), "Theme");
  EXPECT_EQ(sounds->DefaultButtonSfx->name(), "Click");
  EXPECT_FALSE(sounds->DefaultRewardSfx);
  auto j = nlohmann::ordered_json::parse(sounds->toJson());
  // The file set two fields, yet all five are written: an empty reference becomes null and is not
  // dropped.
  EXPECT_EQ(j.size(), 5u);
  EXPECT_EQ(j["DefaultButtonSfx"], "Click");
  EXPECT_TRUE(j["DefaultWeaponButtonSfx"].is_null());
}

TEST_F(LevelAssetsTest, LevelDetailsCarriesItsRecordsThroughItsJsonForm) {
  writeAsset("Details", R"({"class":"LevelDetails","levels":[
      {"Levelno":"1","deers":3,"lions":0,"Description":"Three deer by the lake","animal":0},
      {"Levelno":"2","lions":2,"animal":5}]})");
  auto details = eng().assets().load<LevelDetails>("Details");
  ASSERT_TRUE(details);
  ASSERT_EQ(details->levels.size(), 2u);
  EXPECT_EQ(details->levels[0].Description, "Three deer by the lake");
  EXPECT_EQ(details->levels[0].deers, 3);
  // The file stores the animal as a number, and 5 reads back as both.
  EXPECT_EQ(details->levels[1].animal, LevelDetails::Animal::both);
  EXPECT_EQ(details->levels[1].deers, 0);
  LevelDetails copy;
  ASSERT_TRUE(copy.fromJson(details->toJson()));
  EXPECT_EQ(copy.toJson(), details->toJson());
  // auto copies the record out of the parsed document, which is gone after this statement; a
  // reference would dangle.
  auto keys = nlohmann::ordered_json::parse(copy.toJson())["levels"][0];
  std::vector<std::string> order;
  // Plain nlohmann::json would sort the keys and hide the written order.
  for (auto& [k, v] : keys.items()) order.push_back(k);
  EXPECT_EQ(order, (std::vector<std::string>{"Levelno", "deers", "lions", "Description", "animal"}));
}

}  // namespace
