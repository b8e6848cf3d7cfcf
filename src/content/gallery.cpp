/*
 * Fills a viewing scene with the content's animals, rifles, people and jeep, and keeps the animals
 * moving through their clips. registerGallery hands buildGallery to the engine as the scene's
 * builder, which lays the ground and light first, then the rows, then the camera. Animals get a
 * ClipCycler, which needs no further calls from the builder: it counts down in game time and, at
 * zero, asks the ClipPlayer on the same object for the next clip.
 */
#include "content/gallery.h"

#include "content/animals/animals.h"
#include "content/animals/part_mesh.h"
#include "content/people/people.h"
#include "content/rifles/rifles.h"
#include "engine/animation/clip_player.h"
#include "engine/physics/colliders.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/shader.h"
#include "rifle/Gun.h"

namespace content {
namespace {

using engine::SceneObject;
using engine::Vec3;
using engine::Vec4;

void ground(engine::Engine& engine) {
  SceneObject& g = engine.createObject("Ground");
  PartMesh m;
  // The box is 0.1 high and centred at y -0.05, so its top lies at 0, the height the animals,
  // people and jeep are placed at. The collider below repeats this size and centre; change both
  // together, or the walkable surface leaves the drawn one.
  m.box(Vec3(0, -0.05f, 0), Vec3(120, 0.1f, 80), Vec4(0.42f, 0.52f, 0.28f, 1));
  g.addComponent<engine::MeshRenderer>(m.build("GalleryGround"),
                                       std::make_shared<engine::Material>("Ground"));
  auto& box = g.addComponent<engine::BoxCollider>();
  box.setSize(Vec3(120, 0.1f, 80));
  box.setCenter(Vec3(0, -0.05f, 0));
  box.setWalkable(true);
}

void lightAndSky(engine::Engine& engine) {
  auto& settings = engine.service<engine::RenderSettings>();
  settings.setSkyGradient(Vec4(0.35f, 0.55f, 0.85f, 1), Vec4(0.8f, 0.85f, 0.9f, 1),
                          Vec4(0.6f, 0.6f, 0.55f, 1));
  SceneObject& sun = engine.createObject("Sun");
  auto& light = sun.addComponent<engine::Light>(engine::LightType::Directional);
  light.setColor(Vec3(1, 0.95f, 0.85f));
  light.setIntensity(1.1f);
  sun.transform().setLocalEuler(Vec3(50, -30, 0));
}

// Shows the organs of one animal: renderers on, and the skin turned see-through.
void xray(SceneObject& animal) {
  for (auto* renderer : animal.getComponentsInChildren<engine::MeshRenderer>(true)) {
    SceneObject& o = renderer->object();
    if (o.compareTag("Heart") || o.compareTag("Lung") || o.compareTag("Brain")) {
      renderer->setEnabled(true);
    } else if (auto material = renderer->sharedMaterial();
               material && material->name().rfind("Skin_", 0) == 0) {
      // This changes the material object itself, so whatever else shares it turns see-through too.
      // The alpha of 0.3 set next needs the transparent shader to let the organs show.
      material->setShader(engine::findShader(engine::shader_names::kTransparentDiffuse));
      material->setColor(Vec4(0.6f, 0.75f, 1.0f, 0.3f));
    }
  }
}

// A row along +x starting at x0, `gap` metres apart, facing the camera (-z).
template <class Names>
std::vector<SceneObject*> row(engine::Engine& engine, const Names& names, float x0, float z, float gap,
                              float y = 0) {
  std::vector<SceneObject*> out;
  float x = x0;
  for (const auto& name : names) {
    const engine::Quat facing = glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0));  // side on
    if (SceneObject* o = engine.instantiate(name, Vec3(x, y, z), facing)) out.push_back(o);
    // The step is taken even when nothing was instantiated, so a missing name leaves a gap and the
    // others keep their places: the fourth rifle stands at -21 + 3 * 2 = -15 either way.
    x += gap;
  }
  return out;
}

void buildGallery(engine::Engine& engine) {
  ground(engine);
  lightAndSky(engine);
  // Animals side on along the back row, clips cycling.
  float x = -36;
  for (const QuadrupedShape& s : animalShapes()) {
    // x is the near edge of the next slot; half a body plus 0.8 leads to its centre, and the same
    // again to its far edge. With a first body of 2 m, the centre is -36 + 1 + 0.8 = -34.2 and the
    // next slot starts at -32.4, so neighbours stand 1.6 m apart whatever their lengths.
    x += 0.5f * s.bodyLength + 0.8f;
    SceneObject* animal =
        engine.instantiate(s.species, Vec3(x, 0, 6), glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
    x += 0.5f * s.bodyLength + 0.8f;
    if (!animal) continue;
    auto& cycler = animal->addComponent<ClipCycler>();
    cycler.clips.assign(std::begin(kQuadrupedClipNames), std::end(kQuadrupedClipNames));
    if (s.species == "Deer") {
      animal->setName("XRayDeer");
      xray(*animal);
    }
  }
  // Rifles on a low shelf in the front row, people and the jeep between.
  const auto rifles = rifleTemplates();
  for (SceneObject* rifle : row(engine, rifles, -21, -2, 2.0f, 0.8f)) {
    rifle->transform().setLocalScale(Vec3(1.5f));
    // Exhibits, not the player's rifle: without its Gun it neither takes the live rifle's place nor
    // drops below the shelf to rise into the player's hands.
    if (auto* gun = rifle->getComponent<Footsteps::Gun>()) engine.destroy(*gun);
  }
  row(engine, std::vector<std::string>{"Hunter", "Walker", "Enemy"}, -8, 2, 2.0f);
  engine.instantiate("Driver", Vec3(-1, 0, 2));
  engine.instantiate("Jeep", Vec3(8, 0, 2), glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));

  SceneObject& eye = engine.createObject("GalleryCamera");
  eye.setTag("MainCamera");
  eye.transform().setLocalPosition(Vec3(0, 9, -34));
  eye.transform().lookAt(Vec3(0, 0.5f, 3));
  auto& camera = eye.addComponent<engine::Camera>();
  camera.setFieldOfView(60);
  camera.setFarClip(500);
}

}  // namespace

void ClipCycler::onStart() {
  index_ = 0;
  left_ = 0;
  next();
}

void ClipCycler::onFrame() {
  left_ -= engine().time().delta();
  if (left_ <= 0) next();
}

void ClipCycler::next() {
  auto* player = object().getComponent<engine::ClipPlayer>();
  // Without a player or clips left_ stays at or below zero, so onFrame tries again the next frame
  // and playback begins once both are there.
  if (!player || clips.empty()) return;
  // index_ counts on without a reset and the remainder wraps it: three clips play as 0, 1, 2, 0.
  player->crossFade(clips[index_ % clips.size()], 0.25f);
  ++index_;
  // Set afresh, not added to, so the overshoot of a long frame is dropped and does not shorten the
  // next clip.
  left_ = secondsPerClip;
}

void registerGallery(engine::Engine& engine) {
  engine.registerScene(kGalleryScene, kGalleryBuildIndex, buildGallery);
}

}  // namespace content
