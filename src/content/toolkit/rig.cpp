/*
 * Turns a flat list of bone descriptions into a tree of scene objects and hangs renderable parts
 * on it. A skeleton is filled first, parents before children, and a rig then walks that list once
 * and keeps its own copy of the bones. Later additions to the skeleton therefore do not reach a
 * rig already built. Lookups on both sides end in the same error helper, which needs the full bone
 * list to suggest a close name.
 */
#include "content/toolkit/rig.h"

#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/render/mesh_renderer.h"

namespace content::kit {
namespace {

[[noreturn]] void unknownBone(std::string_view name, const std::vector<Skeleton::Bone>& bones) {
  std::vector<std::string> names;
  for (const auto& b : bones) names.push_back(b.name);
  std::string nearest = engine::nearestName(name, names);
  engine::contentFail(nearest.empty() ? fmt::format("rig: no bone \"{}\"", name)
                                      : fmt::format("rig: no bone \"{}\" (nearest: \"{}\")", name, nearest));
}

}  // namespace

// A linear search, with -1 for no match. That is also the value a bone stores for "child of the
// root", so callers must tell the two cases apart.
int Skeleton::indexOf(std::string_view name) const {
  for (std::size_t i = 0; i < bones_.size(); ++i)
    if (bones_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool Skeleton::has(std::string_view name) const { return indexOf(name) >= 0; }

// The reference points into bones_, so it must not be held across a later add, which can move the
// storage.
const Skeleton::Bone& Skeleton::bone(std::string_view name) const {
  int i = indexOf(name);
  if (i < 0) unknownBone(name, bones_);
  return bones_[static_cast<std::size_t>(i)];
}

Skeleton& Skeleton::add(std::string name, std::string_view parent, const engine::Vec3& position,
                        const engine::Vec3& eulerDegrees) {
  // The slash is the separator in clip paths, so a name holding one would make a path ambiguous.
  engine::contentCheck(!name.empty() && name.find('/') == std::string::npos,
                       fmt::format("rig: \"{}\" is not a bone name (empty or holding '/')", name));
  engine::contentCheck(!has(name), fmt::format("rig: bone \"{}\" is added twice", name));
  for (int i = 0; i < 3; ++i)
    engine::contentCheck(std::isfinite(position[i]) && std::isfinite(eulerDegrees[i]),
                         fmt::format("rig: bone \"{}\" has a non-finite rest pose", name));
  Bone b;
  b.parent = parent.empty() ? -1 : indexOf(parent);
  // Without this test a misspelt parent would keep the -1 from indexOf and quietly become a child
  // of the root.
  if (!parent.empty() && b.parent < 0) unknownBone(parent, bones_);
  // Built from the parent's finished path, so "Spine" under "Hips" gives "Hips/Spine". This must
  // come before the name is moved from on the next line.
  b.path = b.parent < 0 ? name : bones_[static_cast<std::size_t>(b.parent)].path + "/" + name;
  b.name = std::move(name);
  b.restPosition = position;
  b.restRotation = engine::quatFromEuler(eulerDegrees);
  bones_.push_back(std::move(b));
  return *this;
}

Rig::Rig(engine::SceneObject& root, const Skeleton& skeleton) : root_(&root), bones_(skeleton.bones()) {
  // A parent's object exists by the time its child is reached, because add accepts a parent only
  // if it is already in the list.
  for (const auto& b : skeleton.bones()) {
    engine::Transform* parent =
        b.parent < 0 ? &root.transform() : &objects_.at(skeleton.bones()[b.parent].name)->transform();
    engine::SceneObject& o = root.engine().createObject(b.name, parent);
    o.transform().setLocalPosition(b.restPosition);
    o.transform().setLocalRotation(b.restRotation);
    objects_[b.name] = &o;
  }
}

engine::SceneObject& Rig::bone(std::string_view name) const {
  auto it = objects_.find(std::string(name));
  if (it == objects_.end()) unknownBone(name, bones_);
  return *it->second;
}

engine::SceneObject& Rig::attach(std::string_view boneName, std::string name, engine::MeshPtr mesh,
                                 engine::MaterialPtr material, const engine::Vec3& position,
                                 const engine::Vec3& eulerDegrees, const engine::Vec3& scale) {
  // Looked up before anything is created, so an unknown bone leaves no stray part in the scene.
  // The new part is not entered in objects_, so bone() does not find it by name.
  engine::SceneObject& b = bone(boneName);
  engine::SceneObject& part = root_->engine().createObject(std::move(name), &b.transform());
  part.transform().setLocalPosition(position);
  part.transform().setLocalEuler(eulerDegrees);
  part.transform().setLocalScale(scale);
  part.addComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
  return part;
}

}  // namespace content::kit
