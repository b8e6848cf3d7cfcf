// Scene loads by name and build index, persistent objects, asynchronous loads, templates.
#include <gmock/gmock.h>

#include "support/engine_test.h"

namespace {

using engine::SceneObject;

class Marker : public engine::Component {
 public:
  void onDestroy() override { ++destroyed; }
  // Static, because the test reads it after the components that raised it have been destroyed.
  static inline int destroyed = 0;
};

class SceneTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The counter is shared by the whole process, so a value left by an earlier test would spoil
    // the exact count checked below.
    Marker::destroyed = 0;
    eng().registerScene("Menu", 0,
                        [](engine::Engine& e) { e.createObject("MenuRoot").addComponent<Marker>(); });
    eng().registerScene("Hunt", 1, [](engine::Engine& e) {
      SceneObject& root = e.createObject("HuntRoot");
      // The marker sits on a child here, so finding "Stand" shows that the builder ran through to
      // its nested objects.
      e.createObject("Stand", &root.transform()).addComponent<Marker>();
    });
  }
};

TEST_F(SceneTest, LoadsByNameAndIndexKeepingPersistentObjects) {
  ASSERT_TRUE(eng().loadScene("Menu"));
  EXPECT_EQ(eng().activeScene().name, "Menu");
  SceneObject& manager = eng().createObject("Manager");
  SceneObject& child = eng().createObject("Child", &manager.transform());
  eng().keepOnLoad(child);  // keeps its whole root
  // Both references are taken while their objects are alive. After the load, the one to MenuRoot
  // must read as empty instead of dangling, while the one to the kept Manager must still hold.
  engine::Ref<SceneObject> managerRef(&manager), menuRef(eng().find("MenuRoot"));

  ASSERT_TRUE(eng().loadScene(1));
  EXPECT_EQ(eng().activeScene().name, "Hunt");
  EXPECT_EQ(eng().activeScene().buildIndex, 1);
  EXPECT_TRUE(menuRef.empty());
  EXPECT_FALSE(managerRef.empty());
  EXPECT_NE(eng().find("Child"), nullptr);
  EXPECT_NE(eng().find("Stand"), nullptr);
  // Only MenuRoot's marker has gone by now; the one on Stand belongs to the scene just loaded and
  // is still alive.
  EXPECT_EQ(Marker::destroyed, 1);

  // Unknown scenes leave the current scene running.
  EXPECT_FALSE(eng().loadScene("Nowhere"));
  EXPECT_FALSE(eng().loadScene(7));
  EXPECT_EQ(eng().loadSceneAsync("Nowhere"), nullptr);
  EXPECT_EQ(eng().activeScene().name, "Hunt");
  EXPECT_NE(eng().find("Stand"), nullptr);
  EXPECT_TRUE(logs().contains("scene 'Nowhere' is not registered"));
  EXPECT_TRUE(logs().contains("no scene has build index 7"));
}

TEST_F(SceneTest, ALoadAskedForInsideAFrameHappensAtItsEnd) {
  eng().loadScene("Menu");
  class Loader : public engine::Component {
   public:
    void onFrame() override {
      // The flag limits this to one request. The component outlives the load, so without the flag
      // it would ask again in every later frame.
      if (!asked) engine().loadScene("Hunt");
      asked = true;
      // Read after the request and within the same frame, so it would record "Hunt" if the load
      // happened at once.
      sceneSeen = engine().activeScene().name;
    }
    bool asked = false;
    std::string sceneSeen;
  };
  SceneObject& keeper = eng().createObject("Keeper");
  // The loader has to survive the scene change, since its fields are read after the step.
  eng().keepOnLoad(keeper);
  Loader& l = keeper.addComponent<Loader>();
  step(1);
  EXPECT_EQ(l.sceneSeen, "Menu");
  EXPECT_EQ(eng().activeScene().name, "Hunt");
}

TEST_F(SceneTest, AsynchronousLoadReportsProgressOverFrames) {
  eng().loadScene("Menu");
  eng().setAsyncLoadFrames(4);
  auto load = eng().loadSceneAsync(1);
  ASSERT_NE(load, nullptr);
  std::vector<float> progress;
  // The cap of four matches the frame count set above, so a load that never finishes fails the
  // done() check instead of looping forever.
  for (int i = 0; i < 4 && !load->done(); ++i) {
    // Checked before each step: the old scene stays active until the load is done.
    EXPECT_EQ(eng().activeScene().name, "Menu");
    step(1);
    progress.push_back(load->progress());
  }
  EXPECT_TRUE(load->done());
  EXPECT_EQ(progress.back(), 1.0f);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(eng().activeScene().name, "Hunt");
}

TEST_F(SceneTest, TemplatesBuildAHierarchyAtAPose) {
  eng().registerTemplate("Deer", [](engine::Engine& e, SceneObject& root) {
    // The builder receives a root that already exists and hangs its parts on it. The head is one
    // unit up and one unit forward of that root.
    e.createObject("Head", &root.transform()).transform().setLocalPosition({0, 1, 1});
    root.addComponent<Marker>();
  });
  SceneObject& parent = eng().createObject("Herd");
  parent.transform().setPosition({10, 0, 0});
  // The pose is in world space even though a parent is given. The deer stands at x = 1 and its
  // head one unit along its forward, at x = 2; a pose relative to the herd at x = 10 would put the
  // head elsewhere.
  SceneObject* deer =
      eng().instantiate("Deer", {1, 0, 0}, engine::quatFromEuler({0, 90, 0}), &parent.transform());
  ASSERT_NE(deer, nullptr);
  EXPECT_EQ(deer->transform().parent(), &parent.transform());
  const engine::Vec3 head = deer->transform().find("Head")->position();
  EXPECT_NEAR(head.x, 2, 1e-5);  // forward (+Z) turned to +X by the yaw
  EXPECT_NEAR(head.y, 1, 1e-5);
  EXPECT_NEAR(head.z, 0, 1e-5);
  EXPECT_EQ(eng().instantiate("Unicorn"), nullptr);
  EXPECT_TRUE(logs().contains("template 'Unicorn' is not registered"));
}

}  // namespace
