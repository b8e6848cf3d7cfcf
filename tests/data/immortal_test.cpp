// Immortal objects: the first object with an id survives scene loads, later copies and objects
// without an id destroy themselves at their scene start.
#include <gtest/gtest.h>

#include <memory>

#include "data/Immortal.h"
#include "data/SO_MainManager.h"
#include "support/engine_test.h"

namespace {

using VelmorScripts::Immortal;
using VelmorScripts::SO_MainManager;

void addImmortal(engine::Engine& e, const char* object, const char* id, bool be = true) {
  auto& im = e.createObject(object).addComponent<Immortal>();
  im.SingletonId = id;
  im.beImmortal = be;
}

class ImmortalTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng().assets().add("SO_MainManager", std::make_shared<SO_MainManager>(), "SO_MainManager");
    eng().registerScene("A", 1, [](engine::Engine& e) {
      addImmortal(e, "MusicA", "Music");
      addImmortal(e, "NoId", "");
      addImmortal(e, "Mortal", "Music", false);
    });
    eng().registerScene("B", 2, [](engine::Engine& e) {
      addImmortal(e, "MusicB", "Music");
      addImmortal(e, "Ambience", "Ambience");
    });
  }
  void load(const char* scene) {
    ASSERT_TRUE(eng().loadScene(scene));
    step();
    step();  // destruction requested at scene start happens at the end of that frame
  }
  std::size_t kept() { return SO_MainManager::Instance()->Immortals.size(); }
};

TEST_F(ImmortalTest, TheFirstOfAnIdSurvivesTwoLoads) {
  load("A");
  EXPECT_NE(eng().find("MusicA"), nullptr);
  EXPECT_EQ(eng().find("NoId"), nullptr);
  EXPECT_NE(eng().find("Mortal"), nullptr);  // not immortal: left alone until the next load
  EXPECT_EQ(kept(), 1u);

  load("B");
  EXPECT_NE(eng().find("MusicA"), nullptr);
  EXPECT_EQ(eng().find("MusicB"), nullptr);
  EXPECT_NE(eng().find("Ambience"), nullptr);
  EXPECT_EQ(eng().find("Mortal"), nullptr);
  EXPECT_EQ(kept(), 2u);

  load("A");
  EXPECT_NE(eng().find("MusicA"), nullptr);
  EXPECT_NE(eng().find("Ambience"), nullptr);
  EXPECT_EQ(eng().findAll<Immortal>().size(), 3u);  // MusicA, Ambience and the new scene's Mortal
  EXPECT_EQ(kept(), 2u);
}

TEST_F(ImmortalTest, DestroyingAKeptObjectFreesItsId) {
  load("A");
  engine::SceneObject* music = eng().find("MusicA");
  ASSERT_NE(music, nullptr);
  eng().destroy(*music);
  step();
  EXPECT_EQ(kept(), 0u);
  load("B");
  EXPECT_NE(eng().find("MusicB"), nullptr);
  EXPECT_EQ(kept(), 2u);
}

TEST_F(ImmortalTest, ImmortalizeTwiceDestroysTheListedObject) {
  load("A");
  auto* music = eng().find("MusicA")->getComponent<Immortal>();
  music->Immortalize();
  step();
  EXPECT_EQ(eng().find("MusicA"), nullptr);
  EXPECT_EQ(kept(), 0u);
}

}  // namespace
