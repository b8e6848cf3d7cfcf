// The lifecycle order, active and enabled through the hierarchy, deferred destruction and
// references, messages, and errors caught around callbacks.
#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

#include "support/engine_test.h"

namespace {

using engine::Component;
using engine::SceneObject;

// Shared by all Recorders as "id:callback" entries in the order they happen. Being global it
// outlives a test, so SetUp empties it.
std::vector<std::string> g_events;

class Recorder : public Component {
 public:
  explicit Recorder(std::string id) : id_(std::move(id)) {}
  void onCreate() override { rec("create"); }
  void onEnable() override { rec("enable"); }
  void onStart() override { rec("start"); }
  void onPhysicsStep() override { rec("physics"); }
  void onFrame() override { rec("frame"); }
  void onLateFrame() override { rec("late"); }
  void onOverlay() override { rec("overlay"); }
  void onDisable() override { rec("disable"); }
  void onDestroy() override { rec("destroy"); }
  void onQuit() override { rec("quit"); }

  void rec(const std::string& what) { g_events.push_back(id_ + ":" + what); }
  std::string id_;
};

class LifecycleTest : public testsupport::EngineTest {
 protected:
  // The base set-up comes first, then the log is emptied so that nothing from an earlier test
  // remains. The expected lists contain "physics" once per frame, which holds because the physics
  // step equals the frame length.
  void SetUp() override {
    EngineTest::SetUp();
    g_events.clear();
    eng().time().setPhysicsStep(kFrame);  // one physics step per frame
  }
};

// Runs one action on a fresh object, steps one frame and compares the whole event list, so an
// extra callback fails as surely as a missing one.
TEST_F(LifecycleTest, CallbacksComeInTheFixedOrder) {
  struct Case {
    const char* name;
    std::function<void(engine::Engine&, SceneObject&, Recorder&)> act;
    std::vector<std::string> expected;
  };
  // Create and enable appear even where the action disables the component before the frame,
  // because they already ran inside addComponent. Start waits for a frame in which the component
  // is enabled, so the second and third cases have none.
  const std::vector<Case> cases = {
      {"first frame",
       [](auto&, auto&, auto&) {},
       {"a:create", "a:enable", "a:start", "a:physics", "a:frame", "a:late", "a:overlay"}},
      {"disabled before the frame: no start until enabled",
       [](auto&, auto&, Recorder& r) { r.setEnabled(false); },
       {"a:create", "a:enable", "a:disable"}},
      {"object deactivated then destroyed",
       [](engine::Engine& e, SceneObject& o, auto&) {
         // Deactivating already sends onDisable, and destroying afterwards must not send it again:
         // the list has one "a:disable".
         o.setActive(false);
         e.destroy(o);
       },
       {"a:create", "a:enable", "a:disable", "a:destroy"}},
      {"destroyed inside a frame: the frame finishes first",
       [](engine::Engine& e, SceneObject& o, Recorder& r) {
         // With a delay of 0 the destruction is requested from a timer during the next frame.
         // Capturing e and o by reference is sound although act has returned by then, because both
         // name objects that outlive the call.
         r.invoke(
             "kill", [&e, &o] { e.destroy(o); }, 0);
       },
       {"a:create", "a:enable", "a:start", "a:physics", "a:frame", "a:late", "a:overlay", "a:disable",
        "a:destroy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (SceneObject* r : eng().rootObjects()) eng().destroy(*r);
    // Emptied after the clean-up, not before, because destroying the previous case's object can
    // itself record events such as "a:destroy".
    g_events.clear();
    SceneObject& o = eng().createObject("o");
    Recorder& r = o.addComponent<Recorder>("a");
    c.act(eng(), o, r);
    step(1);
    EXPECT_EQ(g_events, c.expected);
  }
}

// A class's per-frame callbacks are found from its type, however deep the override sits, and an
// override that calls its base keeps being called every frame.
class Weapon : public Component {};  // overrides nothing
// Its overrides sit two levels below Component, with Weapon between them adding nothing, and
// Sniper inherits them one level further down.
class Gun : public Weapon {
 public:
  void onPhysicsStep() override {
    // Weapon declares no onPhysicsStep, so this reaches the one inherited from Component. The
    // count goes up after the base call, so it would stay at 0 if that call threw.
    Weapon::onPhysicsStep();
    ++steps;
  }
  void onFrame() override {
    Weapon::onFrame();
    ++frames;
  }
  int steps = 0, frames = 0, lates = 0;

 private:
  void onLateFrame() override {  // not public: still called
    Weapon::onLateFrame();
    ++lates;
  }
};
class Sniper : public Gun {};  // inherits every override

TEST_F(LifecycleTest, OverridesAnywhereInTheHierarchyAreCalledEveryFrame) {
  Gun& gun = eng().createObject("gun").addComponent<Gun>();
  Sniper& sniper = eng().createObject("sniper").addComponent<Sniper>();
  // A component without per-frame overrides takes part in the same frames and must not disturb the
  // others.
  eng().createObject("weapon").addComponent<Weapon>();
  step(3);
  // The cast gives both list entries the type Gun*, without which the braced list has no single
  // element type. Three frames make three physics steps because the fixture sets the two lengths
  // equal.
  for (Gun* g : {&gun, static_cast<Gun*>(&sniper)}) {
    EXPECT_EQ(g->steps, 3);
    EXPECT_EQ(g->frames, 3);
    EXPECT_EQ(g->lates, 3);
  }
}

// Within a phase, components run in creation order, also after being disabled and enabled again;
// changes made during the pass take effect at once for those that leave and from the next pass
// for those that come alive.
class Ordered : public Component {
 public:
  // The log is borrowed, not owned, so the vector must outlive each frame in which this component
  // runs.
  Ordered(std::string id, std::vector<std::string>* log) : id_(std::move(id)), log_(log) {}
  void onFrame() override {
    log_->push_back(id_);
    // The id is logged first, so a component that disables itself here still appears in this pass.
    // The exchange empties the hook before calling it, so it fires once and the running function
    // stays alive even if the component's own hook is changed meanwhile.
    if (hook) std::exchange(hook, nullptr)(*this);
  }
  std::function<void(Ordered&)> hook;
  std::string id_;
  std::vector<std::string>* log_;
};

TEST_F(LifecycleTest, APhaseRunsInCreationOrderWhileComponentsComeAndGo) {
  using Ids = std::vector<std::string>;
  struct Case {
    const char* name;
    std::function<void(std::vector<Ordered*>&)> before;              // before the second frame
    std::function<void(Ordered& a, std::vector<Ordered*>&)> during;  // a's onFrame, second frame
    Ids second, third;
  };
  // A null function means that the case does nothing at that point. In the sixth case c is
  // disabled beforehand and enabled by a during the pass: the second frame gives a, b, d because c
  // waits for the next pass, and the third gives a, b, c, d, with c back in its old place and not
  // at the end.
  const std::vector<Case> cases = {
      {"disabled and enabled again before a frame",
       [](auto& o) { o[0]->setEnabled(false), o[0]->setEnabled(true); },
       nullptr,
       {"a", "b", "c", "d"},
       {"a", "b", "c", "d"}},
      {"disables and enables itself",
       nullptr,
       [](Ordered& a, auto&) { a.setEnabled(false), a.setEnabled(true); },
       {"a", "b", "c", "d"},
       {"a", "b", "c", "d"}},
      {"disables a later one",
       nullptr,
       [](auto&, auto& o) { o[2]->setEnabled(false); },
       {"a", "b", "d"},
       {"a", "b", "d"}},
      {"destroys a later one",
       nullptr,
       [](Ordered& a, auto& o) { a.engine().destroy(*o[3]); },
       {"a", "b", "c"},
       {"a", "b", "c"}},
      {"deactivates a later object",
       nullptr,
       [](auto&, auto& o) { o[1]->object().setActive(false); },
       {"a", "c", "d"},
       {"a", "c", "d"}},
      {"enables one disabled before the frame",
       [](auto& o) { o[2]->setEnabled(false); },
       [](auto&, auto& o) { o[2]->setEnabled(true); },
       {"a", "b", "d"},
       {"a", "b", "c", "d"}},
      {"adds a component",
       nullptr,
       [](Ordered& a, auto&) { a.object().addComponent<Ordered>("e", a.log_); },
       {"a", "b", "c", "d"},
       {"a", "b", "c", "d", "e"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine drops the previous case's components, which still point to a log that ended
    // with its loop round. It has to come before the next step.
    restartEngine();
    Ids log;
    std::vector<Ordered*> o;
    for (const char* id : {"a", "b", "c", "d"})
      o.push_back(&eng().createObject(id).addComponent<Ordered>(id, &log));
    step(1);
    // Settles the plain order first, so a later mismatch is due to the change under test.
    ASSERT_EQ(log, (Ids{"a", "b", "c", "d"}));
    if (c.before) c.before(o);
    // The hook goes on the first component, so the ones it changes are still to come in the same
    // pass. Its captures live as long as this loop round, and it fires within the next step.
    if (c.during) o[0]->hook = [&](Ordered& a) { c.during(a, o); };
    log.clear();
    step(1);
    EXPECT_EQ(log, c.second);
    // The third frame runs without a hook, showing the lasting effect of a change as opposed to
    // its effect during the pass.
    log.clear();
    step(1);
    EXPECT_EQ(log, c.third);
  }
}

TEST_F(LifecycleTest, BuildHoldsCallbacksBackUntilItEnds) {
  eng().build([&] {
    SceneObject& parent = eng().createObject("parent");
    parent.addComponent<Recorder>("p");
    SceneObject& child = eng().createObject("child", &parent.transform());
    child.addComponent<Recorder>("c");
    g_events.push_back("built");
  });
  // "built" comes first although it was recorded last inside the build, so no callback ran while
  // the tree was put together. Afterwards the components are handled in creation order, p getting
  // both create and enable before c gets its first.
  EXPECT_EQ(g_events, (std::vector<std::string>{"built", "p:create", "p:enable", "c:create", "c:enable"}));
}

TEST_F(LifecycleTest, ActiveAndEnabledFollowTheHierarchy) {
  SceneObject& root = eng().createObject("root");
  SceneObject& mid = eng().createObject("mid", &root.transform());
  SceneObject& leaf = eng().createObject("leaf", &mid.transform());
  Recorder& r = leaf.addComponent<Recorder>("leaf");
  step(1);
  g_events.clear();

  root.setActive(false);
  EXPECT_FALSE(leaf.activeInHierarchy());
  // The object's own flag is separate from the effective state: deactivating an ancestor changes
  // the second and leaves the first alone.
  EXPECT_TRUE(leaf.activeSelf());
  EXPECT_FALSE(r.activeAndEnabled());
  mid.setActive(false);
  root.setActive(true);  // mid still holds it inactive
  EXPECT_FALSE(leaf.activeInHierarchy());
  r.setEnabled(false);  // inactive object: only the flag changes
  mid.setActive(true);
  EXPECT_TRUE(leaf.activeInHierarchy());
  EXPECT_FALSE(r.activeAndEnabled());
  r.setEnabled(true);
  // The disable comes from root.setActive(false) and the enable from the final setEnabled(true).
  // Nothing in between is recorded, because the component was never effectively active there: mid
  // held it back first, then its own flag did.
  EXPECT_EQ(g_events, (std::vector<std::string>{"leaf:disable", "leaf:enable"}));
  // Reparenting under an inactive object deactivates.
  SceneObject& off = eng().createObject("off");
  off.setActive(false);
  leaf.transform().setParent(&off.transform());
  EXPECT_FALSE(leaf.activeInHierarchy());
  // Searches skip inactive objects by default. Passing true to findAll includes them, which shows
  // that the component is still there and merely hidden.
  EXPECT_EQ(eng().find("leaf"), nullptr);
  EXPECT_EQ(eng().findAll<Recorder>().size(), 0u);
  EXPECT_EQ(eng().findAll<Recorder>(true).size(), 1u);
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectIsCreatedWhenItFirstBecomesActive) {
  SceneObject& o = eng().createObject("o");
  o.setActive(false);
  o.addComponent<Recorder>("a");
  // A full frame passes without even onCreate, so code that relies on onCreate cannot assume it
  // ran when addComponent returned.
  step(1);
  EXPECT_TRUE(g_events.empty());
  o.setActive(true);
  step(1);
  // Stops the test if there are fewer than three events, since begin() + 3 would otherwise run
  // past the end. The frame may add later callbacks, so the comparison covers the first three.
  ASSERT_GE(g_events.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(g_events.begin(), g_events.begin() + 3),
            (std::vector<std::string>{"a:create", "a:enable", "a:start"}));
}

TEST_F(LifecycleTest, DestroyedTargetsReadEmptyAfterTheFrame) {
  SceneObject& parent = eng().createObject("parent");
  SceneObject& child = eng().createObject("child", &parent.transform());
  Recorder& rc = child.addComponent<Recorder>("c");
  // The references are taken before the destruction. Afterwards they are the way to ask about the
  // targets, since the plain C++ references above then dangle.
  engine::Ref<SceneObject> parentRef(&parent), childRef(&child);
  engine::Ref<Recorder> compRef(&rc);
  step(1);

  // The request comes from a component on the very object being destroyed, in the middle of a
  // frame. Destroying the parent must take the child and the child's component with it.
  parent.addComponent<Recorder>("p").invoke(
      "kill", [&] { eng().destroy(parent); }, 0);
  step(1);
  EXPECT_TRUE(parentRef.empty());
  EXPECT_TRUE(childRef.empty());
  EXPECT_TRUE(compRef.empty());
  EXPECT_EQ(eng().objectCount(), 0u);

  // Delayed destruction: alive until the delay has passed in game time.
  SceneObject& later = eng().createObject("later");
  engine::Ref<SceneObject> laterRef(&later);
  // The checks fall on both sides of the delay: after 0.4 s the object is alive, and after 0.6 s
  // in all it is gone.
  eng().destroy(later, 0.5f);
  stepSeconds(0.4f);
  EXPECT_FALSE(laterRef.empty());
  stepSeconds(0.2f);
  EXPECT_TRUE(laterRef.empty());

  // Destroying one component leaves its object.
  SceneObject& keep = eng().createObject("keep");
  Recorder& gone = keep.addComponent<Recorder>("k");
  engine::Ref<Recorder> goneRef(&gone);
  // No frame is running, so the reference reads empty straight away without a step.
  eng().destroy(gone);
  EXPECT_TRUE(goneRef.empty());
  EXPECT_EQ(keep.getComponent<Recorder>(), nullptr);
  EXPECT_EQ(eng().find("keep"), &keep);
}

class Thrower : public Component {
 public:
  void onFrame() override { throw engine::ContentError("index 3 is outside array of length 2"); }
};

class Counter : public Component {
 public:
  void onFrame() override { ++frames; }
  void Add(int n) { total += n; }
  void Ping() { ++pings; }
  // The table is a function-local static, built on the first call and shared by all instances, so
  // the returned pointer stays valid without an owner.
  const engine::MessageTableBase* messageTable() const override {
    static const engine::MessageTable<Counter> table{{"Add", &Counter::Add}, {"Ping", &Counter::Ping}};
    return &table;
  }
  int frames = 0, total = 0, pings = 0;
};

TEST_F(LifecycleTest, AThrowingCallbackDoesNotStopTheOthers) {
  eng().createObject("bad").addComponent<Thrower>();
  Counter& good = eng().createObject("good").addComponent<Counter>();
  // Three frames must give three errors: a component that throws is called again in the next
  // frame. The thrower was created first, so the good one runs after it within each pass.
  step(3);
  EXPECT_EQ(good.frames, 3);
  EXPECT_EQ(logs().count(engine::log::Level::Error, "onFrame of 'bad'"), 3);
  EXPECT_TRUE(logs().contains("index 3 is outside array of length 2"));
}

// Using a reference whose target is gone, through * or ->, is a content error naming the type: the
// callback stops there, the error is logged, and the frame and the next ones go on.
class Follower : public Component {
 public:
  engine::Ref<SceneObject> target;
  engine::Ref<Counter> counter;
  // Chooses the access under test: -> on target when true, * on counter when false.
  bool arrow = true;
  // Goes up after the access, so it stays at 0 as long as the empty reference throws.
  int reached = 0;
  void onFrame() override {
    if (arrow)
      target->setName("moved");
    else
      (*counter).Ping();
    ++reached;
  }
};

TEST_F(LifecycleTest, UsingAnEmptyReferenceIsALoggedContentError) {
  struct Case {
    bool arrow;
    const char* type;
  };
  // The message gives the type with its namespace, unlike className, which drops the qualifiers.
  for (const Case c : {Case{true, "engine::SceneObject"}, Case{false, "(anonymous namespace)::Counter"}}) {
    SCOPED_TRACE(c.type);
    restartEngine();
    logs().clear();
    SceneObject& gone = eng().createObject("gone");
    Follower& f = eng().createObject("follower").addComponent<Follower>();
    f.arrow = c.arrow;
    f.target = engine::Ref<SceneObject>(&gone);
    // The component lives on the object that is about to go, so one destruction empties both
    // references.
    f.counter = engine::Ref<Counter>(&gone.addComponent<Counter>());
    Counter& bystander = eng().createObject("bystander").addComponent<Counter>();
    eng().destroy(gone);
    // Dereferencing throws outside a callback too, where nothing catches it on the caller's
    // behalf. The next line shows the quiet alternative: get() returns null.
    EXPECT_THROW(*f.target, engine::ContentError);
    EXPECT_EQ(f.counter.get(), nullptr);
    step(2);
    EXPECT_EQ(f.reached, 0);
    EXPECT_EQ(bystander.frames, 2);
    // Two frames, two errors: the failure is reported each time and the follower stays enabled,
    // while the bystander still counts both frames.
    EXPECT_EQ(logs().count(engine::log::Level::Error, "onFrame of 'follower'"), 2);
    EXPECT_TRUE(logs().contains(std::string("empty reference to ") + c.type + " used"));
  }
}

TEST_F(LifecycleTest, MessagesByNameWithZeroOrOneArgument) {
  SceneObject& o = eng().createObject("o");
  Counter& c = o.addComponent<Counter>();
  o.addComponent<Recorder>("r");  // handles nothing
  EXPECT_TRUE(o.sendMessage("Add", 4));
  // The fraction is dropped, not rounded: 2.9 adds 2, and with the 4 before it the total is 6.
  // Rounding would give 7.
  EXPECT_TRUE(o.sendMessage("Add", 2.9f));  // converted to a whole number
  EXPECT_TRUE(o.sendMessage("Ping"));
  EXPECT_FALSE(o.sendMessage("Unknown"));
  o.setActive(false);
  // An inactive object refuses even a message it has a handler for, so pings stays at 1.
  EXPECT_FALSE(o.sendMessage("Ping"));
  EXPECT_EQ(c.total, 6);
  EXPECT_EQ(c.pings, 1);
}

// One table of named operations serves messages and timed calls; a derived class's table adds to
// its base's.
class Rifle : public Component {
 public:
  void Fire() { ++shots; }
  void Load(int n) { rounds += n; }
  const engine::MessageTableBase* messageTable() const override {
    static const engine::MessageTable<Rifle> table{{"Fire", &Rifle::Fire}, {"Load", &Rifle::Load}};
    return &table;
  }
  int shots = 0, rounds = 0;
};
class ScopedRifle : public Rifle {
 public:
  void Zoom() { ++zooms; }
  const engine::MessageTableBase* messageTable() const override {
    // The qualified call takes the base's table directly. An unqualified messageTable() would be
    // virtual, come back here and enter the initialisation of this same static again.
    static const engine::MessageTable<ScopedRifle> table{Rifle::messageTable(),
                                                         {{"Zoom", &ScopedRifle::Zoom}}};
    return &table;
  }
  int zooms = 0;
};

TEST_F(LifecycleTest, NamedOperationsServeMessagesAndTimedCalls) {
  SceneObject& o = eng().createObject("o");
  ScopedRifle& r = o.addComponent<ScopedRifle>();
  // Fire is due at 0.25 s and Zoom at 0.1, 0.2 and 0.3 s. After 0.2 s that makes no shot and two
  // zooms; after 0.3 s there is one shot and a third zoom.
  r.invoke("Fire", 0.25f);
  r.invokeRepeating("Zoom", 0.1f, 0.1f);
  EXPECT_TRUE(r.isInvoking("Fire"));
  EXPECT_TRUE(r.isInvoking("Zoom"));
  stepSeconds(0.2f);
  EXPECT_EQ(r.shots, 0);
  EXPECT_EQ(r.zooms, 2);
  stepSeconds(0.1f);
  EXPECT_EQ(r.shots, 1);
  EXPECT_FALSE(r.isInvoking("Fire"));
  // Three zooms have run by now. The message below adds the fourth, and the two frames after it
  // add none because the timer is cancelled.
  r.cancelInvoke("Zoom");
  // The timed call adds 0 and the message adds 5, so rounds ends at 5.
  r.invoke("Load", 0);  // no argument: the zero of its type
  EXPECT_TRUE(o.sendMessage("Load", 5));
  EXPECT_TRUE(o.sendMessage("Zoom"));
  step(2);
  EXPECT_EQ(r.zooms, 4);
  EXPECT_EQ(r.rounds, 5);

  // An unknown name: one warning however often it is asked for, and nothing scheduled.
  r.invoke("Reload", 0);
  r.invokeRepeating("Reload", 0, 1);
  // Without a name this asks about all of the component's timers, so it also confirms that Fire,
  // Zoom and Load have left nothing behind.
  EXPECT_FALSE(r.isInvoking());
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "has no operation 'Reload' to invoke"), 1);
  // A class without a table has no operations either.
  o.addComponent<Recorder>("plain").invoke("Fire", 0);
  EXPECT_TRUE(logs().contains("'o' ((anonymous namespace)::Recorder) has no operation 'Fire' to invoke"));

  // The timer ends with its component.
  r.invokeRepeating("Fire", 0, 0.01f);
  // A repeating timer has no end of its own, so it has to go with its component. The size check
  // covers the timers of the whole engine.
  eng().destroy(r);
  step(3);
  EXPECT_EQ(eng().timers().size(), 0u);
}

TEST_F(LifecycleTest, FindByNameTagAndType) {
  SceneObject& a = eng().createObject("a");
  a.setTag("Animal");
  SceneObject& b = eng().createObject("b");
  b.setTag("Animal");
  Counter& c1 = a.addComponent<Counter>();
  Counter& c2 = b.addComponent<Counter>();
  // A layer above the highest is clamped, not refused or wrapped: 40 becomes 31.
  b.setLayer(40);
  EXPECT_EQ(b.layer(), 31);
  EXPECT_EQ(eng().find("b"), &b);
  // Both objects carry the tag, and the one created first is returned.
  EXPECT_EQ(eng().findWithTag("Animal"), &a);
  EXPECT_EQ(eng().findAllWithTag("Animal").size(), 2u);
  EXPECT_EQ(eng().findAll<Counter>(), (std::vector<Counter*>{&c1, &c2}));
  // A search by base class finds derived components, so both Counters match Component.
  EXPECT_EQ(eng().findAll<Component>().size(), 2u);
  c1.setEnabled(false);  // disabled components are still found
  EXPECT_EQ(eng().findFirst<Counter>(), &c1);
}

// Services run their hooks by rank, not in the order they were first used.
std::vector<std::string> g_hooks;

// Services are told apart by type, and the letter makes the type distinct: 'x' and 'y' share a
// rank yet are two services.
template <int R, char Name>
class RankedService : public engine::Service {
 public:
  explicit RankedService(engine::Engine&) {}
  int rank() const override { return R; }
  void beginFrame() override { rec("begin"); }
  void physicsStep(float) override { rec("physics"); }
  void draw() override { rec("draw"); }
  void endFrame() override { rec("end"); }
  void sceneLoaded() override { rec("loaded"); }
  void rec(const char* hook) { g_hooks.push_back(std::string(hook) + " " + Name); }
};

TEST_F(LifecycleTest, ServiceHooksRunInRankOrder) {
  using S = engine::Service;
  // The fixture empties g_events but not this list, so the test does it itself.
  g_hooks.clear();
  // First used in a scrambled order; 'x' and 'y' declare no rank.
  eng().service<RankedService<S::kRender, 'R'>>();
  eng().service<RankedService<S::kUnranked, 'x'>>();
  eng().service<RankedService<S::kUI, 'U'>>();
  eng().service<RankedService<S::kInput, 'I'>>();
  eng().service<RankedService<S::kUnranked, 'y'>>();
  eng().service<RankedService<S::kPhysics, 'P'>>();
  eng().service<RankedService<S::kAudio, 'A'>>();
  eng().service<RankedService<S::kAnimation, 'M'>>();
  eng().service<RankedService<S::kNavigation, 'N'>>();
  // An empty scene is enough: loading it is what triggers the sceneLoaded hooks.
  eng().registerScene("empty", 0, [](engine::Engine&) {});
  eng().loadScene("empty");
  step(1);
  // Each hook runs through all the services before the next hook starts, which makes 5 hooks times
  // 9 letters, 45 entries. Services without a rank come last, and equal ranks keep the order of
  // first use, x before y.
  std::vector<std::string> expected;
  for (const char* hook : {"loaded", "begin", "physics", "draw", "end"})
    for (char name : std::string("IPNMAURxy")) expected.push_back(std::string(hook) + " " + name);
  EXPECT_EQ(g_hooks, expected);
}

TEST_F(LifecycleTest, QuitRunsOnQuitOnce) {
  eng().createObject("o").addComponent<Recorder>("a");
  // onQuit is recorded without stepping a frame. The second call must not repeat it, and the
  // request stays set afterwards.
  eng().quit();
  eng().quit();
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "a:quit"), 1);
  EXPECT_TRUE(eng().quitRequested());
}

}  // namespace
