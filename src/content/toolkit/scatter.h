#pragma once
// Seeded scatter: many copies of one mesh across an area, placed on the ground, turned and sized at
// random (the same seed gives the same placements), either as one mesh renderer per copy sharing a
// single mesh and material, or baked together into a few chunk meshes (for thousands of small
// things such as grass, where one renderer each would cost a draw call each).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace content::kit {

struct Placement {
  engine::Vec3 position{0};
  float yaw = 0;  // degrees about +y
  float scale = 1;
};

struct ScatterDesc {
  std::uint32_t seed = 1;
  int count = 100;         // copies wanted, 0..100000
  engine::Vec2 min{-100};  // the area, x and z, metres
  engine::Vec2 max{100};
  float minSpacing = 0;              // metres kept between copies (a copy that cannot keep it is dropped)
  float minScale = 1, maxScale = 1;  // > 0
  // Ground height at (x, z); flat at 0 when empty.
  std::function<float(float x, float z)> ground;
  // Whether a spot may hold a copy (away from a path, below the tree line); all when empty.
  std::function<bool(const engine::Vec3&)> accept;
};

// The placements (at most `count`; fewer where spacing or `accept` turn spots down). Bad areas,
// counts or scales are a content error.
std::vector<Placement> scatter(const ScatterDesc& desc);

// A child of `parent` named `name` holding one child per placement, each with a mesh renderer
// sharing `mesh` and `material`.
engine::SceneObject& addInstances(engine::Engine& engine, engine::Transform* parent, const std::string& name,
                                  const std::vector<Placement>& placements, engine::MeshPtr mesh,
                                  engine::MaterialPtr material);

// A child of `parent` named `name` holding one renderer per square chunk of `chunkSize` metres, whose
// mesh is every placement in that chunk baked together (positions relative to the chunk object).
engine::SceneObject& addBatched(engine::Engine& engine, engine::Transform* parent, const std::string& name,
                                const std::vector<Placement>& placements, const engine::Mesh& mesh,
                                engine::MaterialPtr material, float chunkSize);

}  // namespace content::kit
