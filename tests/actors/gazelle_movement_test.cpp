#include "actors/GazelleMovement.h"

#include <gtest/gtest.h>

#include "animal_fixture.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/navigation.h"

namespace {

using actorstest::AnimalTest;
using engine::Vec3;

// A gazelle on walkable ground (the navigation mesh is built from it at the first frame), with a
// player far off unless a case brings it nearer.
class GazelleTest : public AnimalTest {
 protected:
  actors::GazelleMovement& gazelle(const Vec3& at, const Vec3& playerAt) {
    floor(Vec3(0), 80).getComponent<engine::BoxCollider>()->setWalkable(true);
    auto& m = animal(at, "Gazelle");
    m.setEnabled(false);  // the fixture's general animal stays out of the way
    // The clips pose a body part, not the root: the root's heading is the locomotion's to set.
    auto& clips = *m.object().getComponent<engine::ClipPlayer>();
    for (const char* n : {"aimPose", "Run", "Idle", "Idle2", "roar", "Attack1", "Attack2"}) {
      const bool once = std::string(n) == "roar" || std::string(n).starts_with("Attack");
      auto c = std::make_shared<engine::AnimationClip>(
          n, 1, once ? engine::WrapMode::Once : engine::WrapMode::Loop);
      c->addEuler("Body", 0, Vec3(0));
      clips.addClip(c);
    }
    auto& agent = m.object().addComponent<engine::NavAgent>();
    agent.setSpeed(4);
    auto& g = m.object().addComponent<actors::GazelleMovement>();
    g.cutscene_On = true;
    g.playerTarget = engine::Ref<engine::SceneObject>(&player(playerAt, false));
    g.lookobj = engine::Ref<engine::SceneObject>(&g.playerTarget->transform().child(0)->object());
    g.chaseDistance = 15;
    g.IdlePose = {"Idle", "Idle2"};
    g.attackAnimations = {"Attack1", "Attack2"};
    g.DistanceToGround = kHeight / 2;
    return g;
  }
  static engine::NavAgent& agentOf(actors::GazelleMovement& g) {
    return *g.object().getComponent<engine::NavAgent>();
  }
};

// Walking its loop the agent carries the gazelle over the mesh to its waypoint; arriving advances
// the index.
TEST_F(GazelleTest, WalkingReachesItsWaypointOverTheNavigationMesh) {
  auto& group = route({Vec3(0, 0, 12), Vec3(12, 0, 12), Vec3(12, 0, 0)});
  auto& g = gazelle(Vec3(0), Vec3(0, 0, -35));
  step(2);
  ASSERT_TRUE(eng().service<engine::Navigation>().hasMesh());
  ASSERT_TRUE(agentOf(g).isOnNavMesh());
  g.state = 0;
  g.timethink = 100000;  // keep walking
  g.currWayPoint = group.waypoint(0);
  float nearest = 1e9f;
  for (int n = 0; n < 300 && g.currentWayPointIndex() == 0; ++n) {
    step();
    nearest = std::min(nearest, glm::distance(g.transform().position(), Vec3(0, 0, 12)));
  }
  EXPECT_EQ(g.currentWayPointIndex(), 1);
  EXPECT_LE(nearest, g.minDist);
  EXPECT_TRUE(clips(*g.object().getComponent<actors::AnimalMovement>()).isPlaying("aimPose"));
}

// The player coming within chaseDistance puts a shy gazelle to flight along its loop, at the run
// clip, with no way back to wandering; one marked InfraredAnimal stays until the rifle alerts it.
TEST_F(GazelleTest, ThePlayerNearbyPutsItToFlightUnlessItIsAnInfraredAnimal) {
  for (bool infrared : {false, true}) {
    SCOPED_TRACE(infrared ? "infrared" : "ordinary");
    restartEngine();
    route({Vec3(0, 0, 12), Vec3(12, 0, 12), Vec3(12, 0, -12)});
    auto& g = gazelle(Vec3(0), Vec3(0, 0, -10));
    g.InfraredAnimal = infrared;
    g.IdlePose = {"Idle"};
    step(3);
    EXPECT_EQ(g.Attack, !infrared);
    if (infrared) g.Attack = true;  // the rifle's shot through its alert volume
    stepSeconds(8);
    EXPECT_GE(g.currentWayPointIndex(), 2) << "it has run past the first two waypoints";
    EXPECT_TRUE(g.object().getComponent<engine::ClipPlayer>()->isPlaying("Run"));
    EXPECT_TRUE(g.Attack);
  }
}

// A wild gazelle roars, then charges the rifle holder at run speed 2 through its agent.
TEST_F(GazelleTest, AWildGazelleChargesThePlayerAtRunSpeedTwo) {
  route({Vec3(0, 0, 12), Vec3(12, 0, 12)});
  auto& g = gazelle(Vec3(0, 0, 20), Vec3(0, 0, -10));
  g.wild = true;
  g.Attack = true;
  step(2);
  EXPECT_EQ(g.state, 3);
  EXPECT_TRUE(agentOf(g).isStopped());
  const Vec3 ahead = g.transform().forward();
  EXPECT_NEAR(ahead.y, 0, 1e-4f) << "it faces the player upright";
  EXPECT_LT(ahead.z, -0.999f) << "roaring, it faces the player";
  stepSeconds(1.2f);  // the roar clip is 1 s long
  EXPECT_EQ(g.state, 0);
  auto& anim = *g.object().getComponent<engine::ClipPlayer>();
  EXPECT_FLOAT_EQ(anim.speed("Run"), 2);
  EXPECT_FALSE(agentOf(g).isStopped());
  const float before = glm::distance(g.transform().position(), g.playerTarget->transform().position());
  stepSeconds(1);
  EXPECT_LT(glm::distance(g.transform().position(), g.playerTarget->transform().position()), before - 2);
}

TEST_F(GazelleTest, SetCurrWayPointIndexByMessage) {
  route({Vec3(0, 0, 12), Vec3(12, 0, 12), Vec3(12, 0, 0), Vec3(0, 0, -12)});
  auto& g = gazelle(Vec3(0), Vec3(0, 0, -35));
  ASSERT_TRUE(g.object().sendMessage("SetCurrWayPointIndex", 2));
  EXPECT_EQ(g.currentWayPointIndex(), 3);
}

}  // namespace
