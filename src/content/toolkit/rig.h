#pragma once
// Rigs: a skeleton of named bones (pure data, kept to author clips against its rest pose) and the
// scene objects made from it. A bone is a child object of its parent bone; a part (a mesh with its
// material) is skinned to a bone by being parented to the bone's object, so it moves with it.
//
// Bone names are unique in a skeleton; a bone's clip path is the chain of names from the rig's root
// ("Hips/Spine/Neck"). An unknown or repeated name is a content error naming it (and the nearest
// known bone).
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace content::kit {

class Skeleton {
 public:
  struct Bone {
    std::string name;
    int parent = -1;  // index into bones(), -1 for a child of the rig's root
    std::string path;
    engine::Vec3 restPosition{0};  // local to the parent, metres
    engine::Quat restRotation{1, 0, 0, 0};
  };

  // Adds a bone under `parent` ("" for the rig's root) at its rest pose (euler degrees).
  Skeleton& add(std::string name, std::string_view parent, const engine::Vec3& position,
                const engine::Vec3& eulerDegrees = engine::Vec3(0));

  const std::vector<Bone>& bones() const { return bones_; }
  bool has(std::string_view name) const;
  // The bone named `name`; a content error for a name the skeleton does not have.
  const Bone& bone(std::string_view name) const;

 private:
  int indexOf(std::string_view name) const;

  std::vector<Bone> bones_;
};

// The objects of one skeleton under a root object.
class Rig {
 public:
  // Makes one child object per bone (in the skeleton's order) under `root`, at the rest pose.
  Rig(engine::SceneObject& root, const Skeleton& skeleton);

  engine::SceneObject& root() const { return *root_; }
  engine::SceneObject& bone(std::string_view name) const;

  // A child object of bone `bone` holding a mesh renderer (the part), at `position` / `eulerDegrees`
  // / `scale` in the bone's space.
  engine::SceneObject& attach(std::string_view bone, std::string name, engine::MeshPtr mesh,
                              engine::MaterialPtr material, const engine::Vec3& position = engine::Vec3(0),
                              const engine::Vec3& eulerDegrees = engine::Vec3(0),
                              const engine::Vec3& scale = engine::Vec3(1));

 private:
  engine::SceneObject* root_;
  std::vector<Skeleton::Bone> bones_;  // for naming the nearest bone in errors
  std::unordered_map<std::string, engine::SceneObject*> objects_;
};

}  // namespace content::kit
