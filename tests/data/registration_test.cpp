// Class registration against the shipped content: every class the shipped JSON names is registered,
// every shipped asset loads without a warning, and every registered class (asset or component)
// reads back exactly what it writes.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "content/content.h"
#include "engine/core/asset.h"
#include "engine/core/registry.h"
#include "engine/core/scene_state.h"
#include "support/engine_test.h"
#include "support/same_state.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;
using engine::log::Level;

// Every shipped asset file: its name and the class its "class" member names ("" when none).
std::map<std::string, std::string> shippedAssets() {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(content::contentFolder())) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    std::ifstream in(e.path());
    const Json j = Json::parse(in, nullptr, false);
    out[e.path().stem().string()] = j.is_object() ? j.value("class", std::string()) : std::string();
  }
  return out;
}

// Changes every value a field list writes, so that a field that is written but not read (or read
// under another name) shows: truth values flip, numbers grow by one (kept to float precision),
// texts grow a letter. Empty references (null) and empty arrays stay as they are.
void mutate(Json& v) {
  if (v.is_boolean())
    v = !v.get<bool>();
  else if (v.is_number_integer())
    v = v.get<long long>() + 1;
  else if (v.is_number_float())
    v = static_cast<double>(static_cast<float>(v.get<double>() + 1));
  else if (v.is_string())
    v = v.get<std::string>() + "x";
  else if (v.is_structured())
    for (auto& member : v) mutate(member);
}

class RegistrationTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    content::registerContent(eng());
  }
};

TEST_F(RegistrationTest, EveryShippedClassIsRegisteredAndEveryAssetLoadsWithoutAWarning) {
  const auto assets = shippedAssets();
  ASSERT_GT(assets.size(), 50u);
  for (const auto& [name, cls] : assets) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(engine::AssetStore::hasClass(cls)) << "class '" << cls << "'";
    EXPECT_TRUE(eng().assets().load(name));
  }
  for (const auto& line : logs().lines()) EXPECT_LT(line.level, Level::Warning) << line.text;
}

TEST_F(RegistrationTest, ShippedAssetsReadBackWhatTheyWrite) {
  engine::AssetStore copies;  // only makes the copies: their references resolve to the loaded assets
  for (const auto& [name, cls] : shippedAssets()) {
    SCOPED_TRACE(name);
    auto asset = eng().assets().load(name);
    ASSERT_TRUE(asset);
    const std::string written = asset->toJson();
    auto copy = copies.create(cls, name + " (copy)");
    ASSERT_TRUE(copy);
    ASSERT_TRUE(copy->fromJson(written, &eng().assets()));
    EXPECT_TRUE(testsupport::sameState(Json::parse(written), Json::parse(copy->toJson())));
  }
  for (const auto& line : logs().lines()) EXPECT_LT(line.level, Level::Warning) << line.text;
}

TEST_F(RegistrationTest, EveryRegisteredClassReadsBackEveryFieldItWrites) {
  engine::AssetStore scratch;
  const auto assetClasses = engine::AssetStore::classNames();
  EXPECT_THAT(assetClasses, testing::IsSupersetOf({"SO_Int", "SO_Weapon", "GunDetails", "AudioMixer"}));
  for (const auto& cls : assetClasses) {
    SCOPED_TRACE(cls);
    Json expected = Json::parse(scratch.create(cls, "original")->toJson());
    mutate(expected);
    auto copy = scratch.create(cls, "copy");
    ASSERT_TRUE(copy->fromJson(expected.dump(), &scratch));
    EXPECT_TRUE(testsupport::sameState(expected, Json::parse(copy->toJson())));
  }

  const auto componentClasses = engine::ComponentClasses::names();
  EXPECT_THAT(componentClasses, testing::IsSupersetOf({"MainManager", "Immortal", "PersistableSO"}));
  // On an inactive object nothing comes alive: only the field lists run.
  for (const auto& cls : componentClasses) {
    SCOPED_TRACE(cls);
    auto& holder = eng().createObject(cls);
    holder.setActive(false);
    engine::Component* original = engine::ComponentClasses::add(cls, holder);
    engine::Component* copy = engine::ComponentClasses::add(cls, holder);
    ASSERT_TRUE(original && copy);
    EXPECT_EQ(engine::componentState(*original)["class"], cls);
    Json expected = engine::componentState(*original)["fields"];
    mutate(expected);
    ASSERT_TRUE(engine::applyFields(*copy, expected, cls));
    EXPECT_TRUE(testsupport::sameState(expected, engine::componentState(*copy)["fields"]));
  }
  for (const auto& line : logs().lines()) EXPECT_LT(line.level, Level::Warning) << line.text;
}

}  // namespace
