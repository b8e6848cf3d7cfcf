// The animal templates: what each carries, where its organs sit, what a rifle ray meets, feet
// that stay planted in the gaits, and the clip player's answer for a clip an animal lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "content/animals/animals.h"
#include "content/animals/hit_region.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "model_fixture.h"

namespace {

using contenttest::descendant;
using contenttest::descendants;
using engine::SceneObject;
using engine::Vec3;

// Each test starts on a fresh engine with the content registered, and adds the animals it needs
// through `spawn`.
class AnimalTest : public contenttest::ModelTest {
 protected:
  // The name must be a registered template. A failed lookup records the name as a test failure,
  // but the pointer is dereferenced either way, because callers expect a reference.
  SceneObject& spawn(const std::string& name, const Vec3& at = Vec3(0)) {
    SceneObject* root = eng().instantiate(name, at);
    EXPECT_NE(root, nullptr) << name;
    return *root;
  }
  // Compares the two axis-aligned boxes on all three axes, and touching faces count as inside. A
  // collider without bounds gives false, so a caller that expects true fails instead of passing on
  // unset corners. Since only boxes are compared, a true result says nothing about the rounded
  // corners of a capsule.
  static bool inside(const engine::Collider& inner, const engine::Collider& outer) {
    Vec3 imin, imax, omin, omax;
    if (!inner.bounds(imin, imax) || !outer.bounds(omin, omax)) return false;
    return glm::all(glm::greaterThanEqual(imin, omin)) && glm::all(glm::lessThanEqual(imax, omax));
  }
};

TEST_F(AnimalTest, EveryTemplateCarriesItsPartsTagsLayersAndClips) {
  for (const char* name : content::kAnimalTemplates) {
    SCOPED_TRACE(name);
    SceneObject& root = spawn(name);
    // Compared as a std::string, because `==` on two char pointers would compare addresses and not
    // letters.
    const bool prey = std::string(name) == "Prey";
    EXPECT_EQ(root.tag(), prey ? "prey" : "Untagged");
    // The root carries the character controller. On this layer it stays out of a default ray's
    // way, so a shot can reach the hit regions beneath it.
    EXPECT_EQ(root.layer(), engine::kIgnoreRaycastLayer);
    ASSERT_GT(root.transform().childCount(), 0);
    EXPECT_EQ(root.transform().children().front()->object().name(), "Model");

    auto* controller = root.getComponent<engine::CharacterController>();
    ASSERT_NE(controller, nullptr);
    auto* body = descendant(root, "Body");
    ASSERT_NE(body, nullptr);
    // The root stands at the origin, so the world height of the body equals its height above the
    // feet.
    EXPECT_GT(controller->height(), body->transform().position().y) << "the controller reaches the back";
    // A capsule's height includes both round ends, so it cannot be less than two radii.
    EXPECT_GE(controller->height(), 2 * controller->radius());

    auto* player = root.getComponent<engine::ClipPlayer>();
    ASSERT_NE(player, nullptr);
    for (const char* clip : content::kQuadrupedClipNames) EXPECT_TRUE(player->hasClip(clip)) << clip;
    EXPECT_EQ(player->wrap("roar"), engine::WrapMode::Once);
    EXPECT_EQ(player->wrap("Run"), engine::WrapMode::Loop);

    auto* voice = root.getComponent<engine::AudioSource>();
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->clip());
    auto* info = root.getComponent<content::AnimalBody>();
    ASSERT_NE(info, nullptr);
    EXPECT_GT(info->RunSpeed, info->WalkSpeed);
    // The calls are asset names, and each must already be loaded when the animal is spawned.
    for (const auto& call : info->Calls) EXPECT_TRUE(eng().assets().loaded(call)) << call;

    auto* alert = descendant(root, "stg");
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->tag(), "stg");
    ASSERT_NE(alert->getComponent<engine::Collider>(), nullptr);
    EXPECT_TRUE(alert->getComponent<engine::Collider>()->isTrigger());
    auto* hud = descendant(root, "HUDPoint");
    ASSERT_NE(hud, nullptr);
    EXPECT_GT(hud->transform().position().y, body->transform().position().y);

    std::vector<SceneObject*> parts;
    descendants(root, parts);
    // Sets merge repeats, such as two lungs with one tag. Comparing whole sets at the end catches
    // a missing entry as well as an unexpected or misspelled one.
    std::set<std::string> regions, organTags;
    for (SceneObject* o : parts) {
      if (auto* region = o->getComponent<content::HitRegion>()) {
        regions.insert(region->Region);
        EXPECT_GT(region->DamageMult, 0);
        EXPECT_EQ(o->layer(), content::kAnimalLayer);
        EXPECT_NE(o->getComponent<engine::Collider>(), nullptr);
        EXPECT_EQ(o->tag(), prey ? "preyBody" : "Untagged");
      }
      // Organs are told apart by layer, not by name. The tag then says which organ was hit, as the
      // chest shot test relies on.
      if (o->layer() == content::kOrganLayer) {
        organTags.insert(o->tag());
        EXPECT_NE(o->getComponent<engine::CapsuleCollider>(), nullptr);
        ASSERT_NE(o->getComponent<engine::MeshRenderer>(), nullptr);
        EXPECT_FALSE(o->getComponent<engine::MeshRenderer>()->visible()) << "organs hidden until X-ray";
      }
    }
    EXPECT_EQ(regions, (std::set<std::string>{"head", "neck", "torso", "legs"}));
    EXPECT_EQ(organTags, (std::set<std::string>{"Heart", "Lung", "Brain"}));
  }
}

TEST_F(AnimalTest, OrgansLieInsideTheirBodyColliders) {
  for (const char* name : content::kAnimalTemplates) {
    SCOPED_TRACE(name);
    // Spawned away from the origin, so that a collider that stayed behind while its partner
    // followed the root would fall outside it.
    SceneObject& root = spawn(name, Vec3(10, 0, -5));
    auto* torso = descendant(root, "Body")->getComponent<engine::Collider>();
    auto* head = descendant(root, "Head")->getComponent<engine::Collider>();
    for (const char* organ : {"Heart", "LungL", "LungR"})
      EXPECT_TRUE(inside(*descendant(root, organ)->getComponent<engine::Collider>(), *torso)) << organ;
    EXPECT_TRUE(inside(*descendant(root, "Brain")->getComponent<engine::Collider>(), *head));
  }
}

// From 200 m on the animal's flank, level with the heart: the first thing the shot meets is the
// torso (not the alert volume, the controller or a leg), and on the organ layer a heart or lung.
TEST_F(AnimalTest, AChestShotFrom200MetresMeetsTheTorsoThenAnOrgan) {
  auto& physics = eng().service<engine::Physics>();
  // Two level shots from opposite flanks and one oblique shot from above. Normalized, the third
  // drops about 0.43 per metre, so it starts some 87 m above the heart.
  const Vec3 directions[] = {{1, 0, 0}, {-1, 0, 0}, {0.7f, -0.35f, 0.2f}};
  for (const char* name : content::kAnimalTemplates) {
    SCOPED_TRACE(name);
    SceneObject& root = spawn(name, Vec3(0, 0, 0));
    const Vec3 heart = descendant(root, "Heart")->transform().position();
    for (Vec3 d : directions) {
      SCOPED_TRACE(testing::Message() << "along " << d.x << " " << d.y << " " << d.z);
      // `d` is a copy, so the table stays as written. Unit length makes the 200 below a distance
      // in metres.
      d = glm::normalize(d);
      const Vec3 from = heart - d * 200.0f;
      engine::RayHit hit;
      // The range of 400 is twice the distance to the heart, so a miss cannot come from a ray that
      // ends too early.
      ASSERT_TRUE(physics.raycast(from, d, hit, 400));
      auto* region = hit.collider->object().getComponent<content::HitRegion>();
      ASSERT_NE(region, nullptr) << hit.collider->object().name();
      EXPECT_EQ(region->Region, "torso");
      // The mask has the organ layer's bit alone, which lets the same ray pass the torso it met
      // above.
      ASSERT_TRUE(physics.raycast(from, d, hit, 400, 1u << content::kOrganLayer));
      const std::string& tag = hit.collider->object().tag();
      EXPECT_TRUE(tag == "Heart" || tag == "Lung") << tag;
    }
  }
}

// A root moved at the gait's speed while the clip plays leaves each foot in place on the ground
// for the first half of its cycle (legs FL and BR start their stance at time 0).
TEST_F(AnimalTest, FeetStayPlantedDuringStanceAtTheGaitSpeed) {
  for (const char* name : content::kAnimalTemplates) {
    SceneObject& root = spawn(name);
    auto& player = *root.getComponent<engine::ClipPlayer>();
    auto& info = *root.getComponent<content::AnimalBody>();
    // Each template needs a shape whose species equals its name, since the search result is
    // dereferenced without a check for the end.
    const auto& shape = *std::find_if(content::animalShapes().begin(), content::animalShapes().end(),
                                      [&](const auto& s) { return s.species == name; });
    // The walking gait is played by the clip named "aimPose", so that clip is paired with the walk
    // speed and the walk period.
    for (auto [clip, speed, gait] :
         {std::tuple{"aimPose", info.WalkSpeed, shape.walk}, std::tuple{"Run", info.RunSpeed, shape.run}}) {
      SCOPED_TRACE(std::string(name) + " " + clip);
      player.play(clip);
      player.sample(0);
      const int steps = 48;
      const float dt = gait.period / steps;
      for (const char* foot : {"FootFL", "FootBR"}) {
        // Root and clip both go back to the start for each foot. Sampling with 0 applies the pose
        // without advancing time.
        root.transform().setLocalPosition(Vec3(0));
        player.setNormalizedTime(clip, 0);
        player.sample(0);
        const Vec3 start = descendant(root, foot)->transform().position();
        float drift = 0, lift = 0;
        // Stops at step 23 of 48, just before the half cycle at which the foot may lift.
        for (int k = 1; k < steps / 2; ++k) {
          // The position is computed from k and not added up, so rounding errors do not grow. The
          // foot holds its world z only if the clip moves it back as fast as the root goes
          // forward.
          root.transform().setLocalPosition(Vec3(0, 0, speed * dt * static_cast<float>(k)));
          player.sample(dt);
          const Vec3 p = descendant(root, foot)->transform().position();
          drift = std::max(drift, std::abs(p.z - start.z));
          lift = std::max(lift, std::abs(p.y));
        }
        // The distance covered during one stance. At 1.5 m/s with a period of 1 s it is 0.75 m,
        // which allows a drift of 0.0275 m.
        const float stride = speed * gait.period / 2;
        EXPECT_LT(drift, 0.03f * stride + 0.005f) << foot << " slides";
        EXPECT_LT(lift, 0.01f * shape.legLength + 0.005f) << foot << " leaves the ground";
      }
    }
  }
}

// The clip player's documented answer for a clip the animal lacks: nothing plays, the current
// clip goes on, and one warning per unknown name however often it is asked for.
TEST_F(AnimalTest, AClipTheAnimalLacksPlaysNothingWithOneWarningPerName) {
  SceneObject& root = spawn("Wolf");
  auto& player = *root.getComponent<engine::ClipPlayer>();
  step();
  ASSERT_TRUE(player.isPlaying("Idle"));
  logs().clear();
  // Six requests for "Gallop" and three for "Swim", through both entry points, must still give one
  // warning per name.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(player.play("Gallop"));
    EXPECT_FALSE(player.crossFade("Gallop", 0.3f));
    EXPECT_FALSE(player.crossFade("Swim", 0.3f));
  }
  EXPECT_TRUE(player.isPlaying("Idle"));
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "Gallop"), 1);
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "Swim"), 1);
  EXPECT_EQ(player.normalizedTime("Gallop"), 0);
}

}  // namespace
