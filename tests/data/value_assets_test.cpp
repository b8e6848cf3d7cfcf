// The typed value assets: their JSON form (names, order, partial reads), save, load and reset
// against the save store, the range clamp and the type tests of SO_Value.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/SO_Bool.h"
#include "data/SO_Float.h"
#include "data/SO_Int.h"
#include "data/SO_String.h"
#include "data/SO_Value.h"
#include "data/register_value_assets.h"
#include "engine/storage/storage.h"
#include "support/engine_test.h"
#include "support/raw_store.h"

namespace {

using nlohmann::ordered_json;
using VelmorScripts::SO_Bool;
using VelmorScripts::SO_Float;
using VelmorScripts::SO_Int;
using VelmorScripts::SO_String;
using VelmorScripts::SO_Value;

// Checks the value assets first on their own, as JSON text read and written, and then inside an
// engine with a save store. The store tests create an asset by class name, set it up from JSON,
// run save, load or reset on it through one helper, and read its Value back from its JSON form.
// Class registration therefore has to come before any asset is made. Member order is checked with
// ordered_json, since the default JSON type of the library sorts its keys.
std::vector<std::string> keys(const std::string& json) {
  std::vector<std::string> out;
  ordered_json j = ordered_json::parse(json);
  for (auto& [k, v] : j.items()) out.push_back(k);
  return out;
}

TEST(ValueAssetJson, FieldsAppearUnderTheirNamesInDeclarationOrderWithTheirDefaults) {
  SO_Float f;
  // Parsed forms are compared here, so a written 1.0 equals the expected 1, yet the order of the
  // members still counts because ordered_json keeps them as a sequence. The next checks compare
  // the exact text.
  EXPECT_EQ(
      ordered_json::parse(f.toJson()),
      ordered_json::parse(R"({"Value":1,"ValueRange":{"LowerLimit":-90,"UpperLimit":90},"startValue":1})"));
  SO_Int i;
  EXPECT_EQ(i.toJson(), R"({"Value":1,"startValue":1})");
  SO_Bool b;
  EXPECT_EQ(b.toJson(), R"({"Value":false,"startValue":false})");
  SO_String s;
  EXPECT_EQ(s.toJson(), R"({"Value":"","startValue":""})");
  SO_Value v;
  EXPECT_EQ(keys(v.toJson()), (std::vector<std::string>{
                                  "EnmValueType", "MinValue", "MaxValue", "ValueRange", "Value", "startValue",
                                  "ValueBool", "startValueBool", "ValueInt", "startValueInt", "ValueFloat",
                                  "startValueFloat", "ValueString", "startValueString"}));
  auto j = ordered_json::parse(v.toJson());
  EXPECT_EQ(j["EnmValueType"], 0);
  EXPECT_EQ(j["MinValue"], 1.0);
  EXPECT_EQ(j["MaxValue"], 5.0);
  EXPECT_EQ(j["ValueInt"], 1);
  EXPECT_EQ(j["startValueFloat"], 1.0);
}

TEST(ValueAssetJson, AReadOverwritesOnlyTheNamedFields) {
  SO_Value v;
  v.ValueString = "kept";
  v.Value = 2;
  // The nested object is merged in the same way as the outer one: only UpperLimit is named, so
  // LowerLimit keeps its -90.
  ASSERT_TRUE(v.fromJson(R"({"ValueInt":7,"EnmValueType":2,"ValueRange":{"UpperLimit":10}})"));
  EXPECT_EQ(v.ValueInt, 7);
  EXPECT_TRUE(v.IsValueTypeInt());
  EXPECT_FLOAT_EQ(v.ValueRange.UpperLimit, 10);
  EXPECT_FLOAT_EQ(v.ValueRange.LowerLimit, -90);
  EXPECT_EQ(v.ValueString, "kept");
  EXPECT_FLOAT_EQ(v.Value, 2);
  EXPECT_EQ(v.startValueInt, 1);

  // The private start value is part of the form: a designer's asset sets it.
  SO_Float f;
  ASSERT_TRUE(f.fromJson(R"({"startValue":-12.5})"));
  EXPECT_FLOAT_EQ(f.getStartValue(), -12.5);
  EXPECT_FLOAT_EQ(f.Value, 1);

  // Round trip: every field survives a write and a read into a fresh asset.
  SO_Value copy;
  ASSERT_TRUE(copy.fromJson(v.toJson()));
  // Comparing the whole text covers fields this test does not name, including private ones.
  EXPECT_EQ(copy.toJson(), v.toJson());
}

TEST(ValueAssetJson, ADecimalWithTrailingJunkIsRefusedAndTheFieldKept) {
  SO_Float f;
  ASSERT_TRUE(f.fromJson(R"({"startValue":-12.5})"));
  // As a text the value is not a number; as a bare token the document is not JSON.
  f.fromJson(R"({"startValue":"0.75x"})");
  // Only the kept field is checked after the quoted text; whether that read reports success is
  // left open.
  EXPECT_FLOAT_EQ(f.getStartValue(), -12.5);
  EXPECT_FALSE(f.fromJson(R"({"startValue":0.75x})"));
  EXPECT_FLOAT_EQ(f.getStartValue(), -12.5);
}

TEST(ValueAssetTypes, IsValueTypeMatchesOnlyItsOwnTag) {
  using VelmorScripts::EnumValueTypes;
  // The four flags stand for Bool, Int, Float and String in that order, matching the four checks
  // in the loop.
  struct Row {
    EnumValueTypes type;
    bool b, i, f, s;
  };
  const Row rows[] = {{EnumValueTypes::None, false, false, false, false},
                      {EnumValueTypes::Bool, true, false, false, false},
                      {EnumValueTypes::Int, false, true, false, false},
                      {EnumValueTypes::Float, false, false, true, false},
                      {EnumValueTypes::String, false, false, false, true}};
  for (const auto& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.type));
    SO_Value v;
    v.EnmValueType = r.type;
    EXPECT_EQ(v.IsValueTypeBool(), r.b);
    EXPECT_EQ(v.IsValueTypeInt(), r.i);
    EXPECT_EQ(v.IsValueTypeFloat(), r.f);
    EXPECT_EQ(v.IsValueTypeString(), r.s);
  }
}

TEST(ValueAssetRange, ChangeValueClampsToTheRange) {
  struct Row {
    float lower, upper, given, expected;
  };
  // Both limits are allowed values: with -80 to 0, a given -80 stays, -80.5 becomes -80 and 3
  // becomes 0.
  const Row rows[] = {{-90, 90, 120, 90}, {-90, 90, -200, -90}, {-90, 90, 12.5f, 12.5f},
                      {-80, 0, 3, 0},     {-80, 0, -80, -80},   {-80, 0, -80.5f, -80}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.given);
    SO_Float f;
    // The limits are set as plain fields and take effect at the next ChangeValue, which is the
    // call that clamps.
    f.ValueRange.LowerLimit = r.lower;
    f.ValueRange.UpperLimit = r.upper;
    f.ChangeValue(r.given);
    EXPECT_FLOAT_EQ(f.Value, r.expected);
  }
}

// --- save, load, reset ---

class ValueAssetStoreTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // make() asks the asset store for classes by name, so they must be registered first.
    data::registerValueAssetClasses();
  }
  engine::SaveStore& saves() { return eng().service<engine::Storage>().saves(); }
  std::shared_ptr<engine::DataAsset> make(const std::string& cls, const std::string& name,
                                          const std::string& json) {
    auto a = eng().assets().create(cls, name);
    // A failed creation is recorded here but null is still returned, so callers assert on the
    // result before they use it.
    EXPECT_TRUE(a) << cls;
    if (a) {
      EXPECT_TRUE(a->fromJson(json));
    }
    return a;
  }
  // Going through the JSON form lets one helper read Value from all five classes, whatever its
  // type.
  static ordered_json value(engine::DataAsset& a) { return ordered_json::parse(a.toJson())["Value"]; }
};

// Calls one of the three operations on whichever value class `a` is.
void call(engine::DataAsset& a, const char* op) {
  // The generic lambda is compiled once for each class, so the calls go to the class that the
  // casts below find. A text other than the three names does nothing.
  auto run = [op](auto* t) {
    if (std::string(op) == "save") t->FncSaveData();
    if (std::string(op) == "load") t->FncLoadData();
    if (std::string(op) == "reset") t->FncResetData();
  };
  // The first cast that fits ends the function; only an asset of none of the five classes reaches
  // the failure at the end.
  if (auto* t = dynamic_cast<SO_Bool*>(&a)) return run(t);
  if (auto* t = dynamic_cast<SO_Int*>(&a)) return run(t);
  if (auto* t = dynamic_cast<SO_Float*>(&a)) return run(t);
  if (auto* t = dynamic_cast<SO_String*>(&a)) return run(t);
  if (auto* t = dynamic_cast<SO_Value*>(&a)) return run(t);
  ADD_FAILURE() << "not a value asset";
}

// One class's expectations. The saved value differs from the one it is changed to, so a load that
// did nothing would be noticed.
struct StoreRow {
  const char* cls;
  const char* designer;  // the asset's JSON form as a designer set it
  ordered_json saved;    // a value saved, changed, then loaded back
  ordered_json other;    // what it was changed to in between
  engine::StoredType storedAs;
  ordered_json missing;  // what a load of a never-saved identifier gives
  ordered_json afterReset;
};

TEST_F(ValueAssetStoreTest, SaveLoadAndResetFollowEachClassesRules) {
  using engine::StoredType;
  // The classes differ in what a missing identifier gives. SO_Float falls back to its startValue,
  // -20 here, while SO_Int gives 1 although startValue is 3, and SO_Bool gives false although
  // startValue is true. Reset restores startValue in all but SO_Value.
  const std::vector<StoreRow> rows = {
      {"SO_Bool", R"({"Value":false,"startValue":true})", true, false, StoredType::Bool, false, true},
      {"SO_Int", R"({"Value":5,"startValue":3})", 7, 2, StoredType::Int, 1, 3},
      {"SO_Float", R"({"Value":-3,"startValue":-20})", -12.5, 0.5, StoredType::Float, -20.0, -20.0},
      {"SO_String", R"({"Value":"a","startValue":"abc"})",
       "Gr\xC3\xB6\xC3\x9F"
       "e",
       "b", StoredType::Text, "", "abc"},
      // SO_Value keeps only its decimal Value, and resets it to 1 whatever startValue says.
      {"SO_Value", R"({"Value":4,"startValue":3,"ValueInt":9})", 2.5, 4.0, StoredType::Float, 1.0, 1.0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.cls);
    std::string id = std::string("Setting") + r.cls;
    auto a = make(r.cls, id, r.designer);
    ASSERT_TRUE(a);

    // Never saved: the class's default for a missing identifier.
    call(*a, "load");
    EXPECT_EQ(value(*a), r.missing);

    // The braces build an object such as {"Value":7}, and as a read touches only the named fields,
    // startValue stays as the designer set it for the reset below.
    a->fromJson(ordered_json{{"Value", r.saved}}.dump());
    call(*a, "save");
    a->fromJson(ordered_json{{"Value", r.other}}.dump());
    call(*a, "load");
    EXPECT_EQ(value(*a), r.saved);

    auto entries = saves().entries();
    // One entry in total: the load of the missing identifier wrote nothing, and the save wrote no
    // side entries.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, id);  // under the asset's own name, nothing added
    EXPECT_EQ(entries[0].type, r.storedAs);

    call(*a, "reset");
    EXPECT_EQ(value(*a), r.afterReset);
    // The next row again expects exactly one entry, so the store has to be emptied between rows.
    saves().eraseAll();
  }
}

TEST_F(ValueAssetStoreTest, SavedValuesSurviveARestart) {
  {
    // This pointer ends with the block, so the test holds no asset of the old engine when it
    // restarts.
    auto music = make("SO_Float", "Music", R"({"startValue":-10})");
    // -33 lies within the default range of -90 to 90, so the clamp leaves it alone, and it differs
    // from the startValue of -10 that a missing entry would give.
    std::static_pointer_cast<SO_Float>(music)->ChangeValue(-33);
    call(*music, "save");
  }
  restartEngine();
  data::registerValueAssetClasses();
  auto music = make("SO_Float", "Music", R"({"startValue":-10})");
  call(*music, "load");
  EXPECT_EQ(value(*music), -33.0);
}

TEST_F(ValueAssetStoreTest, AWrongTypeOrAnUnreadableDecimalReadsAsTheDefaultWithOneWarning) {
  struct Row {
    const char* cls;
    const char* designer;
    // Puts an entry of the wrong kind, or an unreadable one, under the given identifier.
    std::function<void(engine::SaveStore&, const std::string&)> storeWrong;
    ordered_json expected;
  };
  // The expected values are the same defaults a missing identifier gives: 1 for SO_Int, startValue
  // for SO_Float, false, empty text, and 1 for SO_Value.
  std::vector<Row> rows = {
      {"SO_Int", R"({"startValue":4})", [](auto& s, auto& id) { s.saveString(id, "high"); }, 1},
      {"SO_Float", R"({"startValue":-6})", [](auto& s, auto& id) { s.saveString(id, "loud"); }, -6.0},
      {"SO_Bool", R"({"startValue":true})", [](auto& s, auto& id) { s.saveInt(id, 1); }, false},
      {"SO_String", R"({"startValue":"x"})", [](auto& s, auto& id) { s.saveFloat(id, 2.5f); }, ""},
      {"SO_Value", R"({"startValue":3})", [](auto& s, auto& id) { s.saveRecord(id, "[1,2]"); }, 1.0},
  };
  // Decimals stored as text with junk after the number are refused whole, never read as their
  // leading part.
  const std::string file = eng().service<engine::Storage>().path();
  // The answer is ignored. The call makes the store open before raw rows are written into its file
  // from outside.
  saves().exists("opens the store");
  rows.push_back({"SO_Float", R"({"startValue":-6})",
                  [file](auto&, auto& id) { testsupport::writeRawRow(file, "saves", id, "float", "0.5abc"); },
                  -6.0});
  // Even a single trailing space makes the number unreadable.
  rows.push_back({"SO_Value", R"({"startValue":3})",
                  [file](auto&, auto& id) { testsupport::writeRawRow(file, "saves", id, "float", "2.5 "); },
                  1.0});
  for (const auto& r : rows) {
    SCOPED_TRACE(r.cls);
    // The row's position keeps identifiers apart where a class occurs twice: SO_Float gives
    // WrongSO_Float1 and WrongSO_Float5. A shared identifier would blur the count of warnings.
    std::string id = std::string("Wrong") + r.cls + std::to_string(&r - rows.data());
    r.storeWrong(saves(), id);
    auto a = make(r.cls, id, r.designer);
    ASSERT_TRUE(a);
    // Cleared after the setup, so the counts below cover just the two loads, which together may
    // warn only once.
    logs().clear();
    call(*a, "load");
    call(*a, "load");
    EXPECT_EQ(value(*a), r.expected);
    EXPECT_EQ(logs().count(engine::log::Level::Warning, id), 1);
    EXPECT_EQ(logs().count(engine::log::Level::Error), 0);
  }
}

}  // namespace
