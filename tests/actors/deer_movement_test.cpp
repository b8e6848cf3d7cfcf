#include "actors/DeerMovement.h"

#include <gtest/gtest.h>

#include "animal_fixture.h"

namespace {

using actorstest::AnimalTest;
using engine::Vec3;

class DeerTest : public AnimalTest {
 protected:
  actors::DeerMovement& deer(const Vec3& at, bool running) {
    auto& m = animal(at, "Deer");
    m.setEnabled(false);  // the fixture's general animal stays out of the way
    auto& d = m.object().addComponent<actors::DeerMovement>();
    d.running = running;
    d.DistanceToGround = kHeight / 2;
    return d;
  }
};

// A running deer preset to think later still thinks in its second frame, and every think keeps it
// moving (state 0), at the run clip.
TEST_F(DeerTest, RunningDeerThinksInItsSecondFrameAndNeverGrazes) {
  floor();
  route({Vec3(0, 0, 40), Vec3(40, 0, 40), Vec3(40, 0, 0)});
  auto& d = deer(Vec3(0), true);
  d.timethink = 300;
  d.state = 1;
  step();  // start, then the first frame counts down and arms the switch
  EXPECT_EQ(d.timethink, 0);
  EXPECT_FALSE(d.currWayPoint);
  step();
  ASSERT_TRUE(d.currWayPoint);
  EXPECT_EQ(d.currWayPoint->name(), "Route_0");
  EXPECT_GE(d.timethink, 100);
  EXPECT_LT(d.timethink, 500);
  for (int n = 0; n < 20; ++n) {
    d.timethink = 0;  // force a think every frame
    step();
    EXPECT_EQ(d.state, 0);
  }
  EXPECT_TRUE(clips(*d.object().getComponent<actors::AnimalMovement>()).isPlaying("Run"));
  EXPECT_GT(d.transform().position().z, 0.5f) << "it runs toward its waypoint";
}

// A deer walking into scenery tagged "Enivorment" stops to graze; a running one keeps going.
TEST_F(DeerTest, EnvironmentBumpStopsOnlyAWalkingDeer) {
  for (bool running : {false, true}) {
    SCOPED_TRACE(running ? "running" : "walking");
    const float x = running ? 100.0f : 0.0f;
    floor(Vec3(x, 0, 0), 60);
    auto& rock = eng().createObject("Rock");
    rock.setTag("Enivorment");
    rock.transform().setPosition(Vec3(x, 1, 3));
    rock.addComponent<engine::BoxCollider>().setSize(Vec3(4, 2, 1));
    auto& group = route({Vec3(x, 0, 20), Vec3(x + 20, 0, 20)}, running ? "Run" : "Walk");
    auto& d = deer(Vec3(x, 0, 0), running);
    d.moveSpeed = d.runSpeed = 4;
    step();
    d.waypointGroup = engine::Ref<actors::WaypointGroup>(&group);
    d.timethink = 0;
    d.currWayPoint = group.waypoint(0);
    step();
    d.state = 0;
    d.timethink = 10000;  // no think interferes while it walks into the rock
    step(90);
    EXPECT_EQ(d.state, running ? 0 : 1);
  }
}

TEST_F(DeerTest, SetCurrWayPointIndexByMessageHeadsForTheNextWaypoint) {
  floor();
  route({Vec3(0, 0, 10), Vec3(10, 0, 10), Vec3(10, 0, 0), Vec3(0, 0, -10)});
  auto& d = deer(Vec3(0), false);
  ASSERT_TRUE(d.object().sendMessage("SetCurrWayPointIndex", 2));
  EXPECT_EQ(d.currentWayPointIndex(), 3);
  step();
  ASSERT_TRUE(d.currWayPoint);
  EXPECT_EQ(d.currWayPoint->name(), "Route_3");
}

}  // namespace
