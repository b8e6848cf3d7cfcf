// The navigation mesh: building from triangles and from the scene's walkable colliders, queries,
// paths and refused input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/engine.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "nav_course.h"
#include "support/engine_test.h"

namespace {

using engine::Vec3;

// Builds a walkable mesh either from triangle lists passed to buildFrom or from the scene's
// walkable colliders, then checks what the navigation service answers about it. The course tests
// fill the mesh through buildCourse first and query the same service afterwards. The scene tests
// get their mesh from a scene load, a frame step or a direct call to build. Agents are then
// stepped frame by frame until their path is used up.
class NavigationTest : public testsupport::EngineTest {
 protected:
  engine::Navigation& nav() { return eng().service<engine::Navigation>(); }
  // A failed assertion in here leaves only this helper, not the calling test, so the caller's
  // later checks still run.
  void buildCourse() {
    const navtest::Triangles t = navtest::course();
    ASSERT_TRUE(nav().buildFrom(t.vertices, t.indices));
  }
};

struct PointCase {
  const char* what;
  Vec3 p;
  bool onMesh;
};

TEST_F(NavigationTest, IsOnMeshFollowsTheWalkableSurface) {
  buildCourse();
  EXPECT_GT(nav().polygonCount(), 0);
  // The near misses bracket the clearance: beside the wall z = -1.2 has to fail and z = -2 has to
  // pass. NaN has to give a plain false.
  const PointCase cases[] = {
      {"open floor", Vec3(5, 0, 5), true},
      {"floor beside the wall", Vec3(0, 0, -2), true},
      {"covered by the wall", Vec3(0, 0, 0), false},
      {"on top of the wall", Vec3(0, 3, 0), true},
      {"in the air over the floor", Vec3(5, 1.5f, 5), false},
      {"inside the wall's clearance margin", Vec3(0, 0, -1.2f), false},
      {"inside the edge margin", Vec3(19.8f, 0, 0), false},
      {"off the floor", Vec3(30, 0, 0), false},
      {"not a number", Vec3(std::numeric_limits<float>::quiet_NaN(), 0, 0), false},
  };
  for (const PointCase& c : cases) EXPECT_EQ(nav().isOnMesh(c.p), c.onMesh) << c.what;
}

TEST_F(NavigationTest, SamplePositionFindsTheNearestPointWithinReach) {
  buildCourse();
  Vec3 out;
  // The floor is 1.5 below the query point, so a reach of 2 finds it and a reach of 1 does not.
  ASSERT_TRUE(nav().samplePosition(Vec3(5, 1.5f, 5), 2, out));
  EXPECT_LT(glm::distance(out, Vec3(5, 0, 5)), 0.1f);
  EXPECT_FALSE(nav().samplePosition(Vec3(5, 1.5f, 5), 1, out));
  // The origin is covered by the wall, so the answer must lie elsewhere. Only its clearance from
  // the wall is checked, since several points could be valid.
  ASSERT_TRUE(nav().samplePosition(Vec3(0, 0, 0), 3, out));
  EXPECT_FALSE(navtest::nearWall(out, 0.2f)) << out.x << ", " << out.y << ", " << out.z;
  EXPECT_FALSE(nav().samplePosition(Vec3(0, 0, 100), 5, out));
  // The point itself is on the mesh, so only the negative reach can make this fail.
  EXPECT_FALSE(nav().samplePosition(Vec3(5, 0, 5), -1, out));
}

TEST_F(NavigationTest, PathGoesRoundTheWall) {
  buildCourse();
  std::vector<Vec3> corners;
  ASSERT_TRUE(nav().findPath(navtest::kStart, navtest::kGoal, corners));
  // A straight path has two corners, start and goal; a third proves that the path bends.
  ASSERT_GE(corners.size(), 3u);
  EXPECT_LT(glm::distance(corners.front(), navtest::kStart), 0.1f);
  EXPECT_LT(glm::distance(corners.back(), navtest::kGoal), 0.1f);
  // Two clear corners can still be joined by a line through the wall, so points along each segment
  // are tested too.
  for (std::size_t i = 1; i < corners.size(); ++i)
    for (float s = 0; s <= 1; s += 0.05f)
      EXPECT_FALSE(navtest::nearWall(glm::mix(corners[i - 1], corners[i], s), 0.2f)) << "segment " << i;
  EXPECT_FALSE(nav().findPath(navtest::kStart, Vec3(0, 0, 100), corners));
}

TEST_F(NavigationTest, AgentRadiusWidensTheMargins) {
  buildCourse();
  EXPECT_TRUE(nav().isOnMesh(Vec3(19, 0, 0)));
  engine::NavSettings wide = nav().settings();
  wide.agentRadius = 2;
  nav().setSettings(wide);
  // The mesh is rebuilt so that the new radius counts. The border must now lie between 17.5 and
  // 19, although 19 was on the mesh before.
  buildCourse();
  EXPECT_FALSE(nav().isOnMesh(Vec3(19, 0, 0)));
  EXPECT_TRUE(nav().isOnMesh(Vec3(17.5f, 0, 0)));

  // Out-of-range settings are pulled to the nearest usable value instead of being kept: -1 becomes
  // 0 and 120 becomes 89.
  engine::NavSettings bad;
  bad.agentRadius = -1;
  bad.maxSlope = 120;
  bad.cellSize = 0;
  nav().setSettings(bad);
  EXPECT_EQ(nav().settings().agentRadius, 0.0f);
  EXPECT_EQ(nav().settings().maxSlope, 89.0f);
  EXPECT_GT(nav().settings().cellSize, 0.0f);
}

TEST_F(NavigationTest, SteepGroundIsNotWalkable) {
  navtest::Triangles ramp;  // 10 m wide, rising 10 m over 10 m (45°) and 2 m over 10 m (11°)
  ramp.vertices = {{0, 0, 0},  {10, 0, 0}, {10, 10, 10}, {0, 10, 10},
                   {20, 0, 0}, {30, 0, 0}, {30, 2, 10},  {20, 2, 10}};
  // The winding makes both ramps face up: for 0, 2, 1 the edges (10, 10, 10) and (10, 0, 0) have
  // the cross product (0, 100, -100), with y positive. A ramp facing down would be refused
  // whatever its slope.
  ramp.indices = {0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6};
  engine::NavSettings s = nav().settings();
  s.maxSlope = 30;
  nav().setSettings(s);
  ASSERT_TRUE(nav().buildFrom(ramp.vertices, ramp.indices));
  EXPECT_FALSE(nav().isOnMesh(Vec3(5, 5, 5)));
  EXPECT_TRUE(nav().isOnMesh(Vec3(25, 1, 5)));
}

struct BadInput {
  const char* what;
  std::vector<Vec3> vertices;
  std::vector<int> indices;
};

TEST_F(NavigationTest, RefusesBadTrianglesAndDropsTheOldMesh) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Taken in order, these corners face down, so 0, 2, 1 is the upward winding and 0, 1, 2 the
  // downward one.
  const std::vector<Vec3> quad = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
  const BadInput cases[] = {
      {"nothing", {}, {}},
      {"a partial triangle", quad, {0, 2, 1, 0}},
      {"an index past the vertices", quad, {0, 2, 7}},
      {"a negative index", quad, {0, -1, 1}},
      {"a vertex that is not a number", {{0, 0, 0}, {nan, 0, 0}, {0, 0, 10}}, {0, 2, 1}},
      {"only walls", {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}}, {0, 1, 2, 0, 2, 3}},
      {"a floor facing down", quad, {0, 1, 2, 0, 2, 3}},
  };
  for (const BadInput& c : cases) {
    // Each case starts with a good mesh and an empty log, so a missing mesh and the single warning
    // can only come from the refused build.
    buildCourse();
    logs().clear();
    EXPECT_FALSE(nav().buildFrom(c.vertices, c.indices)) << c.what;
    EXPECT_FALSE(nav().hasMesh()) << c.what;
    EXPECT_FALSE(nav().isOnMesh(Vec3(5, 0, 5))) << c.what;
    EXPECT_EQ(logs().count(engine::log::Level::Warning), 1) << c.what;
  }
}

// The scene-load build: walkable colliders (the floor and the wall) make the mesh; a collider not
// marked walkable is left out, so agents walk through the space it takes.
void buildNavScene(engine::Engine& e) {
  auto box = [&](const char* name, Vec3 center, Vec3 size, bool walkable) {
    engine::SceneObject& o = e.createObject(name);
    o.transform().setPosition(center);
    auto& c = o.addComponent<engine::BoxCollider>();
    c.setSize(size);
    c.setWalkable(walkable);
  };
  // Boxes are centred on their objects: the floor's top is at y = 0, and the wall stands on it up
  // to y = 3, covering x from -4 to 4 and z from -1 to 1.
  box("floor", Vec3(0, -0.5f, 0), Vec3(40, 1, 40), true);
  box("wall", Vec3(0, 1.5f, 0), Vec3(8, 3, 2), true);
  box("crate", Vec3(10, 0.5f, 10), Vec3(2, 1, 2), false);
  engine::SceneObject& walker = e.createObject("walker");
  walker.transform().setPosition(navtest::kStart);
  walker.addComponent<engine::NavAgent>();
}

TEST_F(NavigationTest, SceneLoadBuildsFromWalkableColliders) {
  eng().registerScene("course", 0, buildNavScene);
  eng().registerScene("empty", 1, [](engine::Engine& e) { e.createObject("nothing"); });
  ASSERT_TRUE(eng().loadScene("course"));
  ASSERT_TRUE(nav().hasMesh());
  EXPECT_TRUE(nav().isOnMesh(Vec3(5, 0, 5)));
  EXPECT_FALSE(nav().isOnMesh(Vec3(0, 0, 0)));
  EXPECT_TRUE(nav().isOnMesh(Vec3(0, 3, 0)));
  EXPECT_TRUE(nav().isOnMesh(Vec3(10, 0, 10)));  // under the crate that is not walkable

  auto* agent = eng().find("walker")->getComponent<engine::NavAgent>();
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->setDestination(navtest::kGoal));
  // The frame limit keeps a stuck agent from looping forever; the distance check after the loop
  // then fails.
  for (int f = 0; f < 1200 && agent->hasPath(); ++f) {
    step();
    ASSERT_FALSE(navtest::nearWall(agent->transform().position(), 0.2f));
  }
  EXPECT_LT(glm::distance(agent->transform().position(), navtest::kGoal), 0.15f);

  // A scene with nothing walkable has to clear both the mesh and the crowd. The agent pointer
  // belongs to the previous scene and is not used after this.
  ASSERT_TRUE(eng().loadScene("empty"));
  EXPECT_FALSE(nav().hasMesh());
  EXPECT_EQ(nav().crowdSize(), 0);
}

TEST_F(NavigationTest, FirstFrameBuildsAndBuildOnDemandFollowsColliderChanges) {
  buildNavScene(eng());  // no scene load: the service comes with the agent and builds next frame
  ASSERT_FALSE(nav().hasMesh());
  step();
  ASSERT_TRUE(nav().hasMesh());
  // The agent was added before there was a mesh and has to be placed on it once it is built.
  EXPECT_TRUE(eng().find("walker")->getComponent<engine::NavAgent>()->isOnNavMesh());
  EXPECT_FALSE(nav().isOnMesh(Vec3(0, 0, 0)));
  eng().find("wall")->getComponent<engine::BoxCollider>()->setEnabled(false);
  ASSERT_TRUE(nav().build());
  EXPECT_TRUE(nav().isOnMesh(Vec3(0, 0, 0)));
  // The wall is disabled and the crate was never walkable, so without the floor nothing is left to
  // build from.
  eng().find("floor")->getComponent<engine::BoxCollider>()->setWalkable(false);
  EXPECT_FALSE(nav().build());
  EXPECT_FALSE(nav().hasMesh());
}

TEST_F(NavigationTest, AgentFollowsWalkableTerrainOnTheGround) {
  // 40 × 40 m of rolling ground (slopes up to about 14°) from (-20, -20) to (20, 20).
  const int n = 41;
  std::vector<float> heights;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) heights.push_back(2.0f * std::sin(c / 8.0f) + 1.0f * std::cos(r / 6.0f));
  engine::SceneObject& ground = eng().createObject("ground");
  ground.transform().setPosition(Vec3(-20, 0, -20));
  auto& terrain = ground.addComponent<engine::TerrainCollider>();
  terrain.setHeights(n, n, 1.0f, heights);
  terrain.setWalkable(true);
  ASSERT_TRUE(nav().build());

  // Heights are looked up in the terrain's own coordinates, which start at its corner: world x =
  // -15 is 5 there.
  auto groundAt = [&](float x, float z) { return terrain.heightAt(x + 20, z + 20); };
  engine::SceneObject& walker = eng().createObject("hiker");
  walker.transform().setPosition(Vec3(-15, groundAt(-15, 3) + 0.5f, 3));
  auto& agent = walker.addComponent<engine::NavAgent>();
  ASSERT_TRUE(agent.isOnNavMesh());
  const Vec3 goal(15, groundAt(15, -3), -3);
  ASSERT_TRUE(agent.setDestination(goal));
  // Keeps the largest vertical gap of the whole walk, because the final distance alone would not
  // show an agent that floated or sank on the way.
  float worst = 0;
  for (int f = 0; f < 1200 && agent.hasPath(); ++f) {
    step();
    const Vec3 p = walker.transform().position();
    worst = std::max(worst, std::fabs(p.y - groundAt(p.x, p.z)));
  }
  EXPECT_FALSE(agent.hasPath());
  EXPECT_LT(glm::distance(walker.transform().position(), goal), 0.2f);
  EXPECT_LT(worst, 0.2f);  // the mesh is voxel-accurate, a little above the ground on slopes
}

}  // namespace
