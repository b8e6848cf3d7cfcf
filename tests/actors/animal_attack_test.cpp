#include <gtest/gtest.h>

#include "actors/AnimalMovement.h"
#include "actors/SelfDamage.h"
#include "animal_fixture.h"

namespace {

using actorstest::AnimalTest;
using engine::Vec3;

float flatDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec3(a.x - b.x, 0, a.z - b.z)); }

// Roar in place until the roar clip ends, charge at the run, strike within reach, and roar again
// when the player gets out of reach.
TEST_F(AnimalTest, WildAnimalRoarsThenChargesThenStrikesAndRoarsAgainOutOfReach) {
  floor();
  auto& p = player(Vec3(0, 0, 12));
  auto& m = animal(Vec3(0));
  m.Attack = m.wild = true;
  m.attackDistance = 3;
  step();
  EXPECT_EQ(m.state, 3);
  EXPECT_TRUE(clips(m).isPlaying("roar"));
  const Vec3 roaredAt = m.transform().position();
  step(50);  // the one-second roar still plays
  EXPECT_EQ(m.state, 3);
  EXPECT_LT(flatDistance(m.transform().position(), roaredAt), 1e-3f);
  int frames = 0;
  while (m.state == 3 && frames++ < 60) step();
  EXPECT_EQ(m.state, 0) << "still roaring after the clip ended";
  step(10);
  EXPECT_TRUE(clips(m).isPlaying("Run"));
  EXPECT_FLOAT_EQ(clips(m).speed("Run"), 0.9f);
  EXPECT_GT(flatDistance(m.transform().position(), roaredAt), 0.5f);
  frames = 0;
  while (m.state != 1 && frames++ < 600) step();
  ASSERT_EQ(m.state, 1);
  EXPECT_LE(glm::distance(m.transform().position(), p.transform().position()), m.attackDistance + 0.2f);
  EXPECT_TRUE(clips(m).isPlaying("Attack1"));  // the opening strike
  const Vec3 struckAt = m.transform().position();
  step(30);
  EXPECT_EQ(m.state, 1);
  EXPECT_LT(flatDistance(m.transform().position(), struckAt), 1e-3f);  // strikes stand still
  p.transform().setPosition(p.transform().position() + Vec3(0, 0, 10));
  step();
  EXPECT_EQ(m.state, 3);
  EXPECT_TRUE(clips(m).isPlaying("roar"));
}

// The first frame of the first strike phase strikes twice (the opening strike, and a timed one as the
// countdown starts at 0); then one strike every attackTime seconds; a new phase opens afresh.
TEST_F(AnimalTest, StrikesOpenTwiceThenFollowEveryAttackTime) {
  floor();
  auto& p = player(Vec3(0, 0, 2));
  auto& health = p.addComponent<actors::SelfDamage>();
  auto& m = animal(Vec3(0));
  m.Attack = m.wild = true;
  m.attackDistance = 3;
  m.attackTime = 1;
  m.playerDamage = 0.1f;
  step();
  EXPECT_NEAR(health.healthLeft(), 0.8f, 1e-5f);
  step(57);
  EXPECT_NEAR(health.healthLeft(), 0.8f, 1e-5f);
  step(5);  // one second of striking has passed
  EXPECT_NEAR(health.healthLeft(), 0.7f, 1e-5f);
  // Out of reach it roars, charges back and opens a new phase with an opening strike.
  p.transform().setPosition(Vec3(0, 0, 8));
  int frames = 0;
  while (m.state != 0 && frames++ < 200) step();
  while (m.state != 1 && frames++ < 400) step();
  ASSERT_EQ(m.state, 1);
  EXPECT_NEAR(health.healthLeft(), 0.6f, 1e-5f);
  EXPECT_FALSE(actors::SelfDamage::gameOver);
}

// A flight runs round the route: each waypoint reached hands over to the next at once.
TEST_F(AnimalTest, AlertedTameAnimalFleesRoundItsRoute) {
  floor();
  player(Vec3(0, 0, -100));
  auto& group = route({Vec3(0, 0, 10), Vec3(10, 0, 10), Vec3(10, 0, 0), Vec3(0, 0, 0)});
  auto& m = animal(Vec3(0));
  m.idle = true;  // never thought: the flight starts from the current index
  m.Attack = true;
  m.minDist = 1;
  std::vector<int> visited;
  for (int i = 0; i < 60 * 20 && visited.size() < 6; ++i) {
    step();
    if (visited.empty() || visited.back() != m.currentWayPointIndex())
      visited.push_back(m.currentWayPointIndex());
    ASSERT_EQ(m.currWayPoint.get(), group.wayPoints[m.currentWayPointIndex()].get());
  }
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 0, 1}));
  EXPECT_FALSE(m.idle);
  EXPECT_TRUE(clips(m).isPlaying("Run"));
}

// Bumping into scenery tagged "Enivorment" stops a wandering animal to graze, not an alerted one.
TEST_F(AnimalTest, BumpIntoScenerySetsGrazingUnlessAlerted) {
  floor();
  player(Vec3(0, 0, -100));
  route({Vec3(0, 0, 20)});
  auto& rock = eng().createObject("Rock");
  rock.setTag("Enivorment");
  rock.transform().setPosition(Vec3(0, 1, 3));
  rock.addComponent<engine::BoxCollider>().setSize(Vec3(4, 2, 1));
  for (bool alerted : {false, true}) {
    SCOPED_TRACE(alerted);
    auto& m = animal(Vec3(0));
    m.wild = true;
    m.attackDistance = 0;
    m.chaseDistance = 0;
    step();
    m.state = 0;
    m.timethink = 1000;
    m.Attack = alerted;
    if (alerted) m.playerTarget->transform().setPosition(Vec3(0, 0, 20));  // charge straight at the rock
    int frames = 0;
    while (m.state != 1 && frames++ < 300) step();
    EXPECT_EQ(m.state == 1, !alerted);
    eng().destroy(m.object());
    step();
  }
}

}  // namespace
