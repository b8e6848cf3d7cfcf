// Field lists beyond their JSON form: unknown keys named with the nearest field, hostile values,
// class names taken from the type, component state, overrides on templates, comparison and listing.
#include <gmock/gmock.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/registry.h"
#include "engine/core/scene_state.h"
#include "support/engine_test.h"
#include "support/same_state.h"

namespace {

using engine::Json;
using engine::log::Level;

// The one-byte base limits what JSON may store here: 300 fits an int but not 0 to 255, so reading
// it has to be refused, not wrapped to 44.
enum class Size : std::uint8_t { Small, Large };

struct Range {
  float Min = 0;
  float Max = 1;
  // The member's identifier becomes the JSON key, so renaming Min or Max changes the keys and the
  // texts expected below. The order of these lines is also the order in which the fields are
  // written and listed.
  void fields(engine::Fields& f) {
    ENGINE_FIELD(f, Min);
    ENGINE_FIELD(f, Max);
  }
};

// A record that holds records of its own kind, to nest as deep as the JSON does.
struct Node {
  // A vector of the still incomplete Node is allowed as a member because std::vector supports it;
  // a std::array or a plain Node here would not build.
  std::vector<Node> Kids;
  void fields(engine::Fields& f) { ENGINE_FIELD(f, Kids); }
};

// Has one field for each shape the tests feed it: whole number, decimal, enum, record, array of
// records and recursive record. The defaults matter, since the tests recognise a refused value by
// Value still being 1, Kind still Small and Steps still empty.
struct Counter : engine::DataAsset {
  int Value = 1;
  double Scale = 1;
  Size Kind = Size::Small;
  Range Limits;
  std::vector<Range> Steps;
  Node Tree;
  void fields(engine::Fields& f) override {
    ENGINE_FIELD(f, Value);
    ENGINE_FIELD(f, Scale);
    ENGINE_FIELD(f, Kind);
    ENGINE_FIELD(f, Limits);
    ENGINE_FIELD(f, Steps);
    ENGINE_FIELD(f, Tree);
  }
};

// A component whose onCreate records what it saw, to tell whether overrides came first.
class Sight : public engine::Component {
 public:
  float Zoom = 4;
  std::string Reticle = "dot";
  Range Limits;
  // Left out of fields(), so it never shows up in the expected state or listing. It stays at -1
  // until onCreate runs, which tells "not created yet" from "created with the default 4".
  float zoomAtCreate = -1;
  void fields(engine::Fields& f) override {
    ENGINE_FIELD(f, Zoom);
    ENGINE_FIELD(f, Reticle);
    ENGINE_FIELD(f, Limits);
  }
  void onCreate() override { zoomAtCreate = Zoom; }
};

// References to objects and components, kept by the object's path.
class Spotter : public engine::Component {
 public:
  // Both references start empty and are written as null until a path is applied to them.
  engine::Ref<engine::SceneObject> Target;
  engine::Ref<Sight> Scope;
  void fields(engine::Fields& f) override {
    ENGINE_FIELD(f, Target);
    ENGINE_FIELD(f, Scope);
  }
};

// Exists for its nested type, whose name must come out as "Inner" without the enclosing "Outer".
struct Outer {
  struct Inner {};
};

// Opens all levels first and then closes them, so the text is always balanced. A depth of 2 gives
// {"Kids": [{"Kids": []}]}, which is two JSON levels, an object and an array, for each step of
// depth.
std::string nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += R"({"Kids": [)";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text;
}

class FieldsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::AssetStore::registerClass<Counter>();
    // The root and its child "Lens" both carry a Sight, so a test can tell whether a change
    // reached the right level. Tests fetch the lens as child(0), so a child added before it would
    // break them.
    eng().registerTemplate("Scope", [](engine::Engine& e, engine::SceneObject& root) {
      root.addComponent<Sight>();
      e.createObject("Lens", &root.transform()).addComponent<Sight>();
    });
  }
  // Counts since the last logs().clear(), so a test that wants the count for one step has to clear
  // first.
  int warnings() { return logs().count(Level::Warning); }
};

TEST_F(FieldsTest, UnknownKeysAreOneWarningNamingTheAssetKeyAndNearestField) {
  struct Case {
    const char* json;
    const char* warning;  // nullptr: none
  };
  // The expected text is searched for within the log, which is why the 'scale' case can leave off
  // the ending. That case also shows that keys are case sensitive: 'scale' does not set Scale.
  const std::vector<Case> cases = {
      {R"({"Valeu": 5})", "asset 'C': unknown key 'Valeu' (nearest field: 'Value'); ignored"},
      {R"({"Limits": {"Mx": 2}})", "asset 'C'.Limits: unknown key 'Mx' (nearest field: 'Max'); ignored"},
      // Repeated in every element of an array: reported once, at the first.
      {R"({"Steps": [{"Mn": 1}, {"Mn": 2}, {"Mn": 3}]})",
       "asset 'C'.Steps[0]: unknown key 'Mn' (nearest field: 'Min'); ignored"},
      {R"({"scale": 2})", "asset 'C': unknown key 'scale' (nearest field: 'Scale')"},
      {R"({"Value": 5, "Scale": 2, "Limits": {"Min": 1}, "Steps": [{"Max": 3}]})", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    logs().clear();
    Counter counter;
    // The name set here is what the warnings quote as asset 'C'.
    counter.setName("C");
    ASSERT_TRUE(counter.fromJson(c.json));
    // Checks the exact number, so the three 'Mn' keys in Steps fail the test if they are reported
    // once per element.
    EXPECT_EQ(warnings(), c.warning ? 1 : 0);
    if (c.warning) {
      EXPECT_TRUE(logs().contains(c.warning));
    }
    // Looks for the key with its quotes, so "Valeu" does not count as "Value". Where the key is
    // present the value must be 5, otherwise the default 1 must have survived.
    EXPECT_EQ(counter.Value, std::string(c.json).find("\"Value\"") == std::string::npos ? 1 : 5);
  }

  // A file's "class" member is no field and no typo.
  std::ofstream(dataDir() / "Typo.json") << R"({"class": "Counter", "Valeu": 5})";
  // The stream above was a temporary, so the file is already flushed and closed when the store
  // looks for it. The asset is then loaded by file name without the extension, and the warning
  // uses that same name.
  eng().assets().addSearchFolder(dataDir().string());
  logs().clear();
  ASSERT_TRUE(eng().assets().load("Typo"));
  // A second warning here would mean that "class" had been taken for an unknown field.
  EXPECT_EQ(warnings(), 1);
  EXPECT_TRUE(logs().contains("asset 'Typo': unknown key 'Valeu' (nearest field: 'Value')"));
}

TEST_F(FieldsTest, HostileValuesAreOneLineAndKeepTheField) {
  struct Case {
    const char* name;
    std::string json;
    Level level;
    const char* line;
  };
  // 18446744073709551616 is 2 to the 64th, one more than the largest unsigned 64-bit number. 1e400
  // is beyond a double (about 1.8e308), so the text fails as a whole with an error, while the
  // other cases are valid JSON and cost one field and a warning. The deep case nests 20000
  // records, enough to exhaust the stack if reading recursed without a limit.
  const std::vector<Case> cases = {
      {"past every whole number", R"({"Value": 18446744073709551616})", Level::Warning,
       "field 'Value' is not a whole number"},
      {"past the JSON number range", R"({"Value": 1e400})", Level::Error, "is not one object"},
      {"narrow enum overflow", R"({"Kind": 300})", Level::Warning,
       "field 'Kind' is not a whole number in range"},
      {"negative narrow enum", R"({"Kind": -1})", Level::Warning,
       "field 'Kind' is not a whole number in range"},
      {"decimal into enum", R"({"Kind": 1.5})", Level::Warning, "field 'Kind' is not a whole number"},
      {"record given an array", R"({"Limits": [[[1]]]})", Level::Warning, "field 'Limits' is not an object"},
      {"array given a record", R"({"Steps": {"Min": 1}})", Level::Warning, "field 'Steps' is not an array"},
      {"deep nesting", R"({"Tree": )" + nested(20000) + "}", Level::Warning, "nested too deeply to read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    logs().clear();
    Counter counter;
    counter.setName("C");
    counter.fromJson(c.json);
    // The sum allows one line of either severity, and the next check pins that line to the
    // expected level and text. Together they rule out an extra message.
    EXPECT_EQ(logs().count(Level::Warning) + logs().count(Level::Error), 1);
    EXPECT_EQ(logs().count(c.level, c.line), 1);
    EXPECT_EQ(counter.Value, 1);
    EXPECT_EQ(counter.Kind, Size::Small);
    EXPECT_TRUE(counter.Steps.empty());
  }
  // Within range, the narrow enum reads.
  Counter counter;
  // Enumerators count from 0, so 1 is Large. This guards against a range check that refuses valid
  // values too.
  ASSERT_TRUE(counter.fromJson(R"({"Kind": 1, "Scale": 2.5})"));
  EXPECT_EQ(counter.Kind, Size::Large);
  EXPECT_DOUBLE_EQ(counter.Scale, 2.5);
}

TEST_F(FieldsTest, ClassNamesComeFromTheTypeWithoutQualifiers) {
  EXPECT_EQ(engine::className<Counter>(), "Counter");  // in an unnamed namespace
  EXPECT_EQ(engine::className<engine::AssetStore>(), "AssetStore");
  EXPECT_EQ(engine::className<Outer::Inner>(), "Inner");
  EXPECT_TRUE(engine::AssetStore::hasClass("Counter"));

  engine::ComponentClasses::registerClass<Sight>();
  EXPECT_TRUE(engine::ComponentClasses::has("Sight"));
  auto& object = eng().createObject("Holder");
  // Adding by name gives null for an unregistered class, as the misspelled 'Sigth' shows below, so
  // the result has to be checked before use.
  ASSERT_NE(engine::ComponentClasses::add("Sight", object), nullptr);
  EXPECT_NE(object.getComponent<Sight>(), nullptr);
  EXPECT_EQ(engine::ComponentClasses::add("Sigth", object), nullptr);
  EXPECT_TRUE(logs().contains("component class 'Sigth' is not registered"));

  // "Valeu" is "Value" with its last two letters swapped. The match is second in the list, so
  // simply returning the first candidate would fail.
  EXPECT_EQ(engine::nearestName("Valeu", {"Scale", "Value", "Kind"}), "Value");
  EXPECT_EQ(engine::nearestName("x", {}), "");
}

TEST_F(FieldsTest, TemplateOverridesAreInPlaceBeforeOnCreate) {
  // Components are keyed by class name and children by object name, and a child's entry has the
  // same shape as the root's, so overrides nest along the object tree.
  const Json overrides = Json::parse(R"({
    "components": {"Sight": {"Zoom": 8, "Limits": {"Max": 12}}},
    "children": {"Lens": {"components": {"Sight": {"Reticle": "cross"}}}}
  })");
  engine::SceneObject* scope = engine::instantiateWithOverrides(eng(), "Scope", overrides);
  ASSERT_NE(scope, nullptr);
  auto* sight = scope->getComponent<Sight>();
  auto* lens = scope->transform().child(0)->object().getComponent<Sight>();
  // Zoom was copied in onCreate, so 8 proves the override was already in place; 4 would mean it
  // came afterwards.
  EXPECT_FLOAT_EQ(sight->zoomAtCreate, 8);
  EXPECT_FLOAT_EQ(sight->Limits.Max, 12);
  // Overriding Max alone leaves Min at its default: a record is merged member by member, not
  // replaced.
  EXPECT_FLOAT_EQ(sight->Limits.Min, 0);
  EXPECT_EQ(sight->Reticle, "dot");
  EXPECT_EQ(lens->Reticle, "cross");
  EXPECT_FLOAT_EQ(lens->Zoom, 4);
  EXPECT_EQ(warnings(), 0);
  EXPECT_EQ(engine::instantiateWithOverrides(eng(), "Nope", overrides), nullptr);

  // Whatever names nothing is one warning with the nearest name; the rest still applies.
  logs().clear();
  // Contains four mistakes, hence four warnings: 'componets', 'Sigth', 'Zom' and 'Lnes'. The call
  // still returns true, and the last argument is the prefix of the messages.
  ASSERT_TRUE(engine::applyOverrides(*scope, std::string_view(R"({
    "componets": {},
    "components": {"Sigth": {"Zoom": 1}, "Sight": {"Zom": 2, "Zoom": 3}},
    "children": {"Lnes": {}}
  })"),
                                     "override of 'Scope'"));
  EXPECT_EQ(warnings(), 4);
  EXPECT_TRUE(logs().contains("override of 'Scope': unknown key 'componets' (nearest: 'components')"));
  EXPECT_TRUE(logs().contains("override of 'Scope': no component of class 'Sigth' (nearest: 'Sight')"));
  EXPECT_TRUE(
      logs().contains("override of 'Scope' component 'Sight': unknown key 'Zom' (nearest field: 'Zoom')"));
  EXPECT_TRUE(logs().contains("override of 'Scope': no child 'Lnes' (nearest: 'Lens')"));
  // The valid Zoom beside the misspelled 'Zom' was applied, while the Zoom of 1 under 'Sigth' went
  // nowhere.
  EXPECT_FLOAT_EQ(sight->Zoom, 3);
}

TEST_F(FieldsTest, HostileOverridesAreOneLine) {
  engine::SceneObject* scope = eng().instantiate("Scope");
  ASSERT_NE(scope, nullptr);
  std::string deep;
  // Adds two objects per round, the "children" map and the "Lens" entry, which is why the closing
  // loop appends two braces.
  for (int i = 0; i < 5000; ++i) deep += R"({"children": {"Lens": )";
  deep += "{}";
  for (int i = 0; i < 5000; ++i) deep += "}}";
  // 1e39 is valid JSON and fits a double, but it is past the largest float (about 3.4e38), so Zoom
  // cannot hold it.
  const std::vector<std::string> cases = {
      "[1, 2]",
      "{broken",
      R"({"components": {"Sight": {"Zoom": 1e39}}})",
      R"({"components": {"Sight": {"Reticle": 7}}})",
      R"({"components": [1]})",
      R"({"children": {"Lens": 5}})",
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(text);
    logs().clear();
    engine::applyOverrides(*scope, std::string_view(text), "override");
    EXPECT_EQ(logs().count(Level::Warning) + logs().count(Level::Error), 1);
  }
  // Overrides nesting deeper than objects may: the applicable part applies, then one error.
  logs().clear();
  // Builds 101 objects, each named "Lens" and each the child of the one before, so the override
  // finds a matching child at many levels. The variable ends at the deepest object, so the call
  // below climbs back to the root.
  engine::SceneObject* chain = &eng().createObject("Lens");
  for (int i = 0; i < 100; ++i) chain = &eng().createObject("Lens", &chain->transform());
  EXPECT_FALSE(engine::applyOverrides(chain->transform().root().object(), std::string_view(deep), "deep"));
  EXPECT_EQ(logs().count(Level::Error, "nest more than"), 1);
  EXPECT_EQ(logs().lines().size(), 1u);
  // This is the Sight that was given 1e39 in the loop; the refused value left the default 4.
  EXPECT_FLOAT_EQ(scope->getComponent<Sight>()->Zoom, 4);
}

TEST_F(FieldsTest, StatesShowFieldsCompareAndListForTheInspector) {
  engine::SceneObject* a = eng().instantiate("Scope", engine::Vec3(1, 2, 3));
  engine::SceneObject* b = eng().instantiate("Scope", engine::Vec3(1, 2, 3));
  ASSERT_TRUE(a && b);
  auto* sight = a->getComponent<Sight>();
  sight->Limits.Max = 2.5f;

  // Compares the exact text, so it fixes the key order, the decimals on whole floats (4.0) and the
  // absence of zoomAtCreate. Limits uses 2.5 because a float holds it exactly and prints it
  // without extra digits.
  EXPECT_EQ(engine::componentState(*sight).dump(),
            R"({"class":"Sight","enabled":true,"fields":{"Zoom":4.0,"Reticle":"dot",)"
            R"("Limits":{"Min":0.0,"Max":2.5}}})");
  const Json state = engine::objectState(*a);
  EXPECT_EQ(state["name"], "Scope");
  EXPECT_EQ(state["position"], Json::parse("[1.0, 2.0, 3.0]"));
  EXPECT_EQ(state["children"][0]["name"], "Lens");
  EXPECT_EQ(state["children"][0]["components"][0]["class"], "Sight");

  // Equal objects compare equal; a difference names its path and both values.
  b->getComponent<Sight>()->Limits.Max = 2.5f;
  EXPECT_TRUE(testsupport::sameState(engine::objectState(*a), engine::objectState(*b)));
  b->transform().child(0)->object().getComponent<Sight>()->Reticle = "cross";
  b->transform().child(0)->object().getComponent<Sight>()->setEnabled(false);
  // Paths run through child and component indexes as JSON pointers do. The two changes on the lens
  // give two entries, in the order in which the state is written: "enabled" before "fields".
  EXPECT_THAT(engine::jsonDifferences(engine::objectState(*a), engine::objectState(*b)),
              testing::ElementsAre("/children/0/components/0/enabled: true != false",
                                   "/children/0/components/0/fields/Reticle: \"dot\" != \"cross\""));
  // Shows that the comparison can fail, so the equality check above means something.
  EXPECT_FALSE(testsupport::sameState(engine::sceneState(eng()), Json::object()));

  std::vector<std::string> listed;
  // A record is flattened into dotted paths, Limits becoming Limits.Min and Limits.Max, and values
  // are JSON text, so strings keep their quotes.
  for (const auto& f : engine::listFields(*sight)) listed.push_back(f.path + "=" + f.value);
  EXPECT_THAT(listed,
              testing::ElementsAre("Zoom=4.0", "Reticle=\"dot\"", "Limits.Min=0.0", "Limits.Max=2.5"));
}

TEST_F(FieldsTest, ObjectAndComponentReferencesAreKeptByPath) {
  engine::SceneObject* scope = eng().instantiate("Scope");
  ASSERT_NE(scope, nullptr);
  auto& spotter = eng().createObject("Spotter").addComponent<Spotter>();
  EXPECT_EQ(engine::componentState(spotter)["fields"].dump(), R"({"Target":null,"Scope":null})");

  // The same path fills both fields: the type of the reference decides whether it resolves to the
  // object itself or to the Sight on it.
  ASSERT_TRUE(
      engine::applyFields(spotter, Json::parse(R"({"Target": "Scope/Lens", "Scope": "Scope/Lens"})"), "s"));
  EXPECT_EQ(spotter.Target.get(), &scope->transform().child(0)->object());
  EXPECT_EQ(spotter.Scope.get(), scope->transform().child(0)->object().getComponent<Sight>());
  EXPECT_EQ(engine::componentState(spotter)["fields"].dump(),
            R"({"Target":"Scope/Lens","Scope":"Scope/Lens"})");

  // A path that names nothing keeps the reference (one warning); null empties it; a number is refused.
  logs().clear();
  engine::applyFields(spotter, Json::parse(R"({"Target": "Scope/Lnes", "Scope": null})"), "s");
  EXPECT_TRUE(logs().contains("s: field 'Target' names no object 'Scope/Lnes'; kept as it was"));
  EXPECT_TRUE(spotter.Target);
  EXPECT_FALSE(spotter.Scope);
  engine::applyFields(spotter, Json::parse(R"({"Target": 5})"), "s");
  EXPECT_TRUE(logs().contains("s: field 'Target' is not an object path"));
  // One warning for the path that names nothing and one for the number; setting Scope to null
  // added none.
  EXPECT_EQ(warnings(), 2);

  // A reference to a destroyed object reads empty and is written as null.
  eng().destroy(*scope);
  // Target pointed at the lens, a child of the destroyed object, so this covers destruction
  // through the parent as well. No frame is stepped in between.
  EXPECT_EQ(engine::componentState(spotter)["fields"]["Target"], nullptr);
}

}  // namespace
