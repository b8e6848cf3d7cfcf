/*
 * Builds the jeep from code. One set of meshes is made at registration and shared by the jeeps
 * built later, while materials, colliders and components are new for each jeep. Both templates go
 * through buildJeep; the cutscene one then passes the finished object to makeSelfDriving, which
 * looks up wheels, door, seat and brake look in it, so child names and nesting must match on both
 * sides. Later, BrakeLook changes the brake lights by swapping a texture.
 */
#include "content/vehicles/jeep.h"

#include <string>

#include "content/animals/part_mesh.h"
#include "content/vehicles/cutscene_drive.h"
#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"

namespace content {
namespace {

using engine::SceneObject;
using engine::Vec3;
using engine::Vec4;

const Vec4 kOlive{0.33f, 0.38f, 0.22f, 1}, kDark{0.1f, 0.1f, 0.1f, 1}, kSeat{0.25f, 0.18f, 0.12f, 1};
const Vec4 kGlass{0.6f, 0.75f, 0.85f, 1};
constexpr float kWheelRadius = 0.42f;

struct JeepMeshes {
  engine::MeshPtr body, door, wheel, lights;
};

JeepMeshes buildMeshes() {
  JeepMeshes m;
  // Boxes take a centre and a full size, with +z forward: the tub at y 0.85, 0.55 high, spans y
  // 0.575 to 1.125. One builder makes all four meshes in turn, so each build() has to leave it
  // empty for the next.
  PartMesh b;
  b.box(Vec3(0, 0.85f, 0), Vec3(1.7f, 0.55f, 3.9f), kOlive)            // tub
      .box(Vec3(0, 1.2f, 1.25f), Vec3(1.6f, 0.2f, 1.4f), kOlive)       // bonnet
      .box(Vec3(0, 1.05f, 1.98f), Vec3(1.5f, 0.35f, 0.06f), kDark)     // grille
      .box(Vec3(0, 0.62f, 2.0f), Vec3(1.8f, 0.14f, 0.16f), kDark)      // bumper
      .box(Vec3(0, 1.55f, 0.5f), Vec3(1.6f, 0.5f, 0.05f), kGlass)      // windscreen
      .box(Vec3(0, 1.82f, 0.5f), Vec3(1.66f, 0.06f, 0.08f), kOlive)    // its frame
      .box(Vec3(-0.35f, 1.3f, -0.1f), Vec3(0.55f, 0.1f, 0.5f), kSeat)  // front seats
      .box(Vec3(0.35f, 1.3f, -0.1f), Vec3(0.55f, 0.1f, 0.5f), kSeat)
      .box(Vec3(-0.35f, 1.55f, -0.35f), Vec3(0.55f, 0.5f, 0.1f), kSeat)
      .box(Vec3(0.35f, 1.55f, -0.35f), Vec3(0.55f, 0.5f, 0.1f), kSeat)
      .box(Vec3(0, 1.3f, -1.2f), Vec3(1.5f, 0.1f, 0.8f), kSeat)  // rear bench
      .tube(Vec3(0, 1.15f, -2.0f), Vec3(0, 1.15f, -2.25f), kWheelRadius, kWheelRadius, kDark, 10);  // spare
  for (float side : {-1.0f, 1.0f}) {
    b.box(Vec3(side * 0.82f, 1.12f, 1.3f), Vec3(0.3f, 0.08f, 1.1f), kOlive)  // wings
        .ellipsoid(Vec3(side * 0.55f, 1.1f, 1.99f), Vec3(0.1f, 0.1f, 0.03f), Vec4(1, 1, 0.85f, 1), 6, 3);
    b.tube(Vec3(side * 0.78f, 1.3f, -1.8f), Vec3(side * 0.78f, 2.0f, -1.1f), 0.03f, 0.03f, kDark,
           5);  // roll bar
  }
  b.tube(Vec3(-0.78f, 2.0f, -1.1f), Vec3(0.78f, 2.0f, -1.1f), 0.03f, 0.03f, kDark, 5);
  m.body = b.build("Jeep_Body");
  // The mesh runs from its origin 0.8 forward, which puts the hinge at the door's rear edge.
  // Turned -75 degrees about y, the front edge goes to x = 0.8 * sin(-75), about -0.77, so the
  // door swings out to the left.
  m.door = b.box(Vec3(0, 0, 0.4f), Vec3(0.06f, 0.5f, 0.8f), kOlive).build("Jeep_Door");
  // The axle lies along x through the origin, so a turn about x rolls the wheel in place. The hub
  // stands out 0.01 on each side of the tyre.
  m.wheel = b.tube(Vec3(-0.14f, 0, 0), Vec3(0.14f, 0, 0), kWheelRadius, kWheelRadius, kDark, 12)
                .tube(Vec3(-0.15f, 0, 0), Vec3(0.15f, 0, 0), 0.2f, 0.2f, Vec4(0.5f, 0.5f, 0.45f, 1), 8)
                .build("Jeep_Wheel");
  for (float side : {-1.0f, 1.0f}) b.box(Vec3(side * 0.7f, 0, 0), Vec3(0.18f, 0.1f, 0.04f), Vec4(1, 1, 1, 1));
  m.lights = b.build("Jeep_BrakeLights");
  return m;
}

std::shared_ptr<engine::Texture> flat(const char* name, const Vec4& color) {
  auto t = std::make_shared<engine::Texture>(name, 4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) t->setPixel(x, y, color);
  return t;
}

std::shared_ptr<engine::AnimationClip> doorClip(float degrees) {
  auto clip = std::make_shared<engine::AnimationClip>(degrees == 0 ? "DoorClosed" : "DoorOpen", 0.8f);
  clip->addEuler("", 0, Vec3(0)).addEuler("", 0.8f, Vec3(0, degrees, 0));
  if (degrees == 0) clip->addEuler("", 0.8f, Vec3(0));
  return clip;
}

SceneObject& child(engine::Engine& e, SceneObject& parent, const std::string& name, const Vec3& at,
                   const engine::MeshPtr& mesh = nullptr, const engine::MaterialPtr& material = nullptr) {
  SceneObject& o = e.createObject(name, &parent.transform());
  o.transform().setLocalPosition(at);
  if (mesh) o.addComponent<engine::MeshRenderer>(mesh, material);
  return o;
}

void buildJeep(engine::Engine& e, SceneObject& root, const JeepMeshes& m) {
  auto paint = std::make_shared<engine::Material>("Jeep_Paint");
  child(e, root, "Body", Vec3(0), m.body, paint);
  auto& body = root.addComponent<engine::Rigidbody>();
  body.setMass(1200);
  auto& hull = root.addComponent<engine::BoxCollider>();
  hull.setSize(Vec3(1.7f, 0.8f, 3.9f));
  hull.setCenter(Vec3(0, 1.0f, 0));

  const char* wheels[] = {"WheelFL", "WheelFR", "WheelBL", "WheelBR"};
  for (int i = 0; i < 4; ++i) {
    // Even indices are left and the first two front, so the order of the names matters: 0 is
    // WheelFL at (-0.8, 0.55, 1.3), 3 is WheelBR at (0.8, 0.55, -1.3).
    const Vec3 at((i % 2 == 0 ? -0.8f : 0.8f), 0.55f, i < 2 ? 1.3f : -1.3f);
    SceneObject& w = child(e, root, wheels[i], at);
    auto& wheel = w.addComponent<engine::WheelCollider>();
    wheel.setRadius(kWheelRadius);
    wheel.setSuspensionDistance(0.2f);
    child(e, w, std::string(wheels[i]) + "_Model", Vec3(0), m.wheel, paint);
  }

  SceneObject& door = child(e, root, "Door", Vec3(-0.88f, 1.15f, -0.2f), m.door, paint);
  auto& animator = door.addComponent<engine::Animator>();
  animator.addState("Closed", doorClip(0), 1, false);
  animator.addState("ArmouredVehicleDoorOpen", doorClip(-75), 1, false);
  animator.setDefaultState("Closed");

  // Each jeep needs its own light material, because setBraking changes the material itself: a
  // shared one would switch the lights of several jeeps together.
  auto glow = std::make_shared<engine::Material>("BrakeLight",
                                                 engine::findShader(engine::shader_names::kUnlitTexture));
  // The tub ends at z -1.95 and the lamps span -1.98 to -1.94, so they show just behind it. At x
  // 0.61 to 0.79 they also clear the spare wheel, which reaches 0.42.
  SceneObject& lights = child(e, root, "BrakeLights", Vec3(0, 0.95f, -1.96f), m.lights, glow);
  auto& look = root.addComponent<BrakeLook>();
  look.normal = flat("BrakeLight_Off", Vec4(0.35f, 0.04f, 0.04f, 1));
  look.braking = flat("BrakeLight_On", Vec4(1, 0.1f, 0.08f, 1));
  look.lights = engine::Ref<engine::Component>(lights.getComponent<engine::MeshRenderer>());
  // Must follow the three assignments above, since it puts `normal` on the material that `lights`
  // leads to.
  look.setBraking(false);

  SceneObject& seat = child(e, root, "DriverSeat", Vec3(-0.35f, 1.35f, -0.1f));
  // The template's root is already placed, so the driver is seated in the jeep's frame: a turned
  // jeep still has him facing its way.
  if (SceneObject* driver = e.instantiate("Driver", Vec3(0), engine::Quat(1, 0, 0, 0), &seat.transform())) {
    driver->transform().setLocalPosition(Vec3(0));
    driver->transform().setLocalRotation(engine::Quat(1, 0, 0, 0));
  }
}

}  // namespace

void BrakeLook::setBraking(bool on) {
  braking_ = on;
  // `lights` is a plain Component reference, hence the cast. Without a renderer or material only
  // the flag changes.
  auto* renderer = dynamic_cast<engine::MeshRenderer*>(lights.get());
  if (!renderer || !renderer->sharedMaterial()) return;
  renderer->sharedMaterial()->setMainTexture(on ? braking : normal);
}

void registerJeep(engine::Engine& engine) {
  auto meshes = std::make_shared<JeepMeshes>(buildMeshes());
  engine.registerTemplate("Jeep",
                          [meshes](engine::Engine& e, SceneObject& root) { buildJeep(e, root, *meshes); });
  engine.registerTemplate(kCutsceneJeep, [meshes](engine::Engine& e, SceneObject& root) {
    // The jeep must be complete first: makeSelfDriving finds its parts by name and takes the
    // seat's first child as the driver.
    buildJeep(e, root, *meshes);
    makeSelfDriving(e, root);
  });
  registerCutsceneDrive(engine);
}

}  // namespace content
