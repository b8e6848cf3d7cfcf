// The persistent singleton: lookup with none, one and two instances, survival across scene loads,
// the quitting state, and a second MainManager brought by a later scene.
#include <gtest/gtest.h>

#include "content/content.h"
#include "data/MainManager.h"
#include "data/Singleton.h"
#include "support/engine_test.h"

namespace singleton_probe {

// Drives the singleton base through a small Probe component and then through MainManager. The
// lookup Probe::Instance() finds, creates or weeds out instances, and the tests read the outcome
// from object names, log lines and the number of live components. Destroyed objects are looked for
// only after a step(), and scene loads are each followed by one so that survival is judged on a
// running frame. Probe lives in a named namespace because the expected messages and object names
// spell out its full type with a dot.
class Probe : public VelmorScripts::Singleton<Probe> {
 public:
  // Counts runs of the OnAwake hook, so a test can tell that creation ran it exactly once.
  int awakeHooks = 0;

 protected:
  void OnAwake() override { ++awakeHooks; }
};

}  // namespace singleton_probe

namespace {

using singleton_probe::Probe;

constexpr const char* kNone =
    "[Singleton<singleton_probe.Probe>] An instance is needed in the scene and no existing instances were "
    "found, "
    "so a new instance will be created.";
constexpr const char* kTwo =
    "[Singleton<singleton_probe.Probe>] There should never be more than one Singleton of type "
    "singleton_probe.Probe "
    "in the scene, but 2 were found. The first instance found will be used, and all others will be "
    "destroyed.";
constexpr const char* kQuitting =
    "[Singleton<singleton_probe.Probe>] Instance will not be returned because the application is quitting.";

class SingletonTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Neither scene contains a Probe, so one found after loading them must have survived from
    // before.
    eng().registerScene("Empty", 5, [](engine::Engine& e) { e.createObject("Ground"); });
    eng().registerScene("Other", 6, [](engine::Engine& e) { e.createObject("Tree"); });
  }
  // Loads two scenes one after the other, a frame each.
  void loadTwoScenes() {
    ASSERT_TRUE(eng().loadScene("Empty"));
    step();
    ASSERT_TRUE(eng().loadScene("Other"));
    step();
  }
};

TEST_F(SingletonTest, NoInstanceCreatesANamedSurvivor) {
  Probe* p = Probe::Instance();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(logs().contains(kNone));
  EXPECT_EQ(p->object().name(), "singleton_probe.Probe (Singleton)");
  EXPECT_TRUE(logs().contains("Singleton.Awake()"));
  EXPECT_EQ(p->awakeHooks, 1);

  loadTwoScenes();
  Probe* again = Probe::Instance();
  EXPECT_EQ(again, p);
  EXPECT_EQ(eng().findAll<Probe>().size(), 1u);
  // Still one warning after the second lookup: it found the survivor and did not create another.
  EXPECT_EQ(logs().count(engine::log::Level::Warning, kNone), 1);
}

TEST_F(SingletonTest, OneInstanceIsMarkedOnceAndSurvives) {
  auto& keeper = eng().createObject("Keeper");
  Probe& probe = keeper.addComponent<Probe>();
  EXPECT_EQ(Probe::Instance(), &probe);
  // The lookup is repeated because the name check below would then show a doubled suffix, as in
  // "Keeper (Singleton) (Singleton)", if marking happened on each call.
  EXPECT_EQ(Probe::Instance(), &probe);
  EXPECT_EQ(keeper.name(), "Keeper (Singleton)");
  EXPECT_FALSE(logs().contains(kNone));

  loadTwoScenes();
  ASSERT_EQ(eng().findAll<Probe>().size(), 1u);
  EXPECT_EQ(eng().findAll<Probe>()[0], &probe);
}

TEST_F(SingletonTest, TwoInstancesKeepTheFirst) {
  auto& first = eng().createObject("First");
  Probe& a = first.addComponent<Probe>();
  auto& second = eng().createObject("Second");
  second.addComponent<Probe>();

  EXPECT_EQ(Probe::Instance(), &a);
  EXPECT_TRUE(logs().contains(kTwo));
  EXPECT_EQ(first.name(), "First (Singleton)");
  step();
  EXPECT_EQ(eng().find("Second"), nullptr);
  ASSERT_EQ(eng().findAll<Probe>().size(), 1u);

  // A newcomer after the instance is known is destroyed by the next lookup, without a warning.
  eng().createObject("Third").addComponent<Probe>();
  // The warning about two instances is still in the log from the first lookup and would make the
  // check below fail.
  logs().clear();
  EXPECT_EQ(Probe::Instance(), &a);
  step();
  EXPECT_EQ(eng().find("Third"), nullptr);
  EXPECT_FALSE(logs().contains("There should never be"));

  // One on an inactive object is left alone until the object becomes active.
  auto& fourth = eng().createObject("Fourth");
  // The object is expected to be destroyed later, so its end is read through this reference; the
  // plain one must not be used after that.
  engine::Ref<engine::SceneObject> fourthRef(&fourth);
  // Made inactive before the Probe is added, so the component never sits on an active object until
  // the test wants it to.
  fourth.setActive(false);
  fourth.addComponent<Probe>();
  EXPECT_EQ(Probe::Instance(), &a);
  step();
  ASSERT_TRUE(fourthRef);
  fourth.setActive(true);
  EXPECT_EQ(Probe::Instance(), &a);
  step();
  EXPECT_FALSE(fourthRef);
}

TEST_F(SingletonTest, AfterQuittingNoInstanceIsReturned) {
  EXPECT_FALSE(VelmorScripts::Singleton<>::Quitting());
  Probe* p = Probe::Instance();
  ASSERT_NE(p, nullptr);
  // The instance exists at this point, so the null result below comes from the quitting state and
  // not from a lack of instances.
  eng().quit();
  EXPECT_TRUE(VelmorScripts::Singleton<>::Quitting());
  EXPECT_EQ(Probe::Instance(), nullptr);
  EXPECT_TRUE(logs().contains(kQuitting));

  // A new run of the game starts without the quitting state.
  restartEngine();
  EXPECT_FALSE(VelmorScripts::Singleton<>::Quitting());
  EXPECT_NE(Probe::Instance(), nullptr);
}

TEST_F(SingletonTest, AMainManagerCreatedOnDemandIsNamedAfterItsFullType) {
  content::registerContent(eng());
  // Its creation step asks for the instance again while the lookup is running.
  auto* manager = VelmorScripts::MainManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->object().name(), "VelmorScripts.MainManager (Singleton)");
  // A nested lookup that did not see the instance being created would leave a second one here.
  EXPECT_EQ(eng().findAll<VelmorScripts::MainManager>().size(), 1u);
  loadTwoScenes();
  EXPECT_EQ(VelmorScripts::MainManager::Instance(), manager);
}

TEST_F(SingletonTest, ASecondMainManagerFromALaterSceneIsDestroyed) {
  content::registerContent(eng());
  // This scene brings its own MainManager, under the same object name as the survivor will have
  // had before it was marked.
  eng().registerScene("Menu", 9, [](engine::Engine& e) {
    e.createObject("MainManager").addComponent<VelmorScripts::MainManager>();
  });
  ASSERT_TRUE(eng().loadScene(content::kStartupScene));
  step();
  auto* first = VelmorScripts::MainManager::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->object().name(), "MainManager (Singleton)");
  VelmorScripts::SO_MainManager::Instance()->MoneyInBank = 77;  // in-memory change a reload would lose

  ASSERT_TRUE(eng().loadScene("Menu"));
  step(2);
  auto all = eng().findAll<VelmorScripts::MainManager>();
  ASSERT_EQ(all.size(), 1u);
  // The survivor must be the earlier object, not the one the Menu scene brought, or references
  // taken before the load would go stale.
  EXPECT_EQ(all[0], first);
  EXPECT_EQ(first->object().name(), "MainManager (Singleton)");
  // 77 was never saved, so finding it shows that the newcomer did not reload or reset the shared
  // data before it went away.
  EXPECT_EQ(VelmorScripts::SO_MainManager::Instance()->MoneyInBank, 77);
}

}  // namespace
