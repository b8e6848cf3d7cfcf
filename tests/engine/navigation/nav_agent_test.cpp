// Agents walking the course: arrival around the wall, stopping, turning, time scale, and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/navigation.h"
#include "nav_course.h"
#include "support/engine_test.h"

namespace {

using engine::NavAgent;
using engine::Vec3;
using navtest::kGoal;
using navtest::kStart;

// Walks agents over a navigation mesh built afresh for each test from a floor with a wall in the
// middle. Tests spawn an agent, give it a destination, then step frames and read back position,
// velocity and path state. Arrival shows as hasPath() turning false, which is what walk() waits
// for under a time limit. Refused requests are checked through their return value and through the
// number of log warnings that quote the object's name, so names also tie an agent to its messages.
// The later tests put several agents in the shared crowd.
class NavAgentTest : public testsupport::EngineTest {
 protected:
  // The mesh has to exist before an agent is spawned on it. A fatal failure here keeps the test
  // body from running.
  void SetUp() override {
    EngineTest::SetUp();
    const navtest::Triangles t = navtest::course();
    ASSERT_TRUE(nav().buildFrom(t.vertices, t.indices));
  }
  engine::Navigation& nav() { return eng().service<engine::Navigation>(); }
  NavAgent& spawn(const std::string& name, Vec3 at) {
    engine::SceneObject& o = eng().createObject(name);
    o.transform().setPosition(at);
    return o.addComponent<NavAgent>();
  }
  // Steps frames for up to `seconds`, calling `each` after every frame, until `done` says so.
  // Returns the seconds it took (or `seconds` when never done).
  float walk(float seconds, const std::function<bool()>& done, const std::function<void()>& each = {}) {
    // `each` runs before `done`, so the frame of arrival is measured as well. A timeout returns
    // `seconds` itself, which is why callers check that the result is strictly less than the limit
    // they passed.
    for (int f = 1; f <= static_cast<int>(seconds / kFrame); ++f) {
      step();
      if (each) each();
      if (done()) return f * kFrame;
    }
    return seconds;
  }
  // Matches the name with its quotes, so a name that merely begins with this one is not counted.
  // Only warnings count, not errors.
  int warningsNaming(const std::string& name) {
    int n = 0;
    for (const auto& line : logs().lines())
      if (line.level == engine::log::Level::Warning && line.text.find("'" + name + "'") != std::string::npos)
        ++n;
    return n;
  }
};

struct ArrivalCase {
  float stoppingDistance;
};
// GoogleTest finds this by argument lookup and prints it in place of the raw bytes of the
// parameter.
void PrintTo(const ArrivalCase& c, std::ostream* os) { *os << "stopping distance " << c.stoppingDistance; }

class NavAgentArrival : public NavAgentTest, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(NavAgentArrival, WalksAroundTheWallAndStopsWithinStoppingDistance) {
  NavAgent& agent = spawn("walker", kStart);
  agent.setStoppingDistance(GetParam().stoppingDistance);
  ASSERT_TRUE(agent.isOnNavMesh());
  ASSERT_TRUE(agent.setDestination(kGoal));
  EXPECT_TRUE(agent.hasPath());
  step();
  // The straight line is 12 m. Even cutting the wall's corners exactly, the way round is about 6.4
  // + 2 + 6.4 = 14.8 m.
  EXPECT_GT(agent.remainingDistance(), 12.5f);  // the way round is longer than the straight line

  float widest = 0;
  bool entered = false;
  const float took = walk(
      20, [&] { return !agent.hasPath(); },
      [&] {
        const Vec3 p = agent.transform().position();
        // The absolute value allows either way round. An agent that passes the wall must reach |x|
        // of at least 4, the wall's end.
        widest = std::max(widest, std::fabs(p.x));
        entered = entered || navtest::nearWall(p, 0.2f);
        EXPECT_NEAR(p.y, 0.0f, 0.3f) << "left the floor at " << p.x << ", " << p.z;
      });
  EXPECT_LT(took, 20.0f) << "never arrived";
  EXPECT_FALSE(entered);
  EXPECT_GE(widest, navtest::kWallHi.x) << "did not go round the wall";
  step(60);  // any braking is over
  const Vec3 end = agent.transform().position();
  EXPECT_LE(glm::distance(end, kGoal), GetParam().stoppingDistance + 0.15f);
  // The lower bound catches an agent that drifts on after its path ends. At stopping distance 0 it
  // is negative and holds trivially.
  EXPECT_GE(glm::distance(end, kGoal), GetParam().stoppingDistance - 0.15f) << "walked on past its stop";
  EXPECT_FLOAT_EQ(agent.remainingDistance(), 0.0f);
  EXPECT_LT(glm::length(agent.velocity()), 0.05f);
}

// Even the largest distance, 4 m, is less than the 5 m from the goal to the wall's near face, so
// no case can finish from behind the wall.
INSTANTIATE_TEST_SUITE_P(StoppingDistances, NavAgentArrival,
                         ::testing::Values(ArrivalCase{0.0f}, ArrivalCase{1.5f}, ArrivalCase{4.0f}));

// Repeating the same destination must not restart the walk or keep a finished path alive. The loop
// leaves on arrival, before it would set the destination again.
TEST_F(NavAgentTest, DestinationSetEveryFrameStillArrives) {
  NavAgent& agent = spawn("eager", kStart);
  int frames = 0;
  for (; frames < 1200; ++frames) {
    ASSERT_TRUE(agent.setDestination(kGoal));
    step();
    if (!agent.hasPath()) break;
  }
  EXPECT_LT(frames, 1200);
  EXPECT_LT(glm::distance(agent.transform().position(), kGoal), 0.15f);
}

TEST_F(NavAgentTest, StopHaltsAtOnceKeepsTheDestinationAndResumes) {
  NavAgent& agent = spawn("stopper", Vec3(-10, 0, -10));
  const Vec3 goal(10, 0, -10);
  ASSERT_TRUE(agent.setDestination(goal));
  step(60);
  ASSERT_GT(glm::length(agent.velocity()), 1.0f);

  agent.setStopped(true);
  // Read without a step in between: stopping clears the velocity inside the call and does not
  // brake over later frames.
  EXPECT_FLOAT_EQ(glm::length(agent.velocity()), 0.0f);
  const Vec3 held = agent.transform().position();
  step(60);
  EXPECT_LT(glm::distance(agent.transform().position(), held), 1e-3f);
  EXPECT_TRUE(agent.hasPath());
  EXPECT_LT(glm::distance(agent.destination(), goal), 0.1f);

  agent.setStopped(false);
  EXPECT_LT(walk(10, [&] { return !agent.hasPath(); }), 10.0f);
  EXPECT_LT(glm::distance(agent.transform().position(), goal), 0.15f);
}

TEST_F(NavAgentTest, TurnsTowardItsVelocityNoFasterThanAngularSpeed) {
  NavAgent& agent = spawn("turner", Vec3(-10, 0, -10));  // faces +z
  agent.setAngularSpeed(90);
  ASSERT_TRUE(agent.setDestination(Vec3(10, 0, -10)));  // walks along +x
  step(30);
  // Measured from +z towards +x, so 0 is the starting direction and 90 the direction of travel. At
  // 90 degrees a second, the 30 frames, half a second, allow 45 degrees; the extra degree is
  // tolerance.
  const float yaw = glm::degrees(std::atan2(agent.transform().forward().x, agent.transform().forward().z));
  EXPECT_GT(yaw, 20.0f);
  EXPECT_LE(yaw, 45.0f + 1.0f);
  step(150);
  // A dot product above 0.98 means within about 11 degrees of +x.
  EXPECT_GT(glm::dot(agent.transform().forward(), Vec3(1, 0, 0)), 0.98f);
}

TEST_F(NavAgentTest, NothingMovesAtTimeScaleZero) {
  NavAgent& agent = spawn("frozen", kStart);
  ASSERT_TRUE(agent.setDestination(kGoal));
  // Gets the agent moving first, so that the zero scale has a walk to freeze.
  step(20);
  eng().time().setScale(0);
  const Vec3 held = agent.transform().position();
  step(30);
  EXPECT_EQ(agent.transform().position(), held);
  eng().time().setScale(1);
  step(10);
  EXPECT_GT(glm::distance(agent.transform().position(), held), 0.1f);
}

TEST_F(NavAgentTest, DisabledAgentLeavesTheCrowdAndForgetsItsPath) {
  NavAgent& agent = spawn("sleeper", kStart);
  ASSERT_TRUE(agent.setDestination(kGoal));
  step(10);
  agent.setEnabled(false);
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_EQ(nav().crowdSize(), 0);
  const Vec3 held = agent.transform().position();
  step(30);
  EXPECT_EQ(agent.transform().position(), held);

  agent.setEnabled(true);
  EXPECT_TRUE(agent.isOnNavMesh());
  // Enabling puts the agent back on the mesh but does not bring back the old destination; the
  // caller has to set it again.
  EXPECT_FALSE(agent.hasPath());
  step(30);
  EXPECT_LT(glm::distance(agent.transform().position(), held), 1e-3f);
}

// `name` serves three ends: the object's name, the text searched for in the warnings, and the
// test's suffix, so it may hold only letters, digits and underscores. `snapped` is not read for
// refused targets.
struct DestinationCase {
  const char* name;
  Vec3 target;
  bool accepted;
  Vec3 snapped;  // where it should end up when accepted
};
void PrintTo(const DestinationCase& c, std::ostream* os) { *os << c.name; }

class NavAgentDestination : public NavAgentTest, public ::testing::WithParamInterface<DestinationCase> {};

TEST_P(NavAgentDestination, SnapsNearTargetsAndRefusesFarOnes) {
  const DestinationCase& c = GetParam();
  NavAgent& agent = spawn(c.name, Vec3(10, 0, 10));
  EXPECT_EQ(agent.setDestination(c.target), c.accepted);
  if (!c.accepted) {
    // The second refusal of the same target must stay silent, so the count below is still 1.
    EXPECT_FALSE(agent.setDestination(c.target));
    step(60);
    EXPECT_LT(glm::distance(agent.transform().position(), Vec3(10, 0, 10)), 1e-3f);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(warningsNaming(c.name), 1);
    return;
  }
  // The stored destination is the point on the mesh, not the one asked for. For "past_the_edge"
  // the floor ends at x = 20 and the mesh half a metre before it, so 22 becomes 19.5.
  EXPECT_LT(glm::distance(agent.destination(), c.snapped), 0.3f);
  EXPECT_LT(walk(15, [&] { return !agent.hasPath(); }), 15.0f);
  EXPECT_LT(glm::distance(agent.transform().position(), c.snapped), 0.35f);
  EXPECT_EQ(warningsNaming(c.name), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, NavAgentDestination,
    ::testing::Values(DestinationCase{"on_floor", Vec3(-5, 0, 12), true, Vec3(-5, 0, 12)},
                      DestinationCase{"past_the_edge", Vec3(22, 0, 10), true, Vec3(19.5f, 0, 10)},
                      DestinationCase{"above_floor", Vec3(-5, 1.5f, 12), true, Vec3(-5, 0, 12)},
                      DestinationCase{"far_away", Vec3(0, 0, 100), false, Vec3(0)},
                      DestinationCase{"high_in_the_air", Vec3(10, 30, 10), false, Vec3(0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavAgentTest, AgentOffTheMeshStaysPutUntilMovedOntoIt) {
  NavAgent& agent = spawn("stray", Vec3(100, 0, 100));
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.setDestination(kGoal));
  EXPECT_FALSE(agent.setDestination(kGoal));
  step(30);
  EXPECT_EQ(agent.transform().position(), Vec3(100, 0, 100));
  EXPECT_EQ(warningsNaming("stray"), 1);

  agent.transform().setPosition(kStart + Vec3(0, 0.5f, 0));  // game code puts it on the floor
  // The agent notices the outside move during the next frame, joins the mesh and drops from 0.5 m
  // to the floor.
  step();
  ASSERT_TRUE(agent.isOnNavMesh());
  EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.1f);
  EXPECT_TRUE(agent.setDestination(kGoal));
  EXPECT_LT(walk(20, [&] { return !agent.hasPath(); }), 20.0f);
}

TEST_F(NavAgentTest, WarpMovesWithoutWalkingAndKeepsTheDestination) {
  NavAgent& agent = spawn("jumper", Vec3(-10, 0, -10));
  const Vec3 goal(10, 0, 10);
  ASSERT_TRUE(agent.setDestination(goal));
  step(5);
  ASSERT_TRUE(agent.warp(Vec3(8, 0.3f, 8)));
  EXPECT_LT(glm::distance(agent.transform().position(), Vec3(8, 0, 8)), 0.1f);
  EXPECT_TRUE(agent.hasPath());
  // From (8, 8) to (10, 10) is about 2.8 m, so a value under 3.5 shows that the path was worked
  // out again from the new place.
  EXPECT_LT(agent.remainingDistance(), 3.5f);
  EXPECT_LT(walk(5, [&] { return !agent.hasPath(); }), 5.0f);
  // A refused warp must leave the agent where it is, which the last check confirms at the goal.
  EXPECT_FALSE(agent.warp(Vec3(0, 0, 100)));
  EXPECT_LT(glm::distance(agent.transform().position(), goal), 0.15f);
}

// Game code that destroys its object in a frame and then still steers its agent.
struct SteerResults {
  // The last three start as true, so the test can pass only if the calls really ran and returned
  // false.
  bool ran = false, accepted = true, warped = true, onMesh = true;
};
// Holds a bare pointer to the caller's results, which therefore have to outlive the component.
// `ran` limits the work to one frame.
struct DestroyThenSteer : engine::Component {
  explicit DestroyThenSteer(SteerResults& r) : results(&r) {}
  SteerResults* results;
  void onFrame() override {
    if (results->ran) return;
    results->ran = true;
    // Fetched before the destroy call. The object lasts until the end of the frame, so the pointer
    // still leads to a live component in the calls below.
    auto* agent = object().getComponent<NavAgent>();
    engine().destroy(object());
    results->accepted = agent->setDestination(Vec3(5, 0, 5));
    results->warped = agent->warp(Vec3(5, 0, 5));
    results->onMesh = agent->isOnNavMesh();
  }
};

TEST_F(NavAgentTest, AgentOnADestroyedObjectIsIgnoredWithOneWarning) {
  NavAgent& agent = spawn("doomed", kStart);
  engine::Ref<NavAgent> ref(&agent);
  ASSERT_TRUE(agent.setDestination(kGoal));
  step(10);
  SteerResults r;
  agent.object().addComponent<DestroyThenSteer>(r);
  // From here on `agent` refers to a destroyed component; only `ref`, `r` and the name may be
  // used.
  step();  // the object goes at the end of this frame
  ASSERT_TRUE(r.ran);
  EXPECT_FALSE(r.accepted);
  EXPECT_FALSE(r.warped);
  EXPECT_FALSE(r.onMesh);
  EXPECT_TRUE(ref.empty());
  // Both setDestination and warp were refused, yet they share a single warning.
  EXPECT_EQ(warningsNaming("doomed"), 1);
  EXPECT_EQ(nav().crowdSize(), 0);
  step(5);
}

// The two walk the same line, z = 10, head on, so one has to give way for either to arrive.
TEST_F(NavAgentTest, AgentsPassingEachOtherKeepApart) {
  NavAgent& a = spawn("east", Vec3(-10, 0, 10));
  NavAgent& b = spawn("west", Vec3(10, 0, 10));
  ASSERT_TRUE(a.setDestination(Vec3(10, 0, 10)));
  ASSERT_TRUE(b.setDestination(Vec3(-10, 0, 10)));
  // Larger than any distance possible on the floor, whose diagonal is about 57 m, so the first
  // frame replaces it.
  float closest = 100;
  walk(
      15, [&] { return !a.hasPath() && !b.hasPath(); },
      [&] {
        closest = std::min(closest, glm::distance(a.transform().position(), b.transform().position()));
      });
  EXPECT_FALSE(a.hasPath());
  EXPECT_FALSE(b.hasPath());
  EXPECT_GT(closest, 0.6f);  // two radii of 0.5 with a little overlap at most
}

// Two bodies of radius 0.5 cannot both stand on the point. Each must still give up its path, or
// they would push each other for ever. The limit of 1.1 leaves room for one on the point and the
// other beside it, 1 m away.
TEST_F(NavAgentTest, AgentsSentToTheSamePointBothSettle) {
  NavAgent& a = spawn("first", Vec3(-6, 0, 10));
  NavAgent& b = spawn("second", Vec3(6, 0, 10));
  const Vec3 point(0, 0, 10);
  ASSERT_TRUE(a.setDestination(point));
  ASSERT_TRUE(b.setDestination(point));
  EXPECT_LT(walk(10, [&] { return !a.hasPath() && !b.hasPath(); }), 10.0f);
  EXPECT_LT(glm::distance(a.transform().position(), point), 1.1f);
  EXPECT_LT(glm::distance(b.transform().position(), point), 1.1f);
  EXPECT_GT(glm::distance(a.transform().position(), b.transform().position()), 0.6f);
}

TEST_F(NavAgentTest, ALongFrameMovesAnAgentOnlyAsFarAsItsSpeedAllows) {
  NavAgent& agent = spawn("runner", Vec3(-15, 0, -10));
  agent.setSpeed(3);
  ASSERT_TRUE(agent.setDestination(Vec3(15, 0, -10)));
  // Takes less than 3 m of the 30 m walk, so neither speeding up nor braking disturbs the
  // distances measured below.
  step(60);  // at full speed
  ASSERT_NEAR(glm::length(agent.velocity()), 3.0f, 0.05f);
  for (float frame : {0.12f, 0.25f, engine::Time::kMaxFrameDelta}) {
    SCOPED_TRACE(frame);
    const Vec3 before = agent.transform().position();
    step(1, frame);
    // Speed times frame length, for example 3 * 0.12 = 0.36 m and 3 * 0.25 = 0.75 m.
    EXPECT_NEAR(glm::distance(agent.transform().position(), before), 3.0f * frame, 0.02f);
  }
}

TEST_F(NavAgentTest, AFullCrowdUsesItsLastSlotThenGrows) {
  // Agents 2 m apart in rows south of the wall, each sent 4 m east.
  std::vector<NavAgent*> agents;
  auto add = [&] {
    // The index is the size before the push, and eleven agents make a row: number 64 stands in row
    // 5, column 9, at x = 3 and z = -8, still clear of the wall.
    const int i = static_cast<int>(agents.size());
    NavAgent& a = spawn("agent" + std::to_string(i), Vec3(-15 + 2.0f * (i % 11), 0, -18 + 2.0f * (i / 11)));
    agents.push_back(&a);
    EXPECT_TRUE(a.setDestination(a.transform().position() + Vec3(4, 0, 0)));
  };
  for (int i = 0; i < 63; ++i) add();
  step(30);
  const Vec3 moving = agents[0]->velocity();
  ASSERT_GT(glm::length(moving), 1.0f);
  add();  // the last free slot: the others walk on undisturbed
  EXPECT_EQ(nav().crowdSize(), 64);
  // An exact comparison is possible because no frame has run since `moving` was read; adding an
  // agent must not reset the others.
  EXPECT_EQ(agents[0]->velocity(), moving);
  add();  // past the capacity: the crowd grows and takes every agent
  EXPECT_EQ(nav().crowdSize(), 65);
  for (NavAgent* a : agents) EXPECT_TRUE(a->isOnNavMesh()) << a->name();
  step(300);  // every agent, renumbered by the growth, still reaches its destination
  for (NavAgent* a : agents)
    EXPECT_LT(glm::distance(a->transform().position(), a->destination()), 0.5f) << a->name();
}

}  // namespace
