#include "content/people/people.h"

#include <memory>
#include <string>

#include "actors/PlayerDeath.h"
#include "actors/SelfDamage.h"
#include "content/animals/hit_region.h"
#include "content/animals/part_mesh.h"
#include "content/people/humanoid.h"
#include "content/toolkit/art_library.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/character_controller.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "platform/first_person_controller.h"
#include "rifle/FPSInputController.h"
#include "rifle/Gun.h"
#include "rifle/GunHanddle.h"

namespace content {
namespace {

using engine::SceneObject;
using engine::Vec3;

SceneObject& point(engine::Engine& engine, SceneObject& parent, const char* name, const Vec3& at) {
  SceneObject& o = engine.createObject(name, &parent.transform());
  o.transform().setLocalPosition(at);
  return o;
}

void standingController(SceneObject& root, float height) {
  auto& c = root.addComponent<engine::CharacterController>();
  c.setRadius(0.3f);
  c.setHeight(height);
  c.setCenter(Vec3(0, 0.5f * height, 0));
}

// The player's health: strikes, the hit overlay and the death roll (switched on at death). The
// health bar belongs to the hunt's heads-up display, which sets healthFill.
void addHealth(engine::Engine& engine, SceneObject& root) {
  auto& voice = root.addComponent<engine::AudioSource>();
  voice.setPlayOnAwake(false);
  auto& health = root.addComponent<actors::SelfDamage>();
  if (engine.assets().loaded("PlayerHit"))
    health.playerHit = engine.assets().load<engine::AudioClip>("PlayerHit");
  auto& art = engine.service<kit::ArtLibrary>();
  if (art.hasTexture("Overlay/Damage")) health.TextureDamage = art.texture("Overlay/Damage");
  root.addComponent<actors::PlayerDeath>().setEnabled(false);
}

// The player rig; `onlyRifle` 1 to 9 holds just that first-person rifle, 0 all nine (the first live).
void buildPlayerRig(engine::Engine& engine, SceneObject& root, int onlyRifle) {
  root.setTag("Player");
  point(engine, root, "LookPoint", Vec3(0, 1.6f, 0));
  standingController(root, 1.8f);
  addHealth(engine, root);
  // Reads the player's buttons and axes; the scene adds the first-person controller and holder.
  root.addComponent<Footsteps::FPSInputController>();
  SceneObject& eye = point(engine, root, "MainCamera", Vec3(0, 1.65f, 0));
  eye.setTag("MainCamera");
  auto& camera = eye.addComponent<engine::Camera>();
  camera.setFieldOfView(60);
  camera.setNearClip(0.05f);
  camera.setFarClip(2000);
  // Organs are drawn only by the X-ray view's own camera.
  camera.setCullingMask(~(1u << kOrganLayer));
  eye.addComponent<engine::AudioListener>();
  SceneObject& holder = point(engine, eye, "GunHolder", Vec3(0.12f, -0.14f, 0.3f));
  for (int i = 1; i <= 9; ++i) {
    if (onlyRifle != 0 && i != onlyRifle) continue;
    SceneObject* rifle = engine.instantiate("Sniper" + std::to_string(i), Vec3(0), engine::Quat(1, 0, 0, 0),
                                            &holder.transform());
    if (rifle) {
      // The template's root is already placed, so the rifle's pose is set in the holder's frame:
      // a player turned away from the world's axes still holds it pointing down the view.
      rifle->transform().setLocalPosition(Vec3(0));
      rifle->transform().setLocalRotation(engine::Quat(1, 0, 0, 0));
      rifle->setActive(onlyRifle != 0 || i == 1);
    }
  }
}

void buildPlayer(engine::Engine& engine, SceneObject& root) { buildPlayerRig(engine, root, 0); }

// The holder of the rig's rifles keeps only the first (the one active) as the player's rifle.
void holdOneRifle(engine::Transform* holder, const engine::Ref<engine::Camera>& camera) {
  if (!holder || holder->object().getComponent<Footsteps::GunHanddle>()) return;
  auto& hand = holder->object().addComponent<Footsteps::GunHanddle>();
  hand.FPScamera = camera;
  engine::Transform* first = holder->child(0);
  if (auto* gun = first ? first->object().getComponent<Footsteps::Gun>() : nullptr)
    hand.Guns = {engine::Ref<Footsteps::Gun>(gun)};
}

// The input controller turns the named buttons and axes into look and rifle commands.
void connectInput(SceneObject& player) {
  auto* input = player.getComponent<Footsteps::FPSInputController>();
  if (!input) input = &player.addComponent<Footsteps::FPSInputController>();
  auto* hand = player.getComponentInChildren<Footsteps::GunHanddle>(true);
  input->gunHanddle = engine::Ref<Footsteps::GunHanddle>(hand);
  input->FPSmotor =
      engine::Ref<platform::FirstPersonController>(player.getComponent<platform::FirstPersonController>());
  if (hand)
    for (const auto& gun : hand->Guns)
      if (gun) gun->inputControl = engine::Ref<engine::Component>(input);
}

// An enemy's rifle in the right hand, pointing along the body's forward axis when aiming.
void arm(engine::Engine& engine, SceneObject& root) {
  engine::Transform* hand = root.transform().find("Hips/Spine/ArmR/ForearmR/HandR");
  if (!hand) return;
  SceneObject* rifle = engine.instantiate("PlayerRifle_R1", Vec3(0), engine::Quat(1, 0, 0, 0), hand);
  if (!rifle) return;
  rifle->setName("Rifle");
  rifle->transform().setLocalPosition(Vec3(0, 0, 0.05f));
  // The aiming pose turns the hand to face forward: the bore lies along the hand's -y.
  rifle->transform().setLocalRotation(glm::angleAxis(glm::radians(90.0f), Vec3(1, 0, 0)));
  engine::Transform* muzzle = rifle->transform().find("Model/MuzzlePoint");
  SceneObject& muzzlePoint = point(engine, muzzle ? muzzle->object() : *rifle, "muzzlePoint", Vec3(0));
  PartMesh flash;
  flash.ellipsoid(Vec3(0, 0, 0.08f), Vec3(0.05f, 0.05f, 0.1f), engine::Vec4(1, 0.85f, 0.3f, 1), 6, 3);
  SceneObject& flashObject = point(engine, muzzlePoint, "muzzleFlash", Vec3(0));
  flashObject.addComponent<engine::MeshRenderer>(
      flash.build("MuzzleFlash"), std::make_shared<engine::Material>(
                                      "MuzzleFlash", engine::findShader(engine::shader_names::kUnlitColor)));
  flashObject.setActive(false);
}

}  // namespace

void registerPeople(engine::Engine& engine) {
  engine.registerTemplate("Player", buildPlayer);
  auto hunter = std::make_shared<PersonModel>(PersonLook{"Hunter"});
  PersonLook driverLook{"Driver"};
  driverLook.shirt = {0.6f, 0.55f, 0.4f, 1}, driverLook.hatOn = false;
  auto driver = std::make_shared<PersonModel>(driverLook);
  PersonLook walkerLook{"Walker"};
  walkerLook.shirt = {0.55f, 0.2f, 0.15f, 1}, walkerLook.hat = {0.2f, 0.2f, 0.2f, 1};
  auto walker = std::make_shared<PersonModel>(walkerLook);
  PersonLook enemyLook{"Enemy"};
  enemyLook.shirt = {0.22f, 0.22f, 0.24f, 1}, enemyLook.trousers = {0.18f, 0.18f, 0.2f, 1};
  enemyLook.hat = {0.1f, 0.1f, 0.1f, 1};
  auto enemy = std::make_shared<PersonModel>(enemyLook);

  engine.registerTemplate("Hunter", [hunter](engine::Engine& e, SceneObject& root) {
    root.setTag("person");
    hunter->build(e, root);
    standingController(root, 1.8f);
  });
  engine.registerTemplate("Driver", [driver](engine::Engine& e, SceneObject& root) {
    root.setTag("person");
    driver->build(e, root, "Sit");
  });
  engine.registerTemplate("Walker", [walker](engine::Engine& e, SceneObject& root) {
    root.setTag("person");
    walker->build(e, root, "Walk");
    standingController(root, 1.8f);
  });
  engine.registerTemplate("Enemy", [enemy](engine::Engine& e, SceneObject& root) {
    enemy->build(e, root);
    standingController(root, 1.8f);
    arm(e, root);
  });
}

void equipHunter(SceneObject& p) {
  // The rig may come with these already; only what it lacks is added.
  if (!p.getComponent<actors::SelfDamage>()) p.addComponent<actors::SelfDamage>();
  auto* motor = p.getComponent<platform::CharacterMotor>();
  if (!motor) motor = &p.addComponent<platform::CharacterMotor>();
  motor->canJump = false;
  auto* fps = p.getComponent<platform::FirstPersonController>();
  if (!fps) fps = &p.addComponent<platform::FirstPersonController>();
  engine::Transform* eye = p.transform().find("MainCamera");
  if (eye) fps->viewCamera = engine::Ref<engine::Camera>(eye->object().getComponent<engine::Camera>());
  holdOneRifle(p.transform().find("MainCamera/GunHolder"), fps->viewCamera);
  connectInput(p);
}

SceneObject& makeHunter(engine::Engine& engine, const std::string& name, int rifle) {
  SceneObject& root = engine.createObject(name);
  buildPlayerRig(engine, root, rifle);
  equipHunter(root);
  return root;
}

}  // namespace content
