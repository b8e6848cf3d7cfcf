// Data assets: the JSON form from one field list, partial reads, references, loading by name.
#include <gmock/gmock.h>

#include <fstream>

#include "support/engine_test.h"

namespace {

// Kept in JSON as its number: the default Bear is written as 1, and reading 0 gives Deer.
// Reordering the values would break the expectations below.
enum class Kind { Deer, Bear };

struct Step {
  int Price = 0;
  float Value = 0;
  void fields(engine::Fields& f) {
    f("Price", Price);
    f("Value", Value);
  }
};

// The defaults are test data: the first test spells them out as JSON, the second checks that
// unread fields still hold them.
struct Tuning : engine::DataAsset {
  bool On = true;
  int Count = 3;
  float Speed = 1.5f;
  std::string Title = "Hunt";
  engine::Vec3 Offset{1, 2, 3};
  Kind Animal = Kind::Bear;
  std::vector<Step> Steps{{10, 0.5f}};
  std::vector<int> Ids;
  engine::Ref<Tuning> Next;
  // The order of these calls is the key order in the JSON text. Members go in by reference, so the
  // same list serves both writing and reading.
  void fields(engine::Fields& f) override {
    f("On", On);
    f("Count", Count);
    f("Speed", Speed);
    f("Title", Title);
    f("Offset", Offset);
    f("Animal", Animal);
    f("Steps", Steps);
    f("Ids", Ids);
    f("Next", Next);
  }
};

class AssetTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Ties the "class" text in the files, and the name given to create(), to this type.
    engine::AssetStore::registerClass<Tuning>("Tuning");
  }
};

TEST_F(AssetTest, JsonFormListsEveryFieldInOrder) {
  Tuning t;
  EXPECT_EQ(t.toJson(),
            R"({"On":true,"Count":3,"Speed":1.5,"Title":"Hunt","Offset":[1.0,2.0,3.0],"Animal":1,)"
            R"("Steps":[{"Price":10,"Value":0.5}],"Ids":[],"Next":null})");
}

TEST_F(AssetTest, ReadingOverwritesOnlyTheNamedFields) {
  Tuning t;
  // Steps grows from one default element to two. The first is updated in place, the second starts
  // from Step's own defaults, so its Price is 0.
  ASSERT_TRUE(t.fromJson(R"({"Count": 7, "Steps": [{"Price": 20}, {"Value": 2}], "Ids": [4, 5]})"));
  EXPECT_EQ(t.Count, 7);
  EXPECT_EQ(t.Title, "Hunt");
  EXPECT_FLOAT_EQ(t.Speed, 1.5f);
  ASSERT_EQ(t.Steps.size(), 2u);
  EXPECT_EQ(t.Steps[0].Price, 20);
  EXPECT_FLOAT_EQ(t.Steps[0].Value, 0.5f);  // kept: the element named only Price
  EXPECT_EQ(t.Steps[1].Price, 0);
  EXPECT_EQ(t.Ids, (std::vector<int>{4, 5}));

  // Wrong types keep the field, with one warning each; a text that is not an object is refused.
  ASSERT_TRUE(t.fromJson(R"({"Count": "many", "Speed": true, "Offset": [1], "On": 0, "Animal": 0})"));
  EXPECT_EQ(t.Count, 7);
  EXPECT_FLOAT_EQ(t.Speed, 1.5f);
  EXPECT_FALSE(t.On);
  EXPECT_EQ(t.Animal, Kind::Deer);
  // The three are Count, Speed and Offset. A 0 is accepted for both On and Animal, so those change
  // without a warning.
  EXPECT_EQ(logs().count(engine::log::Level::Warning), 3);
  EXPECT_TRUE(logs().contains("field 'Count' is not a whole number"));
  EXPECT_FALSE(t.fromJson("[1, 2]"));
  EXPECT_FALSE(t.fromJson("{broken"));
  // A whole number past the field's range is refused, not wrapped.
  EXPECT_TRUE(t.fromJson(R"({"Count": 99999999999})"));
  // 99999999999 is beyond a 32-bit int's 2147483647. The call still returns true, since a bad
  // field costs only a warning.
  EXPECT_EQ(t.Count, 7);
  EXPECT_TRUE(logs().contains("field 'Count' is not a whole number in range"));
}

TEST_F(AssetTest, LoadsByNameFromJsonFilesWithReferences) {
  auto write = [&](const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before any
    // load.
    std::ofstream(dataDir() / (name + ".json")) << text;
  };
  // The two files name each other, so resolving Second's reference has to find the First already
  // being loaded instead of starting over.
  write("First", R"({"class": "Tuning", "Count": 1, "Next": "Second"})");
  write("Second", R"({"class": "Tuning", "Count": 2, "Next": "First"})");
  write("Broken", R"({"class": "Nope"})");
  eng().assets().addSearchFolder(dataDir().string());

  engine::Ref<Tuning> first = eng().assets().load<Tuning>("First");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->className(), "Tuning");
  ASSERT_TRUE(first->Next);
  EXPECT_EQ(first->Next->Count, 2);
  EXPECT_EQ(first->Next->Next.get(), first.get());  // one instance per name
  EXPECT_EQ(eng().assets().load("First").get(), first.get());

  EXPECT_EQ(eng().assets().load("Missing"), nullptr);
  EXPECT_EQ(eng().assets().load("Broken"), nullptr);
  EXPECT_EQ(eng().assets().load("../First"), nullptr);
  EXPECT_TRUE(logs().contains("class 'Nope' is not registered"));
  EXPECT_TRUE(logs().contains("asset 'Missing' not found"));

  // No file called Made is written here: create() needs only the registered class, and the result
  // is then known by name.
  auto made = eng().assets().create("Tuning", "Made");
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(eng().assets().loaded("Made"));
}

}  // namespace
