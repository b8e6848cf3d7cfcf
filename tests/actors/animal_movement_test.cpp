#include "actors/AnimalMovement.h"

#include <gtest/gtest.h>

#include <set>

#include "animal_fixture.h"

namespace {

using actorstest::AnimalTest;
using engine::Vec3;

// Each threshold is an at-or-under test: exactly at the distance the animal acts, just past it not.
TEST_F(AnimalTest, ChaseStrikeAndPreyStrikeStartAtOrUnderTheirDistances) {
  enum Kind { Chase, Strike, PreyStrike };
  struct Case {
    Kind kind;
    float distance;
    bool acts;
  };
  const Case cases[] = {{Chase, 20, true},     {Chase, 20.01f, false},     {Chase, 5, true},
                        {Strike, 3, true},     {Strike, 3.01f, false},     {Strike, 1, true},
                        {PreyStrike, 2, true}, {PreyStrike, 2.01f, false}, {PreyStrike, 0.5f, true}};
  floor(Vec3(0), 4000);
  float x = 0;
  std::vector<std::pair<const Case*, actors::AnimalMovement*>> animals;
  for (const Case& c : cases) {
    x += 100;  // each case far from the others
    auto& m = animal(Vec3(x, 0, 0));
    m.cutscene_On = true;
    m.chaseDistance = 20;
    m.attackDistance = 3;
    m.preyAttackDist = 2;
    m.idle = c.kind == Chase;
    const float playerAt = c.kind == PreyStrike ? 50 : c.distance;
    m.playerTarget = engine::Ref<engine::SceneObject>(&player(Vec3(x, 0, playerAt), false));
    if (c.kind == Strike) m.Attack = m.wild = true;
    if (c.kind == PreyStrike) {
      m.prey = true;
      m.preyTarget = engine::Ref<engine::SceneObject>(&eng().createObject("Goat"));
      m.preyTarget->transform().setPosition(Vec3(x, 0, -c.distance));
    }
    animals.emplace_back(&c, &m);
  }
  step();  // the distances are read before the animals' first move
  for (auto [c, m] : animals) {
    SCOPED_TRACE(testing::Message() << "kind " << c->kind << " at " << c->distance);
    switch (c->kind) {
      case Chase:
        EXPECT_EQ(m->Attack, c->acts);
        EXPECT_EQ(m->idle, !c->acts);  // attack mode ends idling
        break;
      case Strike:
        EXPECT_EQ(m->state, c->acts ? 1 : 3);  // out of reach it roars first
        break;
      case PreyStrike:
        EXPECT_EQ(m->preyState, c->acts ? 1 : 0);
        EXPECT_FALSE(m->Attack);
        break;
    }
  }
}

// Walks to within minDist of its waypoint: that frame it keeps the waypoint and only advances the
// index; the next frame thinks anew on the following waypoint.
TEST_F(AnimalTest, ReachingAWaypointAdvancesTheIndexThenThinksAnewNextFrame) {
  floor();
  player(Vec3(0, 0, -300));
  auto& group = route({Vec3(0, 0, 6), Vec3(10, 0, 6), Vec3(10, 0, 0)});
  auto& m = animal(Vec3(0, 0, 0));
  m.minDist = 1;
  m.chaseDistance = 10;
  step();  // first think: heads for waypoint 0
  ASSERT_EQ(m.currWayPoint.get(), group.wayPoints[0].get());
  m.state = 0;         // walking, whatever the think drew
  m.timethink = 5000;  // no think before the waypoint is reached
  int frames = 0;
  while (m.currentWayPointIndex() == 0 && frames++ < 600) step();
  ASSERT_EQ(m.currentWayPointIndex(), 1) << "never reached waypoint 0";
  EXPECT_LE(glm::distance(m.transform().position(), group.wayPoints[0]->transform().position()), m.minDist);
  EXPECT_EQ(m.currWayPoint.get(), group.wayPoints[0].get());  // still the old waypoint this frame
  EXPECT_EQ(m.timethink, 0);
  step();
  EXPECT_EQ(m.currWayPoint.get(), group.wayPoints[1].get());
  EXPECT_GE(m.timethink, 100);
  EXPECT_LE(m.timethink, 499);
}

TEST_F(AnimalTest, SpawnerHandOffHeadsForTheNextWaypointWrappingPastTheLast) {
  floor();
  player(Vec3(0, 0, -300));
  auto& group = route({Vec3(0, 0, 20), Vec3(20, 0, 20), Vec3(20, 0, 0)});
  auto& m = animal(Vec3(20, 0, 0));
  EXPECT_TRUE(m.object().sendMessage("SetCurrWayPointIndex", 2));
  EXPECT_EQ(m.currentWayPointIndex(), 3);
  step();  // the first think wraps 3 round the loop of three
  EXPECT_EQ(m.currentWayPointIndex(), 0);
  EXPECT_EQ(m.currWayPoint.get(), group.wayPoints[0].get());
}

TEST_F(AnimalTest, FollowsTheGroupItWasGivenElseTheScenesFirst) {
  floor();
  player(Vec3(0, 0, -300));
  auto& first = route({Vec3(0, 0, 30)}, "First");
  auto& mine = route({Vec3(30, 0, 0)}, "Mine");
  auto& given = animal(Vec3(0), "Given");
  given.waypointGroup = engine::Ref<actors::WaypointGroup>(&mine);
  auto& unset = animal(Vec3(5, 0, 0), "Unset");
  step();
  EXPECT_EQ(given.waypointGroup.get(), &mine);
  EXPECT_EQ(given.currWayPoint.get(), mine.wayPoints[0].get());
  EXPECT_EQ(unset.waypointGroup.get(), &first);
  EXPECT_EQ(unset.currWayPoint.get(), first.wayPoints[0].get());
}

// Dropped from a height it falls and lands; a second fall starts from rest again, not at the
// speed the first one reached.
TEST_F(AnimalTest, FallsLandsAndEachFallStartsFromRest) {
  floor();
  player(Vec3(0, 0, -300));
  auto& m = animal(Vec3(0, 5, 0));
  m.idle = true;
  step(90);
  EXPECT_NEAR(m.transform().position().y, 0, 0.1f);
  EXPECT_TRUE(m.grounded());
  EXPECT_EQ(m.fallVelocity(), 0);
  m.object().transform().setPosition(Vec3(0, 3, 0));
  step(2);  // one frame finds no ground, the next has fallen one frame's worth
  EXPECT_NEAR(m.fallVelocity(), 2 * -90 * kFrame, 1e-3f);
  step(60);
  EXPECT_NEAR(m.transform().position().y, 0, 0.1f);
  EXPECT_EQ(m.fallVelocity(), 0);
  // An idle animal still turns on the player who comes near.
  m.chaseDistance = 400;
  step();
  EXPECT_TRUE(m.Attack);
}

// A grazing spell keeps the idle clip it chose until the next think; spells choose afresh.
TEST_F(AnimalTest, IdleClipIsChosenOncePerGrazingSpell) {
  floor();
  player(Vec3(0, 0, -300));
  route({Vec3(0, 0, 50)});
  auto& m = animal(Vec3(0));
  m.IdlePose = {"Idle", "Idle2"};
  step();
  std::set<std::string> chosen;
  int spells = 0;
  for (int n = 0; n < 400 && spells < 12; ++n) {
    m.timethink = 0;  // think now: a new random choice of walking or grazing
    step();
    if (m.state != 1) continue;
    ++spells;
    const std::string clip = m.grazingClip();
    ASSERT_FALSE(clip.empty());
    m.timethink = 60;  // a spell of 60 more frames, longer than the cross-fade
    for (int i = 0; i < 60; ++i) {
      step();
      ASSERT_EQ(m.grazingClip(), clip) << "spell " << spells << " frame " << i;
    }
    EXPECT_TRUE(clips(m).isPlaying(clip));
    EXPECT_EQ(clips(m).weight(clip == "Idle" ? "Idle2" : "Idle"), 0);
    EXPECT_EQ(glm::length(m.currentMoveDirection() * Vec3(1, 0, 1)), 0);  // grazing stands
    chosen.insert(clip);
  }
  EXPECT_EQ(spells, 12);
  EXPECT_EQ(chosen.size(), 2u);
}

}  // namespace
