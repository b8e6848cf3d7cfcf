/*
 * Makes a low-poly person from a look: body-part meshes, a hierarchy of joints and animation clips
 * generated from formulas. The constructor builds meshes and clips once, scaled to the height;
 * build then creates the objects for one person and gives them those same meshes and clips. Pose
 * functions return the angles for a moment in time, and sampled turns them into keyframes on joint
 * paths such as "Hips/LegL/ShinL". Those paths must match the object names and nesting in build,
 * and both sides take their proportions from Dims.
 */
#include "content/people/humanoid.h"

#include <array>
#include <cmath>
#include <functional>

#include "content/animals/part_mesh.h"
#include "engine/animation/clip_player.h"
#include "engine/render/mesh_renderer.h"

namespace content {
namespace {

using engine::Vec3;
using engine::Vec4;
constexpr float kPi = 3.14159265f;

// Offsets from standing straight, degrees about x (positive swings a limb back) unless noted.
struct Pose {
  Vec3 hips{0};       // position offset
  Vec3 hipsEuler{0};  // whole body (x: lean forward, z: roll)
  float spine = 0, head = 0;
  std::array<Vec3, 2> arm{}, forearm{}, leg{}, shin{};  // euler, L then R
};

struct Dims {
  // `s` has to stay first: members are initialised in the order they are declared, and the others
  // are multiplied by it. It is 1 for a height of 1.8 m.
  float s, hipY, spineLen, armLen, legLen;
  explicit Dims(float height)
      : s(height / 1.8f), hipY(0.95f * s), spineLen(0.55f * s), armLen(0.3f * s), legLen(0.46f * s) {}
};

std::shared_ptr<engine::AnimationClip> sampled(const Dims& d, const char* name, float length,
                                               engine::WrapMode wrap, int keys,
                                               const std::function<Pose(float)>& at) {
  auto clip = std::make_shared<engine::AnimationClip>(name, length, wrap);
  // Runs to `keys` inclusive, so there is a key at 0 and one at the very end; a looping pose must
  // therefore be the same at both times.
  for (int k = 0; k <= keys; ++k) {
    const float t = length * static_cast<float>(k) / static_cast<float>(keys);
    const Pose p = at(t);
    // Only the hips get position keys, with the offset added to their rest height; the other
    // joints keep the positions set in build and just turn.
    clip->addPosition("Hips", t, Vec3(0, d.hipY, 0) + p.hips).addEuler("Hips", t, p.hipsEuler);
    clip->addEuler("Hips/Spine", t, Vec3(p.spine, 0, 0)).addEuler("Hips/Spine/Head", t, Vec3(p.head, 0, 0));
    for (int i = 0; i < 2; ++i) {
      const std::string side = i == 0 ? "L" : "R";
      clip->addEuler("Hips/Spine/Arm" + side, t, p.arm[i]);
      clip->addEuler("Hips/Spine/Arm" + side + "/Forearm" + side, t, p.forearm[i]);
      clip->addEuler("Hips/Leg" + side, t, p.leg[i]);
      clip->addEuler("Hips/Leg" + side + "/Shin" + side, t, p.shin[i]);
    }
  }
  return clip;
}

float smooth(float t, float a, float b) {
  // Held at 0 before `a` and at 1 after `b`, and level at both ends, so movements start and stop
  // without a jerk: a quarter of the way gives 0.16, halfway 0.5.
  const float x = t <= a ? 0 : t >= b ? 1 : (t - a) / (b - a);
  return x * x * (3 - 2 * x);
}

Pose stride(const Dims& d, float t, float period, float swing, float bob) {
  Pose p;
  const float w = std::sin(2 * kPi * t / period);
  // Left opposes right, and each arm opposes its leg: at the peak of a walk (w = 1, swing 25) the
  // left leg is 25 degrees forward, the left arm 20 back and the left knee bent 30, while the
  // right knee is straight.
  p.leg[0].x = -swing * w;
  p.leg[1].x = swing * w;
  p.shin[0].x = swing * 1.2f * std::max(0.0f, w);
  p.shin[1].x = swing * 1.2f * std::max(0.0f, -w);
  p.arm[0].x = 0.8f * swing * w;
  p.arm[1].x = -0.8f * swing * w;
  p.forearm[0].x = p.forearm[1].x = -15;
  p.hips.y = -bob * d.s * std::abs(std::cos(2 * kPi * t / period));
  return p;
}

// Shoulders the rifle: right hand at the grip, left arm reaching under the fore-end.
Pose aiming() {
  Pose p;
  p.arm[1] = Vec3(-80, 0, 10);
  p.forearm[1] = Vec3(-10, 0, 0);
  p.arm[0] = Vec3(-85, -35, 0);
  p.forearm[0] = Vec3(-10, 0, 0);
  p.head = 5;
  return p;
}

Pose seated(const Dims& d) {
  Pose p;
  p.hips.y = -0.45f * d.s;
  p.leg[0].x = p.leg[1].x = -90;
  p.shin[0].x = p.shin[1].x = 85;
  p.arm[0] = p.arm[1] = Vec3(-50, 0, 0);
  p.forearm[0] = p.forearm[1] = Vec3(-30, 0, 0);
  return p;
}

Pose blend(const Pose& a, const Pose& b, float u) {
  // Every field of Pose has to be mixed here; one left out would stay at zero whatever `u` is.
  Pose p;
  p.hips = glm::mix(a.hips, b.hips, u);
  p.hipsEuler = glm::mix(a.hipsEuler, b.hipsEuler, u);
  p.spine = glm::mix(a.spine, b.spine, u);
  p.head = glm::mix(a.head, b.head, u);
  for (int i = 0; i < 2; ++i) {
    p.arm[i] = glm::mix(a.arm[i], b.arm[i], u);
    p.forearm[i] = glm::mix(a.forearm[i], b.forearm[i], u);
    p.leg[i] = glm::mix(a.leg[i], b.leg[i], u);
    p.shin[i] = glm::mix(a.shin[i], b.shin[i], u);
  }
  return p;
}

std::vector<std::shared_ptr<engine::AnimationClip>> personClips(const Dims& d) {
  using engine::WrapMode;
  std::vector<std::shared_ptr<engine::AnimationClip>> c;
  c.push_back(sampled(d, "Idle", 3, WrapMode::Loop, 12, [&d](float t) {
    Pose p;
    p.hips.y = 0.005f * d.s * std::sin(2 * kPi * t / 3);
    p.arm[0].z = -4, p.arm[1].z = 4;
    p.head = 3 * std::sin(2 * kPi * t / 3);
    return p;
  }));
  c.push_back(
      sampled(d, "Walk", 1.1f, WrapMode::Loop, 22, [&d](float t) { return stride(d, t, 1.1f, 25, 0.02f); }));
  c.push_back(sampled(d, "Run", 0.7f, WrapMode::Loop, 20, [&d](float t) {
    Pose p = stride(d, t, 0.7f, 45, 0.05f);
    p.hipsEuler.x = 10;
    p.forearm[0].x = p.forearm[1].x = -80;
    return p;
  }));
  c.push_back(sampled(d, "aimPose", 2, WrapMode::Loop, 8, [](float t) {
    Pose p = aiming();
    p.spine = 1.5f * std::sin(kPi * t);
    return p;
  }));
  c.push_back(sampled(d, "Sit", 1, WrapMode::Loop, 2, [&d](float) { return seated(d); }));
  // Out of the seat to the left: turn, step down and stand.
  c.push_back(sampled(d, "exitcar", 1.5f, WrapMode::Once, 24, [&d](float t) {
    // The turn, the sideways step and the rise overlap and are over by 1.3 s, leaving the last 0.2
    // s still. The clip moves the hips and not the root, so someone 1.8 m tall ends 0.6 m to the
    // side of it.
    Pose p = blend(seated(d), Pose{}, smooth(t, 0.3f, 1.3f));
    p.hipsEuler.y = -90 * smooth(t, 0, 0.5f);
    p.hips.x = -0.6f * d.s * smooth(t, 0.2f, 1.2f);
    return p;
  }));
  // `u` tips the body from upright to flat on its back and `fold` buckles the knees. At u = 1 the
  // hips are 0.95 - 0.82 = 0.13 above the root for a height of 1.8 m; the factor (1 - u) has
  // removed the knees' share by then, so a fold cannot push a lying body lower.
  auto down = [&d](float u, float fold) {
    Pose p;
    p.hipsEuler.x = -90 * u;
    p.hips.y = -(0.82f * d.s) * u - 0.3f * d.s * fold * (1 - u);
    p.hips.z = -0.5f * d.s * u;
    p.leg[0].x = p.leg[1].x = -50 * fold;
    p.shin[0].x = p.shin[1].x = 90 * fold;
    p.arm[0] = Vec3(-40 * u, 0, -30 * u);
    p.arm[1] = Vec3(-40 * u, 0, 30 * u);
    return p;
  };
  c.push_back(
      sampled(d, "Fall", 1.0f, WrapMode::Once, 16, [down](float t) { return down(smooth(t, 0, 0.8f), 0); }));
  c.push_back(sampled(d, "death", 1.8f, WrapMode::Once, 20, [down](float t) {
    // The knees give way by 0.6 s, the body tips over from 0.6 to 1.6, and from 1.0 the legs
    // straighten again so that it ends lying flat.
    return down(smooth(t, 0.6f, 1.6f), smooth(t, 0, 0.6f) * (1 - smooth(t, 1.0f, 1.6f)));
  }));
  return c;
}

}  // namespace

struct PersonModel::Meshes {
  engine::MeshPtr pelvis, torso, head, upperArm, forearm, thigh, shin;
};

PersonModel::PersonModel(PersonLook look) : look_(std::move(look)) {
  const Dims d(look_.height);
  const float s = d.s;
  const PersonLook& l = look_;
  meshes_ = std::make_unique<Meshes>();
  // One builder makes all the parts in turn, which relies on build() leaving it empty for the
  // next.
  PartMesh m;
  meshes_->pelvis =
      m.box(Vec3(0, -0.03f * s, 0), Vec3(0.34f, 0.18f, 0.2f) * s, l.trousers).build(l.name + "_Pelvis");
  m.box(Vec3(0, 0.25f * s, 0), Vec3(0.4f, 0.48f, 0.22f) * s, l.shirt)
      .box(Vec3(0, 0.5f * s, 0), Vec3(0.12f, 0.06f, 0.12f) * s, l.skin);  // neck
  meshes_->torso = m.build(l.name + "_Torso");
  m.ellipsoid(Vec3(0, 0.12f * s, 0.01f * s), Vec3(0.1f, 0.125f, 0.11f) * s, l.skin, 8, 5)
      .box(Vec3(0, 0.13f * s, 0.105f * s), Vec3(0.03f, 0.04f, 0.03f) * s, l.skin);  // nose
  if (l.hatOn)
    m.tube(Vec3(0, 0.2f * s, 0), Vec3(0, 0.23f * s, 0), 0.19f * s, 0.19f * s, l.hat, 8)
        .tube(Vec3(0, 0.22f * s, 0), Vec3(0, 0.32f * s, 0), 0.11f * s, 0.095f * s, l.hat, 8);
  meshes_->head = m.build(l.name + "_Head");
  // Limb meshes hang down from their origin, which is the joint, so turning the object swings the
  // limb from its upper end.
  meshes_->upperArm =
      m.tube(Vec3(0), Vec3(0, -d.armLen, 0), 0.055f * s, 0.045f * s, l.shirt, 6).build(l.name + "_Arm");
  m.tube(Vec3(0), Vec3(0, -0.26f * s, 0), 0.045f * s, 0.038f * s, l.shirt, 6)
      .ellipsoid(Vec3(0, -0.3f * s, 0), Vec3(0.04f, 0.055f, 0.03f) * s, l.skin, 5, 3);
  meshes_->forearm = m.build(l.name + "_Forearm");
  meshes_->thigh =
      m.tube(Vec3(0), Vec3(0, -d.legLen, 0), 0.08f * s, 0.06f * s, l.trousers, 6).build(l.name + "_Thigh");
  m.tube(Vec3(0), Vec3(0, -d.legLen + 0.05f * s, 0), 0.06f * s, 0.05f * s, l.trousers, 6)
      .box(Vec3(0, -d.legLen + 0.02f * s, 0.04f * s), Vec3(0.1f, 0.07f, 0.26f) * s, l.boots);
  meshes_->shin = m.build(l.name + "_Shin");
  clips_ = personClips(d);
  const Meshes& x = *meshes_;
  triangles_ = x.pelvis->triangleCount() + x.torso->triangleCount() + x.head->triangleCount() +
               2 * (x.upperArm->triangleCount() + x.forearm->triangleCount() + x.thigh->triangleCount() +
                    x.shin->triangleCount());
}

// Defined here, where Meshes is complete, because destroying the pointer to it needs the full
// type.
PersonModel::~PersonModel() = default;

void PersonModel::build(engine::Engine& engine, engine::SceneObject& root, const char* defaultClip) {
  const Dims d(look_.height);
  const float s = d.s;
  auto cloth = std::make_shared<engine::Material>("Person_" + look_.name);
  auto add = [&](engine::SceneObject& parent, const std::string& name, const Vec3& at,
                 const engine::MeshPtr& mesh) -> engine::SceneObject& {
    engine::SceneObject& o = engine.createObject(name, &parent.transform());
    o.transform().setLocalPosition(at);
    if (mesh) o.addComponent<engine::MeshRenderer>(mesh, cloth);
    return o;
  };
  const Meshes& m = *meshes_;
  engine::SceneObject& hips = add(root, "Hips", Vec3(0, d.hipY, 0), m.pelvis);
  engine::SceneObject& spine = add(hips, "Spine", Vec3(0, 0.05f * s, 0), m.torso);
  add(spine, "Head", Vec3(0, d.spineLen, 0), m.head);
  for (int i = 0; i < 2; ++i) {
    const std::string side = i == 0 ? "L" : "R";
    const float x = (i == 0 ? -1.0f : 1.0f);
    engine::SceneObject& arm = add(spine, "Arm" + side, Vec3(x * 0.25f * s, 0.46f * s, 0), m.upperArm);
    engine::SceneObject& forearm = add(arm, "Forearm" + side, Vec3(0, -d.armLen, 0), m.forearm);
    // The hand's shape belongs to the forearm mesh; this object has none and marks the hand's
    // centre, following the forearm.
    add(forearm, "Hand" + side, Vec3(0, -0.3f * s, 0), nullptr);
    engine::SceneObject& leg = add(hips, "Leg" + side, Vec3(x * 0.1f * s, -0.05f * s, 0), m.thigh);
    add(leg, "Shin" + side, Vec3(0, -d.legLen, 0), m.shin);
  }
  auto& player = root.addComponent<engine::ClipPlayer>();
  for (const auto& clip : clips_) player.addClip(clip);
  player.setDefaultClip(defaultClip);
}

}  // namespace content
