// The rifles, people, the jeep and the gallery: what each template carries, that skins reach the
// models through the catalogue's shared materials, that the named clips move the right parts,
// and that the gallery shows everything.
#include <gtest/gtest.h>

#include "content/animals/animals.h"
#include "content/animals/hit_region.h"
#include "content/gallery.h"
#include "content/people/people.h"
#include "content/rifles/rifles.h"
#include "content/vehicles/jeep.h"
#include "data/SO_Weapons.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "model_fixture.h"

namespace {

using contenttest::descendant;
using engine::SceneObject;
using engine::Vec3;

// Each test gets its own engine and content, so changing a shared material's skin in one test does
// not reach the next.
class ModelsTest : public contenttest::ModelTest {
 protected:
  // Callers may use the result at once, so `name` must be a registered template; a null result is
  // recorded but still dereferenced.
  SceneObject& spawn(const std::string& name, const Vec3& at = Vec3(0)) {
    SceneObject* o = eng().instantiate(name, at);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  // Returns the material itself and not a copy of its values, so comparing two results tells
  // whether two rifles share one material. The rifle needs a "Stock" part with a renderer.
  static engine::MaterialPtr stockMaterial(SceneObject& rifle) {
    return descendant(rifle, "Stock")->getComponent<engine::MeshRenderer>()->sharedMaterial();
  }
};

// The rifle stands unrotated at the origin, so world z runs along the barrel and world bounds can
// be compared with the muzzle directly.
TEST_F(ModelsTest, EveryRifleHasItsPartsPointsAndClips) {
  for (const std::string& name : content::rifleTemplates()) {
    SCOPED_TRACE(name);
    SceneObject& rifle = spawn(name);
    auto* player = rifle.getComponent<engine::ClipPlayer>();
    ASSERT_NE(player, nullptr);
    for (const char* clip : content::kRifleClipNames) EXPECT_TRUE(player->hasClip(clip)) << clip;
    // Starts far behind any part, so the first part measured replaces it. The loop then keeps the
    // foremost face of the five parts.
    float front = -1e9f;
    for (const char* part : {"Stock", "Barrel", "Scope", "Bolt", "Magazine"}) {
      SceneObject* o = descendant(rifle, part);
      ASSERT_NE(o, nullptr) << part;
      ASSERT_NE(o->getComponent<engine::MeshRenderer>(), nullptr) << part;
      front = std::max(front, o->getComponent<engine::MeshRenderer>()->worldBounds().max.z);
    }
    SceneObject* muzzle = descendant(rifle, "MuzzlePoint");
    ASSERT_NE(muzzle, nullptr);
    EXPECT_NEAR(muzzle->transform().position().z, front, 0.05f)
        << "the muzzle sits at the front of the rifle";
    // A dot product of 0.99 allows the muzzle to point about 8 degrees off the z axis.
    EXPECT_GT(glm::dot(muzzle->transform().forward(), Vec3(0, 0, 1)), 0.99f);
    ASSERT_NE(descendant(rifle, "ShellSpawn"), nullptr);
  }
}

// The bolt is fully back when the case is ejected, and home again at the end.
TEST_F(ModelsTest, TheBoltClipDrawsTheBoltBackAtTheEjectionPoint) {
  SceneObject& rifle = spawn("Sniper1");
  auto& player = *rifle.getComponent<engine::ClipPlayer>();
  engine::Transform& bolt = descendant(rifle, "Bolt")->transform();
  // Read before the clip plays, since later samples move the bolt.
  const float home = bolt.localPosition().z;
  player.play("Bolt");
  player.setNormalizedTime("Bolt", content::kBoltEjectTime);
  // Setting the time does not by itself show in the assertions: this zero-length sample applies
  // the pose at that time without advancing the clip.
  player.sample(0);
  EXPECT_LT(bolt.localPosition().z, home - 0.05f);
  // Taken just before the end, while the clip still drives the bolt, so the return comes from its
  // keys.
  player.setNormalizedTime("Bolt", 0.99f);
  player.sample(0);
  EXPECT_NEAR(bolt.localPosition().z, home, 0.005f);
}

// A skin shown on a catalogue rifle appears on its store preview and hunt rifle at once, and the
// first-person Sniper n wears rifle n's material.
TEST_F(ModelsTest, SkinsReachEveryModelOfARifleThroughItsSharedMaterial) {
  auto catalogue = eng().assets().load<VelmorScripts::SO_Weapons>("SO_Weapons");
  ASSERT_TRUE(catalogue);
  for (std::size_t i = 0; i < catalogue->SoWeapons.size(); ++i) {
    auto& weapon = *catalogue->SoWeapons[i];
    SCOPED_TRACE(weapon.Key);
    SceneObject& store = spawn("StoreRifle_" + weapon.Key);
    SceneObject& hunt = spawn("PlayerRifle_" + weapon.Key);
    // Catalogue entries count from 0 and the Sniper templates from 1, so entry 0 pairs with
    // "Sniper1".
    SceneObject& sniper = spawn("Sniper" + std::to_string(i + 1));
    // These three checks compare material identity. Once they hold, the skin change below needs
    // checking on one rifle only, because the other two hold the same material.
    EXPECT_EQ(stockMaterial(store), weapon.material());
    EXPECT_EQ(stockMaterial(hunt), weapon.material());
    EXPECT_EQ(stockMaterial(sniper), weapon.material());
    // Index 1 needs at least two skins. Rifles with fewer have still had their sharing checked.
    if (weapon.SoSkins.size() < 2) continue;
    weapon.ChangeWeaponSkin(1);
    EXPECT_EQ(stockMaterial(store)->mainTexture(), weapon.SoSkins[1]->material()->mainTexture());
    // Without this check the test would also pass if both skins had the same texture and nothing
    // had changed.
    EXPECT_NE(stockMaterial(store)->mainTexture(), weapon.SoSkins[0]->material()->mainTexture());
  }
}

// With gravity near 9.8 m/s², half a second of free fall covers about 1.2 m, which takes the case
// from 2 m to roughly 0.8 m, below the limit of 1 m.
TEST_F(ModelsTest, AnEjectedCaseIsARigidBodyThatFalls) {
  SceneObject& shell = spawn("Shell", Vec3(0, 2, 0));
  ASSERT_NE(shell.getComponent<engine::Rigidbody>(), nullptr);
  EXPECT_EQ(shell.layer(), 2) << "the ignore-ray layer";
  stepSeconds(0.5f);
  EXPECT_LT(shell.transform().position().y, 1.0f);
}

TEST_F(ModelsTest, ThePlayerRigHasItsLookPointCameraAndRifles) {
  SceneObject& player = spawn("Player");
  EXPECT_EQ(player.tag(), "Player");
  EXPECT_EQ(player.transform().children().front()->object().name(), "LookPoint");
  SceneObject* eye = descendant(player, "MainCamera");
  ASSERT_NE(eye, nullptr);
  EXPECT_EQ(eye->tag(), "MainCamera");
  auto* camera = eye->getComponent<engine::Camera>();
  ASSERT_NE(camera, nullptr);
  // The culling mask has one bit per layer, so a zero result means this camera skips the organ
  // layer.
  EXPECT_EQ(camera->cullingMask() & (1u << content::kOrganLayer), 0u) << "organs only in the X-ray view";
  // All nine rifles exist under the player from the start, and only the first is active. The
  // lookup walks the transform tree, so it also finds inactive ones.
  for (int i = 1; i <= 9; ++i) {
    SceneObject* rifle = descendant(player, "Sniper" + std::to_string(i));
    ASSERT_NE(rifle, nullptr) << i;
    EXPECT_EQ(rifle->activeSelf(), i == 1) << i;
  }
}

TEST_F(ModelsTest, PeopleCarryTheirClipsAndTheEnemyAimsItsMuzzleForward) {
  for (const char* name : {"Hunter", "Driver", "Walker", "Enemy"}) {
    SCOPED_TRACE(name);
    SceneObject& person = spawn(name);
    auto* player = person.getComponent<engine::ClipPlayer>();
    ASSERT_NE(player, nullptr);
    for (const char* clip : {"Idle", "Walk", "Run", "aimPose", "exitcar", "Fall", "death"})
      EXPECT_TRUE(player->hasClip(clip)) << clip;
    EXPECT_EQ(player->wrap("exitcar"), engine::WrapMode::Once);
  }
  SceneObject& enemy = spawn("Enemy", Vec3(5, 0, 0));
  SceneObject* muzzle = descendant(enemy, "muzzlePoint");
  ASSERT_NE(muzzle, nullptr);
  SceneObject* flash = descendant(enemy, "muzzleFlash");
  ASSERT_NE(flash, nullptr);
  EXPECT_FALSE(flash->activeSelf());
  auto& player = *enemy.getComponent<engine::ClipPlayer>();
  player.play("aimPose");
  player.sample(0);
  // Compared with the enemy's own forward direction, so the way it faces in the world does not
  // matter. A dot product of 0.8 allows about 37 degrees.
  EXPECT_GT(glm::dot(muzzle->transform().forward(), enemy.transform().forward()), 0.8f);
  EXPECT_GT(muzzle->transform().position().y, 1.2f) << "the rifle is at the shoulder";
}

// The driver leaves the seat sideways and ends standing.
TEST_F(ModelsTest, TheDriverStepsOutOfTheJeepWithExitcar) {
  SceneObject& jeep = spawn("Jeep");
  SceneObject* driver = descendant(jeep, "Driver");
  ASSERT_NE(driver, nullptr);
  auto& player = *driver->getComponent<engine::ClipPlayer>();
  // One frame runs before the hips are measured, so that the seated position is read from a
  // running scene.
  step();
  engine::Transform& hips = descendant(*driver, "Hips")->transform();
  const Vec3 seated = hips.position();
  player.play("exitcar");
  player.setNormalizedTime("exitcar", 1);
  player.sample(0);
  EXPECT_GT(hips.position().y, seated.y + 0.3f) << "standing";
  // Height is left out, so that standing up alone cannot pass as stepping aside. A move of 0.3 m
  // on both x and z counts as 0.42 m and is enough.
  EXPECT_GT(glm::length(Vec3(hips.position().x - seated.x, 0, hips.position().z - seated.z)), 0.4f);
}

TEST_F(ModelsTest, TheJeepHasWheelsADoorToOpenAndABrakingLook) {
  SceneObject& jeep = spawn("Jeep");
  EXPECT_NE(jeep.getComponent<engine::Rigidbody>(), nullptr);
  EXPECT_EQ(jeep.getComponentsInChildren<engine::WheelCollider>().size(), 4u);
  SceneObject* door = descendant(jeep, "Door");
  ASSERT_NE(door, nullptr);
  auto* animator = door->getComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  const engine::Quat closed = door->transform().localRotation();
  ASSERT_TRUE(animator->play("ArmouredVehicleDoorOpen"));
  stepSeconds(1.5f);
  // Multiplying by the inverse of the closed rotation leaves just the turn made since then, so the
  // result does not depend on how the door was mounted.
  EXPECT_GT(std::abs(glm::degrees(glm::angle(door->transform().localRotation() * glm::inverse(closed)))),
            60.0f);

  auto* look = jeep.getComponent<content::BrakeLook>();
  ASSERT_NE(look, nullptr);
  // Fetched once and kept. The later checks read the same material, so they pass only if braking
  // changes its texture in place rather than giving the renderer another material.
  auto material = descendant(jeep, "BrakeLights")->getComponent<engine::MeshRenderer>()->sharedMaterial();
  EXPECT_EQ(material->mainTexture(), look->normal);
  look->setBraking(true);
  EXPECT_EQ(material->mainTexture(), look->braking);
  look->setBraking(false);
  EXPECT_EQ(material->mainTexture(), look->normal);
}

TEST_F(ModelsTest, TheGalleryShowsEveryModelWithOneAnimalUnderXRay) {
  ASSERT_TRUE(eng().loadScene(content::kGalleryScene));
  step();
  // The gallery may show the deer solely under the name "XRayDeer", so a missing "Deer" is
  // accepted here and the other name is required below.
  for (const char* name : content::kAnimalTemplates)
    EXPECT_TRUE(eng().find(name) || std::string(name) == "Deer") << name;
  ASSERT_NE(eng().find("XRayDeer"), nullptr);
  for (const std::string& name : content::rifleTemplates()) EXPECT_NE(eng().find(name), nullptr) << name;
  for (const char* name : {"Hunter", "Driver", "Walker", "Enemy", "Jeep"})
    EXPECT_NE(eng().find(name), nullptr) << name;

  // Organs are counted over the whole scene by tag. Each animal has four, as "Lung" occurs twice,
  // so one animal under X-ray gives 4 shown and each other animal adds 4 hidden.
  int shown = 0, hidden = 0;
  for (const char* organ : {"Heart", "Lung", "Brain"})
    for (SceneObject* o : eng().findAllWithTag(organ))
      (o->getComponent<engine::MeshRenderer>()->visible() ? shown : hidden)++;
  EXPECT_EQ(shown, 4) << "the X-ray deer's heart, two lungs and brain";
  EXPECT_EQ(hidden, 4 * (static_cast<int>(std::size(content::kAnimalTemplates)) - 1));

  // Clips change as the gallery runs.
  auto& lion = *eng().find("Lion")->getComponent<engine::ClipPlayer>();
  EXPECT_TRUE(lion.isPlaying("Idle"));
  // Three seconds are enough for the gallery to move the lion on to its next clip.
  stepSeconds(3.0f);
  EXPECT_TRUE(lion.isPlaying("Idle2"));
}

}  // namespace
