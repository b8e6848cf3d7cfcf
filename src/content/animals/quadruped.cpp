/*
 * Assembles a complete animal from a shape. QuadrupedRig::of works out where the joints rest,
 * meshes() makes the shared meshes and clips once, and build hangs the body parts, colliders and
 * organs under the given root. The helpers keep a part's collider, layer and tag together, and on
 * body parts the region marker too. The root then gets its capsule controller, clip player,
 * AnimalBody and voice. addHitModel runs last because it works on the colliders and markers placed
 * before it.
 */
#include "content/animals/quadruped.h"

#include <algorithm>

#include "content/animals/hit_model.h"
#include "content/animals/hit_region.h"
#include "content/animals/quadruped_mesh.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"

namespace content {
namespace {

using engine::SceneObject;
using engine::Vec3;

SceneObject& child(engine::Engine& engine, SceneObject& parent, const std::string& name, const Vec3& position,
                   const engine::MeshPtr& mesh = nullptr, const engine::MaterialPtr& material = nullptr) {
  SceneObject& o = engine.createObject(name, &parent.transform());
  o.transform().setLocalPosition(position);
  // Without a mesh the child is a bare transform, as for Model, the feet and HUDPoint.
  if (mesh) o.addComponent<engine::MeshRenderer>(mesh, material);
  return o;
}

// A hit collider on a body part: a box (or an upright capsule for legs) with its region marker.
void hitBox(SceneObject& part, const Vec3& center, const Vec3& size, const char* region, float mult,
            const std::string& tag) {
  auto& box = part.addComponent<engine::BoxCollider>();
  box.setCenter(center);
  box.setSize(size);
  part.addComponent<HitRegion>(region, mult);
  part.setLayer(kAnimalLayer);
  part.setTag(tag);
}

void hitLeg(SceneObject& part, float length, float radius, const std::string& tag) {
  auto& capsule = part.addComponent<engine::CapsuleCollider>();
  // The part's origin is the joint at its top, so the capsule hangs half its length below.
  capsule.setCenter(Vec3(0, -length * 0.5f, 0));
  capsule.setRadius(radius);
  // The height includes both round ends, so it may not drop below the diameter; a short thick leg
  // ends up as a sphere.
  capsule.setHeight(std::max(length, 2 * radius));
  part.addComponent<HitRegion>("legs", 0.5f);
  part.setLayer(kAnimalLayer);
  part.setTag(tag);
}

// Organs stay active with their colliders on the organ layer; their renderers are off until the
// X-ray view turns them on.
void organ(engine::Engine& engine, SceneObject& parent, const char* name, const char* tag, const Vec3& at,
           const engine::MeshPtr& mesh, float radius, float length, int axis) {
  auto material = std::make_shared<engine::Material>(std::string("Organ_") + name,
                                                     engine::findShader(engine::shader_names::kUnlitColor));
  SceneObject& o = child(engine, parent, name, at, mesh, material);
  o.getComponent<engine::MeshRenderer>()->setEnabled(false);
  o.setTag(tag);
  o.setLayer(kOrganLayer);
  auto& capsule = o.addComponent<engine::CapsuleCollider>();
  capsule.setRadius(radius);
  // The brain and heart pass a length of 0, so their height becomes the diameter and the capsule a
  // sphere.
  capsule.setHeight(std::max(length, 2 * radius));
  capsule.setAxis(axis);
}

}  // namespace

QuadrupedRig QuadrupedRig::of(const QuadrupedShape& s) {
  QuadrupedRig r;
  const float sink = 0.3f * s.bodyHeight;  // how far the hips sit below the body's centre
  // The hips hang `sink` below the body's centre, so raising the centre by the same amount leaves
  // them exactly legLength above the ground. With the default shape, sink is 0.18, bodyY 0.98 and
  // the hips are at 0.8.
  r.bodyY = s.legLength + sink;
  // Legs are set in from the flanks, but at least one radius from the middle, so on a narrow body
  // left and right cannot swap sides. A width of 0.1 with radius 0.05 would give -0.02 and is held
  // at 0.05.
  const float x = std::max(0.5f * s.bodyWidth - 1.4f * s.legRadius, s.legRadius);
  const float z = 0.5f * s.bodyLength - 1.6f * s.legRadius - 0.08f * s.bodyLength;
  r.hip[0] = Vec3(-x, -sink, z);
  r.hip[1] = Vec3(x, -sink, z);
  r.hip[2] = Vec3(-x, -sink, -z);
  r.hip[3] = Vec3(x, -sink, -z);
  r.neckBase = Vec3(0, 0.15f * s.bodyHeight, 0.4f * s.bodyLength);
  r.tailBase = Vec3(0, 0.2f * s.bodyHeight, -0.48f * s.bodyLength);
  const float pitch = glm::radians(s.neckPitch);
  // Follows the neck up from its base to the head's centre, then adds half the skull; horns and
  // ears are not counted. The default shape gives about 1.53, against 1.28 for the back.
  const float headTop = r.bodyY + r.neckBase.y + s.neckLength * std::sin(pitch) + 0.5f * s.headSize.y;
  r.topHeight = std::max(headTop, r.bodyY + 0.5f * s.bodyHeight);
  return r;
}

QuadrupedModel::QuadrupedModel(QuadrupedShape shape) : shape_(std::move(shape)) {}
// Defined here, where QuadrupedMeshes is a complete type, because the unique_ptr has to delete it.
QuadrupedModel::~QuadrupedModel() = default;

// Meshes and clips are made in the same step, so clips_ is empty until this has run; build calls
// it before it reads them.
const QuadrupedMeshes& QuadrupedModel::meshes() {
  if (!meshes_) {
    meshes_ = std::make_unique<QuadrupedMeshes>(QuadrupedMeshes::build(shape_));
    clips_ = quadrupedClips(shape_);
  }
  return *meshes_;
}

int QuadrupedModel::triangles() { return meshes().triangles(); }

// Meant for a fresh root: children and components are added without looking for earlier ones, so a
// second call would double the animal.
void QuadrupedModel::build(engine::Engine& engine, SceneObject& root) {
  const QuadrupedShape& s = shape_;
  const QuadrupedMeshes& m = meshes();
  const QuadrupedRig rig = QuadrupedRig::of(s);
  const OrganLayout organs = OrganLayout::of(s);
  const std::string partTag = s.prey ? "preyBody" : "Untagged";
  root.setName(s.species);
  root.setTag(s.prey ? "prey" : "Untagged");
  root.setLayer(engine::kIgnoreRaycastLayer);
  auto skin = std::make_shared<engine::Material>("Skin_" + s.species);

  SceneObject& model = child(engine, root, "Model", Vec3(0));
  SceneObject& body = child(engine, model, "Body", Vec3(0, rig.bodyY, 0), m.body, skin);
  hitBox(body, Vec3(0), Vec3(s.bodyWidth, s.bodyHeight, s.bodyLength) * 0.95f, "torso", 1, partTag);

  SceneObject& neck = child(engine, body, "Neck", rig.neckBase, m.neck, skin);
  // A negative turn about +x raises +z, which lifts the neck. The head below takes the opposite
  // turn, so the skull stays level at any neckPitch.
  neck.transform().setLocalRotation(glm::angleAxis(glm::radians(-s.neckPitch), Vec3(1, 0, 0)));
  hitBox(neck, Vec3(0, 0, s.neckLength * 0.5f), Vec3(2 * s.neckRadius, 2 * s.neckRadius, s.neckLength),
         "neck", 2, partTag);
  SceneObject& head = child(engine, neck, "Head", Vec3(0, 0, s.neckLength), m.head, skin);
  head.transform().setLocalRotation(glm::angleAxis(glm::radians(s.neckPitch), Vec3(1, 0, 0)));
  const float headDepth = s.headSize.z + s.snoutLength;
  // The box covers skull and snout, so its centre moves forward by half the snout. By default it
  // is 0.45 deep and centred at 0.075, reaching from the skull's back at -0.15 to the snout's tip
  // at 0.3.
  hitBox(head, Vec3(0, 0, 0.5f * (headDepth - s.headSize.z)), Vec3(s.headSize.x, s.headSize.y, headDepth),
         "head", 4, partTag);
  organ(engine, head, "Brain", "Brain", organs.brain, m.brain, organs.brainRadius, 0, 1);

  SceneObject& tail = child(engine, body, "Tail", rig.tailBase, m.tail, skin);
  tail.transform().setLocalRotation(glm::angleAxis(glm::radians(-s.tailDroop), Vec3(1, 0, 0)));

  // Thigh and shin each take half the leg, so the foot, two halves below the hip, rests at the
  // root's height.
  const float half = 0.5f * s.legLength;
  for (int i = 0; i < 4; ++i) {
    const std::string n = kLegNames[i];
    SceneObject& upper = child(engine, body, "Leg" + n, rig.hip[i], m.upperLeg, skin);
    hitLeg(upper, half, s.legRadius * 1.3f, partTag);
    SceneObject& knee = child(engine, upper, "Knee" + n, Vec3(0, -half, 0), m.lowerLeg, skin);
    hitLeg(knee, half, s.legRadius * 1.1f, partTag);
    child(engine, knee, "Foot" + n, Vec3(0, -half, 0));
  }
  organ(engine, body, "Heart", "Heart", organs.heart, m.heart, organs.heartRadius, 0, 1);
  organ(engine, body, "LungL", "Lung", organs.lung[0], m.lung, organs.lungRadius, organs.lungLength, 2);
  organ(engine, body, "LungR", "Lung", organs.lung[1], m.lung, organs.lungRadius, organs.lungLength, 2);

  // The alert volume: a thin slab on the ground around the animal, so a shot that strikes the
  // ground near it alarms it without standing between the rifle and the body.
  SceneObject& alert = child(engine, root, "stg", Vec3(0, 0.05f, 0));
  alert.setTag("stg");
  auto& volume = alert.addComponent<engine::BoxCollider>();
  volume.setTrigger(true);
  // The reach grows with the animal: a body 1.5 long gives 5 metres to each side, a slab 10 metres
  // square.
  const float reach = 2.0f * s.bodyLength + 2;
  volume.setSize(Vec3(2 * reach, 0.1f, 2 * reach));

  child(engine, root, "HUDPoint", Vec3(0, rig.topHeight + 0.3f, 0));

  auto& controller = root.addComponent<engine::CharacterController>();
  // The radius covers half the width or half the height, whichever is larger, with the height
  // capped by the body's length. The default shape gives 0.3, from its height of 0.6.
  const float radius = 0.5f * std::max(s.bodyWidth, std::min(s.bodyHeight, s.bodyLength));
  const float height = std::max(rig.topHeight, 2 * radius);
  controller.setRadius(radius);
  controller.setHeight(height);
  // Lifting the centre by half the height puts the capsule's bottom at the root's origin, where
  // the feet are.
  controller.setCenter(Vec3(0, 0.5f * height, 0));
  controller.setStepOffset(std::min(0.3f * s.legLength, 0.4f));
  controller.setSlopeLimit(50);

  auto& player = root.addComponent<engine::ClipPlayer>();
  for (const auto& clip : clips_) player.addClip(clip);
  player.setDefaultClip("Idle");

  auto& info = root.addComponent<AnimalBody>();
  info.Species = s.species;
  // The locomotion code later takes its speeds from these fields, so they must come from the same
  // gaits and leg length as the clips.
  info.WalkSpeed = gaitSpeed(s.walk, s.legLength);
  info.RunSpeed = gaitSpeed(s.run, s.legLength);
  info.Calls = {s.species + "_Call", s.species + "_Roar"};
  auto& voice = root.addComponent<engine::AudioSource>();
  voice.setPlayOnAwake(false);
  voice.setSpatialBlend(1);
  // The voice starts with the call, Calls[0]; if that asset is not loaded the source is left
  // without a clip.
  if (engine.assets().loaded(info.Calls[0]))
    voice.setClip(engine.assets().load<engine::AudioClip>(info.Calls[0]));
  addHitModel(engine, root, s);
}

}  // namespace content
