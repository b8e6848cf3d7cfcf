/*
 * Runs animals with one piece of content missing, or with a prey destroyed mid-hunt, and checks
 * the log and the ground they cover. The first test sets up a healthy animal per table row, breaks
 * one thing before its first frame, steps it, then clears the scene for the next row. The second
 * lets an animal stalk a goat, destroys the goat and watches the walk turn to the route.
 */
#include <gtest/gtest.h>

#include "actors/AnimalMovement.h"
#include "animal_fixture.h"

namespace {

using actorstest::AnimalTest;
using engine::Vec3;
using Level = engine::log::Level;

// Broken content gives one warning per animal and problem, however many frames pass; the animal
// carries on without the missing piece and nothing raises an error.
TEST_F(AnimalTest, BrokenContentWarnsOnceAndTheAnimalCarriesOn) {
  struct Case {
    const char* name;
    void (*breakIt)(actors::AnimalMovement&);
    const char* warning;
    bool moves;
  };
  const Case cases[] = {
      {"NoWalkClip", [](actors::AnimalMovement& m) { m.walkPose = "Trot"; }, "has no clip 'Trot'", true},
      {"NoIdleClips",
       [](actors::AnimalMovement& m) {
         m.IdlePose.clear();
         m.idle = false;
       },
       "IdlePose is empty", false},
      {"OneStrikeClip",
       [](actors::AnimalMovement& m) {
         m.attackAnimations = {"Attack1"};
         m.Attack = m.wild = true;
         m.attackDistance = 100;
       },
       "attackAnimations has one", false},
      {"NoPlayer",
       [](actors::AnimalMovement& m) {
         m.cutscene_On = true;
         m.playerTarget.reset();
       },
       "has no player to watch", false},
      {"NoRoute", [](actors::AnimalMovement&) {}, "has no waypoint group", false},
  };
  floor(Vec3(0), 2000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared per row, so the counts below belong to this animal alone.
    logs().clear();
    auto& p = player(Vec3(0, 0, -60), false);
    auto& m = animal(Vec3(0), c.name);
    m.cutscene_On = true;
    m.playerTarget = engine::Ref<engine::SceneObject>(&p);
    auto* group = std::string(c.name) == "NoRoute" ? nullptr : &route({Vec3(0, 0, 30)});
    m.waypointGroup = engine::Ref<actors::WaypointGroup>(group);
    // Runs after the healthy set-up and before the first frame, so a row can undo what was just
    // set, as NoPlayer does with playerTarget.
    c.breakIt(m);
    step();
    // Holds the animal in its grazing state; 1000 outlasts the 120 frames, so no random think can
    // send it walking.
    if (std::string(c.name) == "NoIdleClips") m.state = 1, m.timethink = 1000;
    const Vec3 from = m.transform().position();
    step(120);
    EXPECT_EQ(logs().count(Level::Warning, c.warning), 1);
    EXPECT_EQ(logs().count(Level::Error), 0);
    const Vec3 moved = m.transform().position() - from;
    // Height is left out, so settling on the floor does not count as moving.
    EXPECT_EQ(glm::length(Vec3(moved.x, 0, moved.z)) > 0.5f, c.moves);
    eng().destroy(m.object());
    eng().destroy(p);
    // An animal without a group takes the scene's first one, so a route left here would spoil the
    // NoRoute row.
    if (group) eng().destroy(group->object());
    step();
  }
}

// A prey target that is destroyed is tested before use: the animal goes back to its route.
TEST_F(AnimalTest, DestroyedPreyTargetSendsTheAnimalBackToItsRoute) {
  floor();
  player(Vec3(0, 0, -100));
  auto& group = route({Vec3(20, 0, 0)});
  auto& goat = eng().createObject("Goat");
  goat.transform().setPosition(Vec3(0, 0, 20));
  auto& m = animal(Vec3(0));
  m.prey = true;
  m.preyTarget = engine::Ref<engine::SceneObject>(&goat);
  step(60);
  EXPECT_GT(m.transform().position().z, 0.5f);  // stalking the goat
  eng().destroy(goat);
  step(2);
  // Forces walking, whatever the last think drew, and puts the next think beyond the 120 frames
  // measured.
  m.state = 0;
  m.timethink = 1000;
  const Vec3 from = m.transform().position();
  step(120);
  EXPECT_EQ(logs().count(Level::Error), 0);
  EXPECT_EQ(m.currWayPoint.get(), group.wayPoints[0].get());
  EXPECT_GT(m.transform().position().x - from.x, 1.0f);  // heading for the waypoint at +x
}

}  // namespace
