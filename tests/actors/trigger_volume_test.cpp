/*
 * Checks trigger volumes that react when a tagged body enters or leaves them: lines that fail the
 * hunt, a wall that animates while the player is near, and bait that falls. Each test builds a
 * trigger box at the origin, parks bodies outside it, steps once, then teleports a body in or out
 * and steps again so that physics reports the change. Hunt failures are read from a static
 * counter, so tests compare it with a reading taken beforehand. Timed effects are sampled shortly
 * before and after they are due.
 */
#include <gtest/gtest.h>

#include "actors/DeerTriggered.h"
#include "actors/GameOverTrigger.h"
#include "actors/GameOverTrigger10.h"
#include "actors/WallAnimation.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "level/GameManagerScript.h"
#include "support/engine_test.h"

namespace {

using engine::Vec3;

class TriggerVolumeTest : public testsupport::EngineTest {
 protected:
  // The box is 4 units wide, so it reaches 2 units from its centre. With a body radius of 0.5, a
  // centre at x = 0.5 is inside, while one at x = 10 or 20 is well clear.
  engine::SceneObject& volume(const std::string& name, const Vec3& at) {
    auto& o = eng().createObject(name);
    o.transform().setPosition(at);
    auto& box = o.addComponent<engine::BoxCollider>();
    box.setSize(Vec3(4));
    box.setTrigger(true);
    return o;
  }
  // A small body moved by its transform, as the player and animals are.
  engine::SceneObject& body(const std::string& tag, const Vec3& at) {
    // The name is derived from the tag, so a "Target" can later be found as "TargetBody".
    auto& o = eng().createObject(tag + "Body");
    o.setTag(tag);
    o.transform().setPosition(at);
    o.addComponent<engine::SphereCollider>().setRadius(0.5f);
    // Kinematic, so gravity and contacts do not move it and its position is whatever the test last
    // set.
    o.addComponent<engine::Rigidbody>().setKinematic(true);
    return o;
  }
  // A bare hunt controller: its failures are counted by the game-over ad point.
  void huntController() {
    eng().createObject("GUI_Manager").addComponent<level::GameManagerScript>();
    step();
  }
  static int failures() { return level::GameManagerScript::adGameOverCount(); }
};

// Every held-back animal comes on, one each 5 s from the last element down, element 0 included;
// the repetition goes on doing nothing afterwards.
TEST_F(TriggerVolumeTest, HeldBackAnimalsComeOnEveryFiveSecondsFromTheLast) {
  auto& line = volume("Line", Vec3(0));
  auto& t = line.addComponent<actors::GameOverTrigger10>();
  std::vector<engine::SceneObject*> deer;
  for (int n = 0; n < 4; ++n) {
    deer.push_back(&eng().createObject("Held" + std::to_string(n)));
    deer.back()->setActive(false);
    t.deers.emplace_back(deer.back());
  }
  auto activeOnes = [&] {
    std::string s;
    // Element 0 is the leftmost digit, so waking from the last element down fills the string from
    // the right.
    for (auto* d : deer) s += d->activeSelf() ? '1' : '0';
    return s;
  };
  const struct {
    float at;
    const char* active;
  } timeline[] = {{4.9f, "0000"},  {5.1f, "0001"},  {9.9f, "0001"}, {10.1f, "0011"},
                  {15.1f, "0111"}, {20.1f, "1111"}, {30.1f, "1111"}};
  float now = 0;
  for (const auto& moment : timeline) {
    // Times in the table are absolute, so only the difference from the previous row is stepped.
    stepSeconds(moment.at - now);
    now = moment.at;
    EXPECT_EQ(activeOnes(), moment.active) << "at " << moment.at << " s";
  }
  EXPECT_TRUE(t.isInvoking("ActivateDeers"));
  // Six five-second marks have passed by 30.1 s for four animals, yet the count rests at 5, one
  // past the list.
  EXPECT_EQ(t.activated(), 5);
}

// Only a "Target" crossing a line fails the hunt; the held-back line also destroys it.
TEST_F(TriggerVolumeTest, OnlyATargetCrossingALineFailsTheHunt) {
  for (bool heldBack : {false, true}) {
    SCOPED_TRACE(heldBack ? "GameOverTrigger10" : "GameOverTrigger");
    // A fresh engine for each pass keeps the first pass's line and surviving target out of the
    // second, where a lookup by name would find them.
    restartEngine();
    huntController();
    auto& line = volume("Line", Vec3(0));
    if (heldBack)
      line.addComponent<actors::GameOverTrigger10>();
    else
      line.addComponent<actors::GameOverTrigger>();
    auto& stray = body("Untagged", Vec3(10, 0, 0));
    auto& target = body("Target", Vec3(-10, 0, 0));
    step();
    const int before = failures();
    // The untagged body enters first and alone, so a failure here could only come from ignoring
    // the tag.
    stray.transform().setPosition(Vec3(0.5f, 0, 0));
    step(3);
    EXPECT_EQ(failures(), before);
    target.transform().setPosition(Vec3(-0.5f, 0, 0));
    step(3);
    EXPECT_EQ(failures(), before + 1);
    EXPECT_FALSE(stray.destroyed());
    // Looked up by name so that `target` is not touched after its destruction. It must be gone in
    // the held-back pass and still present in the plain one.
    EXPECT_EQ(eng().find("TargetBody") == nullptr, heldBack);
  }
}

// The wall animates for at most 4.4 s per entry; leaving stops it at once and snaps it back.
TEST_F(TriggerVolumeTest, WallStopsAfterItsTimeAndSnapsBackWhenThePlayerLeaves) {
  auto& wall = eng().createObject("Wall");
  wall.transform().setPosition(Vec3(3, 0, 0));
  auto& anim = wall.addComponent<engine::Animator>();
  // Starts disabled, so finding it enabled later shows that the zone switched it on.
  anim.setEnabled(false);
  auto& w = volume("WallZone", Vec3(0)).addComponent<actors::WallAnimation>();
  w.wall = engine::Ref<engine::SceneObject>(&wall);
  auto& player = body("Player", Vec3(20, 0, 0));
  step();

  player.transform().setPosition(Vec3(0));
  step();
  EXPECT_TRUE(anim.enabled());
  stepSeconds(4.5f);
  EXPECT_FALSE(anim.enabled()) << "4.4 s per entry";
  // The animator has no clip here, so the test displaces the wall by hand to give the exit
  // something to undo.
  wall.transform().setPosition(Vec3(3, 2, 0));  // as the animation left it
  player.transform().setPosition(Vec3(20, 0, 0));
  step();
  EXPECT_EQ(wall.transform().position(), Vec3(3, 0, 0));

  player.transform().setPosition(Vec3(0));
  step();
  ASSERT_TRUE(anim.enabled());
  stepSeconds(1);
  wall.transform().setPosition(Vec3(3, 1, 0));
  player.transform().setPosition(Vec3(20, 0, 0));
  step();
  EXPECT_FALSE(anim.enabled()) << "leaving early stops it at once";
  EXPECT_EQ(wall.transform().position(), Vec3(3, 0, 0));
  player.transform().setPosition(Vec3(0));
  step();
  // The early entry is now about 4.6 s old, past its 4.4 s limit, while the current one is only
  // 3.6 s old.
  stepSeconds(3.6f);  // the early entry's stop (4.4 s after it) must not cut this entry short
  EXPECT_TRUE(anim.enabled());
}

TEST_F(TriggerVolumeTest, BaitFallsOnceWhenATargetReachesIt) {
  auto& prey = volume("Prey", Vec3(0));
  auto& clips = prey.addComponent<engine::ClipPlayer>();
  // Without this the clip could already be playing before any body arrives, and the check on the
  // untagged body would prove nothing.
  clips.setPlayAutomatically(false);
  auto fall = std::make_shared<engine::AnimationClip>("Fall", 1, engine::WrapMode::Once);
  fall->addEuler("", 0, Vec3(0));
  clips.addClip(fall);
  auto& bait = prey.addComponent<actors::DeerTriggered>();
  huntController();
  const int before = failures();
  auto& stray = body("Untagged", Vec3(10, 0, 0));
  auto& target = body("Target", Vec3(-10, 0, 0));
  step();
  stray.transform().setPosition(Vec3(0.5f, 0, 0));
  step(2);
  EXPECT_FALSE(bait.reached());
  EXPECT_FALSE(clips.isPlaying("Fall"));
  target.transform().setPosition(Vec3(-0.5f, 0, 0));
  step(2);
  EXPECT_TRUE(bait.reached());
  EXPECT_TRUE(clips.isPlaying("Fall"));
  target.transform().setPosition(Vec3(-10, 0, 0));
  step();
  target.transform().setPosition(Vec3(-0.5f, 0, 0));  // a second entry starts nothing more
  stepSeconds(1.8f);
  EXPECT_EQ(failures(), before);
  // This brings the time to about 2.15 s after the first entry. The second entry came about 0.05 s
  // after the first, so a delay of its own would also have run out and the count would show two
  // failures.
  stepSeconds(0.3f);
  EXPECT_EQ(failures(), before + 1) << "the hunt fails 2 s after the first entry";
}

}  // namespace
