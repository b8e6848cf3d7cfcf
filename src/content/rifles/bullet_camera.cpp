/*
 * Makes the bullet mesh once at registration and gives the engine a builder that assembles the
 * object tree around it. The builder puts the physics and flight sound on the root, hangs the
 * camera rig and parts below it, then hands pointers to the sound and parts to the bulletRotation
 * component.
 */
#include "content/rifles/bullet_camera.h"

#include <memory>

#include "content/animals/hit_region.h"
#include "content/animals/part_mesh.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "platform/smooth_follow.h"
#include "rifle/bulletRotation.h"
#include "rifle/camerSlowMo.h"

namespace content {

namespace {
using engine::Vec3;
using engine::Vec4;

const Vec4 kCopper{0.8f, 0.45f, 0.2f, 1};

engine::SceneObject& child(engine::Engine& engine, engine::SceneObject& parent, const char* name, Vec3 at) {
  auto& o = engine.createObject(name, &parent.transform());
  o.transform().setLocalPosition(at);
  return o;
}
}  // namespace

void registerBulletCamera(engine::Engine& engine) {
  PartMesh m;
  // Two tubes end to end along +z: a straight body, then a nose narrowing from 4 mm to 1 mm
  // radius, 5.5 cm overall.
  m.tube(Vec3(0, 0, -0.02f), Vec3(0, 0, 0.02f), 0.004f, 0.004f, kCopper, 6)
      .tube(Vec3(0, 0, 0.02f), Vec3(0, 0, 0.035f), 0.004f, 0.001f, kCopper, 6);
  auto mesh = m.build("BulletSlow");
  // The mesh is captured by value because this lambda outlives the function; bullets share it, but
  // each gets its own material.
  engine.registerTemplate(kBulletCameraTemplate, [mesh](engine::Engine& e, engine::SceneObject& root) {
    root.setLayer(engine::kIgnoreRaycastLayer);
    auto& body = root.addComponent<engine::Rigidbody>();
    body.setUseGravity(false);
    // Without angular drag, a spin given to the body does not fade.
    body.setAngularDrag(0);
    auto& trigger = root.addComponent<engine::SphereCollider>();
    trigger.setRadius(0.15f);
    trigger.setTrigger(true);
    auto& model = child(e, root, "Bullet", Vec3(0));
    model.addComponent<engine::MeshRenderer>(mesh, std::make_shared<engine::Material>("Copper"));
    auto& holder = child(e, root, "CameraHolder", Vec3(0));
    // The holder sits at the bullet's origin, so turning it swings the camera round the bullet at
    // a fixed distance.
    auto& cam = child(e, holder, "BulletCamera", Vec3(0.15f, 0.05f, -0.35f));
    cam.addComponent<engine::Camera>().setDepth(5);
    cam.addComponent<engine::AudioListener>();
    cam.addComponent<rifle::camerSlowMo>();
    auto& follow = cam.addComponent<platform::SmoothFollow>();
    follow.setEnabled(false);
    child(e, root, "CameraAnchor", Vec3(0, 0.05f, -0.3f));
    auto& flight = root.addComponent<engine::AudioSource>();
    flight.setPlayOnAwake(false);
    auto& bullet = root.addComponent<rifle::bulletRotation>();
    bullet.BulletSound = &flight;
    bullet.bulletpart1 = &child(e, root, "Part1", Vec3(0, 0, -0.05f));
    bullet.bulletpart2 = &child(e, root, "Part2", Vec3(0, 0, -0.08f));
    bullet.blood = "BloodSpray";
    bullet.bulletRayCast = engine::kAllLayers & ~engine::layerBit(kOrganLayer);
  });
}

}  // namespace content
