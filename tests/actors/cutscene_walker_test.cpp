// The cutscene walker: its route on the navigation mesh, the hand-over to the level, the hunter
// that stays, and a walker missing its parts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/CommonBehavior.h"
#include "actors/WaypointGroup.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/navigation.h"
#include "support/engine_test.h"

namespace actorstest {
namespace {

using engine::SceneObject;
using engine::Vec3;
using engine::log::Level;

// SetUp gives each test a fresh floor, rig and hand-over objects; the test then lays a route, adds
// one walker and steps the engine.
class WalkerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A 60 m square floor, top at y = 0.
    const std::vector<Vec3> v = {{-30, 0, -30}, {30, 0, -30}, {30, 0, 30}, {-30, 0, 30}};
    // Both triangles are wound so their cross products point up: for 0, 2, 1 it is (60,0,60) x
    // (60,0,0) = (0,3600,0).
    ASSERT_TRUE(eng().service<engine::Navigation>().buildFrom(v, {0, 2, 1, 0, 3, 2}));
    rig = &eng().createObject("CutsceneRig");
    lm = &eng().createObject("LevelManager");
    gm = &eng().createObject("GameManager");
    canvas = &eng().createObject("CutsceneCanvas");
    // The managers start off while rig and canvas stay on, so the hand-over must flip all four to
    // pass.
    lm->setActive(false);
    gm->setActive(false);
  }

  actors::WaypointGroup& route(const std::vector<Vec3>& points) {
    auto& g = eng().createObject("Route");
    // Children are created in route order, before the group component is added, so points[0] is
    // the one the tests expect as wayPoints[0].
    for (std::size_t i = 0; i < points.size(); ++i)
      eng().createObject("P" + std::to_string(i), &g.transform()).transform().setPosition(points[i]);
    return g.addComponent<actors::WaypointGroup>();
  }

  actors::CommonBehavior& walker(const Vec3& at, actors::WaypointGroup* group, SceneObject* first,
                                 const std::string& tag = {}) {
    // The walker hangs under the rig, so switching the rig off at the hand-over takes the walker
    // out of the scene too.
    auto& o = eng().createObject("Walker", &rig->transform());
    o.setTag(tag);
    o.transform().setPosition(at);
    o.addComponent<engine::NavAgent>().setSpeed(3);
    auto& w = o.addComponent<actors::CommonBehavior>();
    if (group) w.waypointGroup = engine::Ref<actors::WaypointGroup>(group);
    if (first) w.currWayPoint = engine::Ref<SceneObject>(first);
    w.minDist = 0.8f;
    w.LM = engine::Ref<SceneObject>(lm);
    w.GM = engine::Ref<SceneObject>(gm);
    w.DeactiveCutsceneCanvas = engine::Ref<SceneObject>(canvas);
    return w;
  }

  SceneObject& marker(const Vec3& at) {
    auto& o = eng().createObject("Start");
    o.transform().setPosition(at);
    return o;
  }

  SceneObject *rig = nullptr, *lm = nullptr, *gm = nullptr, *canvas = nullptr;
};

TEST_F(WalkerTest, WalksEveryWaypointInOrderThenHandsOverToTheLevel) {
  auto& g = route({{8, 0, 0}, {8, 0, 8}, {0, 0, 8}});
  auto& w = walker(Vec3(-6, 0, 0), &g, &marker(Vec3(0, 0, 0)));
  std::vector<int> reached;
  float done = -1;
  // The path is 6 + 8 + 8 + 8 = 30 m, about 10 s at speed 3; the 30 s limit only ends a walk that
  // got stuck.
  for (int f = 1; f <= 60 * 30 && done < 0; ++f) {
    step();
    if (reached.empty() || reached.back() != w.wayPointIndex()) reached.push_back(w.wayPointIndex());
    if (!w.RunUpdate && done < 0) done = f * kFrame;
  }
  ASSERT_GT(done, 0) << "the walker never finished its route";
  // The index runs one ahead of the current waypoint: it is 0 while heading for the marker, and 3
  // once the last of the three points is the target.
  EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_LT(glm::distance(w.transform().position(), Vec3(0, 0, 8)), 0.8f + 0.1f);
  // The hand-over waits 0.3 s.
  EXPECT_FALSE(lm->activeSelf());
  stepSeconds(0.25f);
  EXPECT_FALSE(gm->activeSelf());
  stepSeconds(0.1f);
  EXPECT_TRUE(lm->activeSelf());
  EXPECT_TRUE(gm->activeSelf());
  EXPECT_FALSE(canvas->activeSelf());
  EXPECT_FALSE(rig->activeSelf());
  EXPECT_EQ(logs().count(Level::Debug, "CM"), 1);
}

TEST_F(WalkerTest, StartingOnItsFirstPointTakesWaypointZeroAtOnce) {
  auto& g = route({{5, 0, 5}, {-5, 0, 5}});
  // The marker is 0.3 m away, inside minDist 0.8, so one step counts as arrival.
  auto& w = walker(Vec3(0, 0, 0), &g, &marker(Vec3(0.3f, 0, 0)));
  step();
  EXPECT_EQ(w.wayPointIndex(), 1);
  EXPECT_EQ(w.currWayPoint.get(), g.wayPoints[0].get());
}

TEST_F(WalkerTest, TheCutsceneHunterStaysAtItsLastPoint) {
  auto& g = route({{4, 0, 0}});
  auto& w = walker(Vec3(-3, 0, 0), &g, &marker(Vec3(0, 0, 0)), "CutsceneHunter");
  // The 7 m take under 3 s, so a hand-over would have shown long before 10 s.
  stepSeconds(10);
  EXPECT_TRUE(w.RunUpdate);
  EXPECT_LT(glm::distance(w.transform().position(), Vec3(4, 0, 0)), 0.9f);
  EXPECT_FALSE(lm->activeSelf());
  EXPECT_TRUE(rig->activeSelf());
}

TEST_F(WalkerTest, AWalkerWithoutItsRouteIsOneErrorAndStands) {
  // The marker 5 m off is a valid target, so standing still proves that the missing group alone
  // stops the walk.
  auto& w = walker(Vec3(0), nullptr, &marker(Vec3(5, 0, 0)));
  stepSeconds(2);
  EXPECT_EQ(logs().count(Level::Error, "no waypoint group"), 1);
  EXPECT_LT(glm::distance(w.transform().position(), Vec3(0)), 0.1f);
  EXPECT_TRUE(rig->activeSelf());
}

}  // namespace
}  // namespace actorstest
