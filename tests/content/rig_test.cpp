/*
 * Checks the path from a bone list to a moving animal: a skeleton gives names, paths and rest
 * poses, a rig turns them into scene objects, and clips are authored against the same skeleton so
 * that their tracks find those objects. The gait tests compare two sources, the finished clip and
 * the leg pose computed for the same moment. One small quadruped serves most tests, with sizes
 * simple enough to work out positions by hand.
 */
#include "content/toolkit/rig.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/toolkit/clip_authoring.h"
#include "content/toolkit/mesh_builder.h"
#include "engine/animation/clip_player.h"
#include "engine/core/content_error.h"
#include "engine/render/mesh_renderer.h"
#include "support/engine_test.h"

namespace kit = content::kit;
using engine::Vec3;

namespace {

// A four-legged test animal: legs hang 0.8 m below hips at the body's corners.
kit::Skeleton quadruped() {
  kit::Skeleton s;
  s.add("Body", "", {0, 1, 0});
  for (const char* side : {"FL", "FR", "HL", "HR"}) {
    // The first letter picks front or hind and the second left or right, so "HL" gives x = -0.3
    // and z = -0.6. Positions are relative to the parent bone.
    const float x = side[1] == 'L' ? -0.3f : 0.3f, z = side[0] == 'F' ? 0.6f : -0.6f;
    s.add(std::string(side) + "Hip", "Body", {x, 0, z});
    s.add(std::string(side) + "Knee", std::string(side) + "Hip", {0, -0.4f, 0});
  }
  return s;
}

// Each entry names the hip and knee bones, then the phase at which the foot touches down, the leg
// length and the knee bend. Hind and fore knees bend opposite ways.
std::vector<kit::GaitLeg> legs() {
  // A walk's lateral sequence: hind left, fore left, hind right, fore right.
  return {{"HLHip", "HLKnee", 0.0f, 0.8f, 40},
          {"FLHip", "FLKnee", 0.25f, 0.8f, -40},
          {"HRHip", "HRKnee", 0.5f, 0.8f, 40},
          {"FRHip", "FRKnee", 0.75f, 0.8f, -40}};
}

// Treats the leg as a straight rod turned by the hip, so the result holds only while the knee is
// straight. A hip turn of 90 degrees about x takes a 0.8 m leg to z = -0.8, that is, backwards.
float footForward(const engine::AnimationClip& clip, const std::string& path, float t, float length) {
  engine::Quat q = engine::AnimationClip::sample(clip.track(path)->rotation, t);
  return (q * Vec3(0, -length, 0)).z;
}

}  // namespace

class RigTest : public testsupport::EngineTest {};

TEST_F(RigTest, BonesAreChildObjectsAndPartsMoveWithTheirBone) {
  kit::Skeleton s = quadruped();
  EXPECT_EQ(s.bone("FLKnee").path, "Body/FLHip/FLKnee");
  engine::SceneObject& root = eng().createObject("Deer");
  kit::Rig rig(root, s);
  kit::MeshBuilder leg;
  leg.capsule(0.05f, 0.4f, 6);
  // Heights add up along the chain: 1 for the body, minus 0.4 to the knee, minus 0.2 for the part,
  // gives 0.4.
  engine::SceneObject& shin = rig.attach("FLKnee", "Shin", leg.build("Shin"), nullptr, {0, -0.2f, 0});
  EXPECT_EQ(root.transform().find("Body/FLHip/FLKnee"), &rig.bone("FLKnee").transform());
  EXPECT_NE(shin.getComponent<engine::MeshRenderer>(), nullptr);
  EXPECT_NEAR(glm::distance(shin.transform().position(), Vec3(-0.3f, 0.4f, 0.6f)), 0, 1e-5f);

  // The shin hangs 0.6 m below the hip. Turned level, that length points backwards and cancels the
  // hip's z of 0.6, at the hip's height of 1.
  rig.bone("FLHip").transform().setLocalEuler({90, 0, 0});  // the leg swings back to horizontal
  EXPECT_NEAR(glm::distance(shin.transform().position(), Vec3(-0.3f, 1, 0.0f)), 0, 1e-5f);
}

TEST_F(RigTest, UnknownAndRepeatedBonesAreContentErrorsNamingTheNearest) {
  kit::Skeleton s = quadruped();
  try {
    s.bone("FLKnea");
    ADD_FAILURE();
  } catch (const engine::ContentError& e) {
    EXPECT_STREQ(e.what(), "rig: no bone \"FLKnea\" (nearest: \"FLKnee\")");
  }
  EXPECT_THROW(s.add("Body", "", {0, 0, 0}), engine::ContentError);
  EXPECT_THROW(s.add("Tail", "Bdy", {0, 0, 0}), engine::ContentError);
  EXPECT_THROW(s.add("Tail", "Body", {NAN, 0, 0}), engine::ContentError);
  EXPECT_THROW(kit::ClipAuthor(s, "c", 1).turn("Tial", 0, {}), engine::ContentError);
  // The clip is 1 second long, so a key at 2 lies outside it.
  EXPECT_THROW(kit::ClipAuthor(s, "c", 1).turn("Body", 2, {}), engine::ContentError);
}

TEST_F(RigTest, KeysAreOffsetsFromTheRestPose) {
  kit::Skeleton s;
  s.add("Neck", "", {0, 1, 1}, {0, 90, 0});
  // The turn of 30 joins the rest turn of 90 on its own axis, and the shift of 0.1 raises the rest
  // height from 1 to 1.1.
  auto clip =
      kit::ClipAuthor(s, "Nod", 1).turn("Neck", 0.5f, {30, 0, 0}).shift("Neck", 0.5f, {0, 0.1f, 0}).clip();
  const auto* track = clip->track("Neck");
  ASSERT_NE(track, nullptr);
  Vec3 euler = engine::eulerFromQuat(engine::AnimationClip::sample(track->rotation, 0.5f));
  EXPECT_NEAR(euler.x, 30, 1e-3f);
  EXPECT_NEAR(euler.y, 90, 1e-3f);
  EXPECT_NEAR(engine::AnimationClip::sample(track->position, 0.5f).y, 1.1f, 1e-6f);
}

TEST_F(RigTest, GaitsKeepPlantedFeetStillAndLoopWithoutASeam) {
  kit::Skeleton s = quadruped();
  for (const kit::Gait& gait :
       {kit::walkGait(legs(), "Body", 1.2f, 1.0f), kit::runGait(legs(), "Body", 3.0f, 0.6f)}) {
    SCOPED_TRACE(gait.duty);
    auto clip = kit::gaitClip(s, "Gait", gait);
    EXPECT_EQ(clip->wrap(), engine::WrapMode::Loop);
    EXPECT_FLOAT_EQ(clip->length(), gait.cycleSeconds);
    for (const kit::GaitLeg& leg : gait.legs) {
      const std::string path = s.bone(leg.hip).path;
      // The first and last moment must agree, or the leg would jump each time the clip loops.
      EXPECT_NEAR(footForward(*clip, path, 0, 0.8f), footForward(*clip, path, clip->length(), 0.8f), 1e-5f);
      int planted = 0;
      const int n = 200;
      float groundAtTouchdown = 0;
      bool wasPlanted = false;
      for (int i = 0; i < n; ++i) {
        // Half-step offsets keep samples off the touch-down and lift-off keys.
        const float cycle = (i + 0.5f) / n, t = cycle * gait.cycleSeconds;
        const kit::LegPose p = kit::legPose(gait, leg, cycle);
        // Where the foot is on the ground: its place under the hip plus how far the body has come.
        const float ground = footForward(*clip, path, t, 0.8f) + gait.speed() * t;
        // Each planted stretch gets its own reference. A stance that runs past the end of the
        // cycle appears as two stretches, one at the start and one at the end, whose ground
        // positions differ by a full cycle of travel.
        if (p.planted && !wasPlanted) groundAtTouchdown = ground;
        if (p.planted) {
          EXPECT_NEAR(ground, groundAtTouchdown, 0.01f) << "foot slides at " << cycle;
        } else {
          EXPECT_NE(p.kneeBend, 0);
        }
        planted += p.planted;
        wasPlanted = p.planted;
      }
      // The share of planted samples must match the duty within 0.01, which is 2 of the 200
      // samples.
      EXPECT_NEAR(planted / float(n), gait.duty, 0.01f);
      EXPECT_TRUE(kit::legPose(gait, leg, leg.phase + 0.001f).planted);  // touches down at its phase
    }
    const auto* body = clip->track("Body");
    ASSERT_NE(body, nullptr);
    float low = 1e9f, high = -1e9f;
    for (const auto& k : body->position) low = std::min(low, k.value.y), high = std::max(high, k.value.y);
    EXPECT_NEAR(high - low, gait.bodyBob, 1e-4f);
  }
}

TEST_F(RigTest, GaitPlaysOnARigThroughTheClipPlayer) {
  kit::Skeleton s = quadruped();
  engine::SceneObject& root = eng().createObject("Deer");
  kit::Rig rig(root, s);
  auto& player = root.addComponent<engine::ClipPlayer>();
  player.addClip(kit::gaitClip(s, "Walk", kit::walkGait(legs(), "Body", 1.2f, 1.0f)));
  player.play("Walk");
  // The cycle lasts 1 second, so 15 steps make a quarter of it at 60 steps a second.
  step(15);  // a quarter cycle: the first hind leg is half through its stance
  EXPECT_GT(std::fabs(rig.bone("HLHip").transform().localEuler().x), 0.01f);
  EXPECT_NE(rig.bone("Body").transform().localPosition().y, 1.0f);
}

TEST(Gait, BadParametersAreContentErrors) {
  kit::Skeleton s = quadruped();
  // Starts from a valid walk and changes one field, so the error can be put down to that field.
  // The walk is made outside the expectation, where an error of its own would not count as a pass.
  auto bad = [&](auto change) {
    kit::Gait g = kit::walkGait(legs(), "Body", 1, 1);
    change(g);
    EXPECT_THROW(kit::gaitClip(s, "Walk", g), engine::ContentError);
  };
  bad([](kit::Gait& g) { g.cycleSeconds = 0; });
  // Duty is the planted share of the cycle, so 1 would leave no time to swing the leg forward.
  bad([](kit::Gait& g) { g.duty = 1; });
  bad([](kit::Gait& g) { g.stride = NAN; });
  bad([](kit::Gait& g) { g.stride = 4; });  // sweep longer than the legs reach
  bad([](kit::Gait& g) { g.legs.clear(); });
  bad([](kit::Gait& g) { g.legs[0].hip = "Tail"; });
  bad([](kit::Gait& g) { g.body = "Bdy"; });
}
