// Hostile input for the engine core: structural changes from inside callbacks (outside and inside a
// frame), destruction orders, timers and routines that cancel themselves, bad numbers for time and
// for data assets. Each case once crashed, hung or misbehaved; the sanitizer build runs them too.
#include <gmock/gmock.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/message.h"
#include "support/engine_test.h"

namespace {

using engine::Component;
using engine::Ref;
using engine::SceneObject;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A component that runs a hook in the callback it is told to, and records every callback.
class Hooked : public Component {
 public:
  using Hook = std::function<void(Hooked&)>;
  Hooked(std::vector<std::string>* log, std::string id) : log_(log), id_(std::move(id)) {}
  std::vector<std::string>* log_;
  std::string id_;
  Hook create, enable, start, frame, disable, destroy;

  void onCreate() override { run("create", create); }
  void onEnable() override { run("enable", enable); }
  void onStart() override { run("start", start); }
  void onFrame() override { run("frame", frame); }
  void onDisable() override { run("disable", disable); }
  void onDestroy() override { run("destroy", destroy); }

 private:
  void run(const char* what, Hook& h) {
    if (log_) log_->push_back(id_ + ":" + what);
    if (h) {
      Hook once = std::move(h);  // each hook fires once
      h = nullptr;
      once(*this);
    }
  }
};

class EdgeCaseTest : public testsupport::EngineTest {
 protected:
  std::vector<std::string> events;
  Hooked& add(SceneObject& o, const std::string& id) { return o.addComponent<Hooked>(&events, id); }
};

// Structural changes from inside callbacks, when the callback runs outside a frame (setActive,
// setEnabled, a build's end) and inside one. None may free what the caller still walks.
TEST_F(EdgeCaseTest, StructuralChangesInsideCallbacksNeverFreeWhatTheCallerHolds) {
  struct Case {
    const char* name;
    // Builds the scene; returns the object whose activation runs the hooks.
    std::function<void(engine::Engine&, SceneObject& o, SceneObject& other, Hooked& a, Hooked& b)> arrange;
  };
  const std::vector<Case> cases = {
      {"onEnable destroys its own object", [](auto& e, SceneObject& o, auto&, Hooked& a,
                                              auto&) { a.enable = [&e, &o](Hooked&) { e.destroy(o); }; }},
      {"onEnable destroys the parent", [](auto& e, SceneObject&, SceneObject& other, Hooked& a,
                                          auto&) { a.enable = [&e, &other](Hooked&) { e.destroy(other); }; }},
      {"onCreate destroys itself and its object",
       [](auto& e, SceneObject& o, auto&, Hooked& a, auto&) {
         a.create = [&e, &o](Hooked& self) {
           e.destroy(self);
           e.destroy(o);
         };
       }},
      {"onEnable destroys the next component, which adds one",
       [](auto& e, auto&, auto&, Hooked& a, Hooked& b) {
         a.enable = [&e, &b](Hooked&) { e.destroy(b); };
         b.destroy = [](Hooked& self) { self.object().addComponent<Hooked>(nullptr, "late"); };
       }},
      {"onEnable deactivates, onDisable re-activates",
       [](auto&, SceneObject& o, auto&, Hooked& a, Hooked& b) {
         a.enable = [&o](Hooked&) { o.setActive(false); };
         b.disable = [&o](Hooked&) { o.setActive(true); };
       }},
      {"onEnable reparents its object out and destroys the old parent",
       [](auto& e, SceneObject& o, SceneObject& other, Hooked& a, auto&) {
         a.enable = [&e, &o, &other](Hooked&) {
           o.transform().setParent(nullptr);
           e.destroy(other);
         };
       }},
      {"onEnable loads a scene",
       [](auto& e, auto&, auto&, Hooked& a, auto&) { a.enable = [&e](Hooked&) { e.loadScene("empty"); }; }},
      {"onEnable runs a frame",
       [](auto& e, auto&, auto&, Hooked& a, auto&) { a.enable = [&e](Hooked&) { e.stepFrame(1.0f / 60); }; }},
      {"a routine destroys its object as it starts",
       [](auto& e, SceneObject& o, auto&, Hooked& a, auto&) {
         a.enable = [&e, &o](Hooked& self) {
           self.startRoutine([](engine::Engine& en, SceneObject& obj) -> engine::Routine {
             en.destroy(obj);
             obj.setName("still here");  // the object stays until the callbacks are done
             co_await engine::nextFrame();
           }(e, o));
         };
       }},
  };
  eng().registerScene("empty", 0, [](engine::Engine&) {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (SceneObject* r : eng().rootObjects()) eng().destroy(*r);
    events.clear();
    SceneObject& parent = eng().createObject("parent");
    SceneObject& o = eng().createObject("o", &parent.transform());
    o.setActive(false);
    eng().createObject("grandchild", &o.transform());  // the walk goes on into the children
    Hooked& a = add(o, "a");
    Hooked& b = add(o, "b");
    c.arrange(eng(), o, parent, a, b);
    o.setActive(true);  // outside a frame: the hooks run inside setActive
    step(3);
  }
  // Inside a frame, the same changes wait for the frame's end.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("in a frame: ") + c.name);
    for (SceneObject* r : eng().rootObjects()) eng().destroy(*r);
    SceneObject& parent = eng().createObject("parent");
    SceneObject& o = eng().createObject("o", &parent.transform());
    o.setActive(false);
    Hooked& a = add(o, "a");
    Hooked& b = add(o, "b");
    c.arrange(eng(), o, parent, a, b);
    SceneObject& trigger = eng().createObject("trigger");
    add(trigger, "t").frame = [&o](Hooked&) { o.setActive(true); };
    step(3);
  }
}

// A destroy asked for inside a callback outside a frame happens before the next frame runs, so the
// destroyed object's components get no onStart or onFrame.
TEST_F(EdgeCaseTest, ADestroyAskedForInsideACallbackOutsideAFrameHappensBeforeTheNextFrame) {
  SceneObject& o = eng().createObject("o");
  o.setActive(false);
  Hooked& a = add(o, "a");
  Ref<SceneObject> ro(&o);
  a.enable = [this, &o](Hooked&) { eng().destroy(o); };
  o.setActive(true);
  EXPECT_TRUE(ro);  // still there: the caller (setActive) is walking it
  EXPECT_TRUE(ro->destroyed());
  step(1);
  EXPECT_FALSE(ro);
  EXPECT_EQ(events, (std::vector<std::string>{"a:create", "a:enable", "a:disable", "a:destroy"}));
}

// Destroying from onDestroy, outside a frame (a direct destroy, a scene load, the engine going).
TEST_F(EdgeCaseTest, OnDestroyThatDestroysMoreOutsideAFrame) {
  struct Case {
    const char* name;
    std::function<void(SceneObject& a)> act;
  };
  const std::vector<Case> cases = {
      {"direct destroy", [this](SceneObject& a) { eng().destroy(a); }},
      {"scene load", [this](SceneObject&) { eng().loadScene("empty"); }},
      {"engine restart", [this](SceneObject&) { restartEngine(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (eng().scenes().empty()) eng().registerScene("empty", 0, [](engine::Engine&) {});
    events.clear();
    SceneObject& a = eng().createObject("a");
    SceneObject& achild = eng().createObject("achild", &a.transform());
    SceneObject& b = eng().createObject("b");
    Hooked& ha = add(achild, "a");
    Hooked& hb = add(b, "b");
    add(b, "b2");
    ha.destroy = [&b, &hb](Hooked& self) {
      self.engine().destroy(hb);  // a component of another object
      self.engine().destroy(b);
      self.engine().loadScene("empty");
    };
    hb.destroy = [](Hooked& self) { self.object().addComponent<Hooked>(nullptr, "added while dying"); };
    c.act(a);
    step(2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "b:destroy"), 1) << ::testing::PrintToString(events);
    EXPECT_EQ(std::count(events.begin(), events.end(), "b2:destroy"), 1) << ::testing::PrintToString(events);
  }
}

// A child reparented out of a destroyed tree before the frame ends still goes with it, cleanly.
TEST_F(EdgeCaseTest, AChildMovedOutOfADestroyedTreeIsTornDownBeforeItIsFreed) {
  SceneObject& parent = eng().createObject("parent");
  SceneObject& child = eng().createObject("child", &parent.transform());
  add(child, "c");
  SceneObject& killer = eng().createObject("killer");
  add(killer, "k").frame = [&](Hooked&) {
    eng().destroy(parent);
    child.transform().setParent(nullptr);
  };
  Ref<SceneObject> rc(&child);
  step(1);
  EXPECT_FALSE(rc);
  EXPECT_THAT(events, ::testing::Contains("c:destroy"));
  step(2);  // the freed component must not be called again
}

// Timers: cancelling from inside, bad delays and periods.
TEST_F(EdgeCaseTest, TimersCancelledFromInsideAndBadDelays) {
  SceneObject& o = eng().createObject("o");
  Hooked& h = add(o, "h");
  int self = 0, other = 0, repeating = 0, nanRuns = 0, hugeRuns = 0;
  h.invokeRepeating(
      "self",
      [&] {
        ++self;
        h.cancelInvoke("self");
      },
      0.1f, 0.1f);
  h.invoke(
      "first", [&] { h.cancelInvoke("second"); }, 0.2f);
  h.invoke(
      "second", [&] { ++other; }, 0.2f);
  h.invokeRepeating(
      "tiny", [&] { ++repeating; }, 0, 1e-30f);
  h.invoke(
      "nan", [&] { ++nanRuns; }, kNaN);
  h.invokeRepeating(
      "nan period", [&] { ++nanRuns; }, -5, kNaN);
  h.invoke(
      "huge", [&] { ++hugeRuns; }, 3e38f);
  h.invokeRepeating(
      "inf", [&] { ++hugeRuns; }, kInf, kInf);
  step(30);
  EXPECT_EQ(self, 1);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(repeating, 30);  // at most once a frame
  EXPECT_EQ(nanRuns, 2);     // a NaN delay is no delay, a NaN period runs once
  EXPECT_EQ(hugeRuns, 0);
  EXPECT_TRUE(h.isInvoking("huge"));
  h.cancelInvoke();
  EXPECT_FALSE(h.isInvoking());
}

// Routines that stop themselves, lose their owner, or wait a NaN time.
TEST_F(EdgeCaseTest, RoutinesStoppedFromInsideOrLosingTheirOwner) {
  SceneObject& o = eng().createObject("o");
  Hooked& h = add(o, "h");
  int afterStop = 0, ownerGone = 0, nanWoke = 0;
  engine::RoutineId id = 0;
  id = h.startRoutine([](Hooked& c, engine::RoutineId& me, int& after) -> engine::Routine {
    co_await engine::nextFrame();
    c.stopRoutine(me);
    co_await engine::nextFrame();
    ++after;
  }(h, id, afterStop));
  h.startRoutine([](Hooked& c, int& n) -> engine::Routine {
    co_await engine::nextFrame();
    c.engine().destroy(c.object());
    ++n;  // the owner stays until the frame ends
    co_await engine::nextFrame();
    ++n;
  }(h, ownerGone));
  SceneObject& p = eng().createObject("p");
  Hooked& hp = add(p, "p");
  hp.startRoutine([](int& n) -> engine::Routine {
    co_await engine::waitSeconds(kNaN);
    ++n;
  }(nanWoke));
  step(5);
  EXPECT_EQ(afterStop, 0);
  EXPECT_EQ(ownerGone, 1);
  EXPECT_EQ(nanWoke, 1);
}

// Bad real frame times, time scales and step lengths neither hang nor poison time.
TEST_F(EdgeCaseTest, BadTimeInputIsBounded) {
  struct Case {
    const char* name;
    float realSeconds, scale, step;
  };
  const std::vector<Case> cases = {
      {"NaN frame", kNaN, 1, 0.02f},
      {"negative frame", -5, 1, 0.02f},
      {"infinite frame", kInf, 1, 0.02f},
      {"NaN scale", 1.0f / 60, kNaN, 0.02f},
      {"huge scale", 1.0f / 60, 1e30f, 0.02f},
      {"infinite scale", 1.0f / 60, kInf, 0.02f},
      {"tiny step, long frames, huge scale", 10.0f, 1e6f, 1e-9f},
      {"NaN step", 1.0f / 60, 1, kNaN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restartEngine();
    eng().time().setScale(c.scale);
    eng().time().setPhysicsStep(c.step);
    step(3, c.realSeconds);
    const engine::Time& t = eng().time();
    EXPECT_TRUE(std::isfinite(t.now()));
    EXPECT_TRUE(std::isfinite(t.realNow()));
    EXPECT_TRUE(std::isfinite(t.physicsNow()));
    EXPECT_TRUE(std::isfinite(t.scale()));
    EXPECT_TRUE(std::isfinite(t.physicsStep()) && t.physicsStep() > 0);
    EXPECT_LE(t.physicsStepCount(), 3 * engine::Time::kMaxPhysicsStepsPerFrame);
  }
  // A long step length leaves a large remainder; shrinking the step must not replay it at once.
  restartEngine();
  eng().time().setPhysicsStep(1000);
  step(1, 10.0f);
  eng().time().setScale(100);
  step(30, 1.0f);
  eng().time().setScale(1);
  eng().time().setPhysicsStep(0.0001f);
  const long long before = eng().time().physicsStepCount();
  step(1);
  EXPECT_LE(eng().time().physicsStepCount() - before, engine::Time::kMaxPhysicsStepsPerFrame);
}

// Message arguments out of every range convert without undefined behaviour.
TEST_F(EdgeCaseTest, MessageArgumentsOutOfRange) {
  EXPECT_EQ(engine::MessageArg(1e30f).asInt(), std::numeric_limits<int>::max());
  EXPECT_EQ(engine::MessageArg(-1e30f).asInt(), std::numeric_limits<int>::min());
  EXPECT_EQ(engine::MessageArg(kNaN).asInt(), 0);
  EXPECT_EQ(engine::MessageArg("99999999999999999999").asInt(), std::numeric_limits<int>::max());
  EXPECT_EQ(engine::MessageArg("-99999999999999999999").asInt(), std::numeric_limits<int>::min());
}

// Templates that instantiate others, themselves, or destroy their root.
TEST_F(EdgeCaseTest, TemplatesInsideTemplates) {
  eng().registerTemplate("leaf", [](engine::Engine&, SceneObject& root) { root.setTag("leaf"); });
  eng().registerTemplate("tree", [](engine::Engine& e, SceneObject& root) {
    e.instantiate("leaf", engine::Vec3(1), engine::Quat(1, 0, 0, 0), &root.transform());
  });
  eng().registerTemplate("self", [](engine::Engine& e, SceneObject& root) {
    e.instantiate("self", engine::Vec3(0), engine::Quat(1, 0, 0, 0), &root.transform());
  });
  eng().registerTemplate("suicide", [](engine::Engine& e, SceneObject& root) { e.destroy(root); });
  SceneObject* tree = eng().instantiate("tree");
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->transform().childCount(), 1);
  EXPECT_EQ(eng().instantiate("suicide"), nullptr);
  SceneObject* self = eng().instantiate("self");  // endless: cut off with an error
  EXPECT_NE(self, nullptr);
  EXPECT_TRUE(logs().contains("template 'self' nests too deeply"));
  step(1);
}

// Every kind of field against hostile JSON: wrong types, numbers past the field's range, wrong
// sizes, deep nesting, missing and self references, a throwing onLoaded.
enum class Mode { Off, On };
struct Part {
  int Level = 1;
  std::vector<Part> Inner;  // a record that nests itself
  void fields(engine::Fields& f) {
    f("Level", Level);
    f("Inner", Inner);
  }
};
struct Probe : engine::DataAsset {
  bool Flag = true;
  int Int = 7;
  long long Long = 7;
  float Float = 7;
  double Double = 7;
  std::string Text = "seven";
  engine::Vec3 Where{7, 7, 7};
  Mode How = Mode::On;
  std::vector<Part> Parts;
  std::vector<char> Flags;
  engine::Ref<Probe> Other;
  void fields(engine::Fields& f) override {
    f("Flag", Flag);
    f("Int", Int);
    f("Long", Long);
    f("Float", Float);
    f("Double", Double);
    f("Text", Text);
    f("Where", Where);
    f("How", How);
    f("Parts", Parts);
    f("Flags", Flags);
    f("Other", Other);
  }
  void onLoaded() override {
    if (Text == "throw") throw 42;  // not a std::exception
    if (Text == "refuse") engine::contentFail("refused");
  }
};

TEST_F(EdgeCaseTest, HostileJsonKeepsFieldsAndNeverMisbehaves) {
  struct Case {
    const char* json;
    const char* warning;  // a text of the expected warning
  };
  const std::vector<Case> cases = {
      {R"({"Int": 1e300})", "'Int' is not a whole number"},
      {R"({"Int": 3000000000})", "'Int' is not a whole number"},
      {R"({"Long": 9.223372036854775808e18})", "'Long' is not a whole number"},
      {R"({"Long": 18446744073709551615})", "'Long' is not a whole number"},
      {R"({"Float": 1e300})", "'Float' is not a number"},
      {R"({"Float": -1e39})", "'Float' is not a number"},
      {R"({"Float": "7"})", "'Float' is not a number"},
      {R"({"Where": [1, 2]})", "'Where' is not an array of numbers"},
      {R"({"Where": [1, 2, 3, 4]})", "'Where' is not an array of numbers"},
      {R"({"Where": [1, 2, 1e300]})", "'Where' is not an array of numbers"},
      {R"({"Where": {"x": 1}})", "'Where' is not an array of numbers"},
      {R"({"How": 1e10})", "'How' is not a whole number"},
      {R"({"How": "On"})", "'How' is not a whole number"},
      {R"({"Parts": {"Level": 2}})", "'Parts' is not an array"},
      {R"({"Parts": [3, "x", null]})", "is not an object"},
      {R"({"Flag": "yes"})", "'Flag' is not a truth value"},
      {R"({"Text": 7})", "'Text' is not a text"},
      {R"({"Other": 7})", "'Other' is not an asset name"},
      {R"({"Other": "Nobody"})", "asset 'Nobody' not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    logs().clear();
    Probe p;
    p.setName("probe");
    EXPECT_TRUE(p.fromJson(c.json, &eng().assets()));
    EXPECT_EQ(p.Int, 7);
    EXPECT_EQ(p.Long, 7);
    EXPECT_EQ(p.Float, 7.0f);
    EXPECT_EQ(p.Where, engine::Vec3(7));
    EXPECT_EQ(p.How, Mode::On);
    EXPECT_EQ(p.Text, "seven");
    EXPECT_TRUE(logs().contains(c.warning)) << (logs().lines().empty() ? "" : logs().lines().back().text);
    EXPECT_FALSE(p.toJson().empty());
  }
  // Deep nesting: of plain JSON (not read), and of a record that nests itself.
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "[";
  Probe p;
  EXPECT_FALSE(p.fromJson(deep));
  std::string nested = R"({"Parts": [)";
  for (int i = 0; i < 100000; ++i) nested += R"({"Inner": [)";
  for (int i = 0; i < 100000; ++i) nested += "]}";
  nested += "]}";
  EXPECT_TRUE(p.fromJson(nested));
  EXPECT_TRUE(logs().contains("nested too deeply"));
  EXPECT_FALSE(p.toJson().empty());
  // Truth values in a list, and a text that is not UTF-8 in the written form.
  EXPECT_TRUE(p.fromJson(R"({"Flags": [true, false, 1]})"));
  EXPECT_EQ(p.Flags, (std::vector<char>{1, 0, 1}));
  p.Text = "\xff\xfe";
  EXPECT_THAT(p.toJson(), ::testing::HasSubstr("\"Text\""));
}

TEST_F(EdgeCaseTest, AssetsThatRefuseThemselvesOrReferToThemselves) {
  engine::AssetStore::registerClass<Probe>("Probe");
  const std::string folder = dataDir().string();
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(folder + "/" + name + ".json") << text;
  };
  write("Self", R"({"class": "Probe", "Other": "Self"})");
  write("Thrower", R"({"class": "Probe", "Text": "throw"})");
  write("Refuser", R"({"class": "Probe", "Text": "refuse", "Other": "Self"})");
  write("PointsAtRefuser", R"({"class": "Probe", "Other": "Refuser"})");
  eng().assets().addSearchFolder(folder);
  auto self = eng().assets().load<Probe>("Self");
  ASSERT_TRUE(self);
  EXPECT_EQ(self->Other.get(), self.get());
  EXPECT_FALSE(eng().assets().load<Probe>("Thrower"));
  EXPECT_FALSE(eng().assets().loaded("Thrower"));
  EXPECT_FALSE(eng().assets().load<Probe>("Refuser"));
  auto p = eng().assets().load<Probe>("PointsAtRefuser");
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->Other);
}

// Loads asked for from inside a builder, an onDestroy or during an asynchronous load, and an engine
// that goes while timers, routines and loads are still pending.
TEST_F(EdgeCaseTest, LoadsFromInsideLoadsAndAnEngineGoingWithWorkPending) {
  auto scene = [this](const char* next) {
    return [this, next](engine::Engine& e) {
      SceneObject& o = e.createObject("in scene");
      Hooked& h = add(o, "h");
      h.invoke(
          "later", [] {}, 100);
      h.startRoutine([]() -> engine::Routine { co_await engine::waitSeconds(100); }());
      h.destroy = [next](Hooked& self) {
        if (*next) self.engine().loadScene(next);
      };
      if (*next) e.loadScene(next);
    };
  };
  eng().registerScene("a", 0, scene("b"));
  eng().registerScene("b", 1, scene(""));
  eng().registerScene("c", 2, scene("a"));
  EXPECT_TRUE(eng().loadScene("a"));  // its builder asks for "b": that comes before the next frame
  step(1);
  EXPECT_EQ(eng().activeScene().name, "b");
  auto load = eng().loadSceneAsync("c");
  auto second = eng().loadSceneAsync(0);
  ASSERT_TRUE(load && second);
  step(12);
  EXPECT_TRUE(load->done());
  EXPECT_TRUE(second->done());
  EXPECT_EQ(eng().rootObjects().size(), 1u);
  eng().loadScene("c");
  eng().loadScene("b");  // the load's onDestroy asks for "a": that waits for the next frame
  EXPECT_EQ(eng().activeScene().name, "b");
  step(1);
  EXPECT_EQ(eng().activeScene().name, "b");  // "a", whose builder asks for "b" again
  EXPECT_EQ(eng().rootObjects().size(), 1u);
  eng().loadSceneAsync("c");
  step(1);
  restartEngine();  // a load, timers and routines still pending
  EXPECT_EQ(engine::Engine::current(), &eng());
  // Engines may go in any order: the current one is the newest still alive.
  auto older = std::make_unique<engine::Engine>(1);
  auto newer = std::make_unique<engine::Engine>(2);
  older.reset();
  EXPECT_EQ(engine::Engine::current(), newer.get());
  newer.reset();
  EXPECT_EQ(engine::Engine::current(), &eng());
}

// A service hook that throws is logged like a callback; the frame and the next frames go on.
class ThrowingService : public engine::Service {
 public:
  explicit ThrowingService(engine::Engine&) {}
  void beginFrame() override { engine::contentFail("bad input table"); }
  void physicsStep(float) override { throw 1; }
  void endFrame() override { engine::contentFail("bad end"); }
};

TEST_F(EdgeCaseTest, AThrowingServiceHookDoesNotStopTheFrame) {
  eng().service<ThrowingService>();
  SceneObject& o = eng().createObject("o");
  add(o, "a");
  step(3);
  EXPECT_EQ(std::count(events.begin(), events.end(), "a:frame"), 3);
  EXPECT_FALSE(eng().inFrame());
  EXPECT_TRUE(logs().contains("bad input table"));
}

// A message handler that destroys its object outside a frame: the other handlers still run.
class Killer : public Component {
 public:
  int got = 0;
  void Hit() {
    ++got;
    engine().destroy(object());
  }
  const engine::MessageTableBase* messageTable() const override {
    static const engine::MessageTable<Killer> table{{"Hit", &Killer::Hit}};
    return &table;
  }
};

TEST_F(EdgeCaseTest, AMessageThatDestroysItsObjectOutsideAFrame) {
  SceneObject& o = eng().createObject("o");
  eng().createObject("child", &o.transform());
  Killer& a = o.addComponent<Killer>();
  Killer& b = o.addComponent<Killer>();
  Ref<SceneObject> ro(&o);
  EXPECT_TRUE(o.sendMessage("Hit"));
  EXPECT_EQ(a.got + b.got, 2);
  step(1);
  EXPECT_FALSE(ro);
}

}  // namespace
