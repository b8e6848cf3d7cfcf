#pragma once
// Heightfield terrain: a square grid of heights made from seeded noise (rolling hills, an optional
// basin for water), its flat-shaded mesh coloured by height and slope, and a scene object that
// carries the mesh and a walkable terrain collider (so the navigation mesh is built over it).
//
// The terrain is centred on its object: local x and z run from -size/2 to size/2. Units are metres.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace content::kit {

struct TerrainDesc {
  float size = 600;   // side of the square, > 0
  int samples = 101;  // heights per side, 2..1025
  std::uint32_t seed = 1;
  float hillHeight = 30;    // highest hill above the lowest ground, >= 0
  float hillSpacing = 180;  // typical distance between hill tops, > 0
  int octaves = 4;
  // A flat area kept around a point (the hunter's stand, a clearing, a lake's basin): centre,
  // radius, and height (the hills' own height at the centre when not given).
  struct Flat {
    engine::Vec2 center{0};
    float radius = 0;
    std::optional<float> height;
  };
  std::vector<Flat> flats;
  engine::Vec4 lowColor{0.3f, 0.5f, 0.2f, 1};       // valley floor
  engine::Vec4 highColor{0.45f, 0.55f, 0.25f, 1};   // hill tops
  engine::Vec4 slopeColor{0.45f, 0.38f, 0.28f, 1};  // steep faces
};

class Heightmap {
 public:
  // Noise hills from a description; bad sizes are a content error.
  static Heightmap generate(const TerrainDesc& desc);
  // A grid given sample by sample (row-major, rows along z); a wrong count is a content error.
  Heightmap(int samples, float size, std::vector<float> heights);

  int samples() const { return samples_; }
  float size() const { return size_; }
  float cellSize() const { return size_ / static_cast<float>(samples_ - 1); }
  const std::vector<float>& heights() const { return heights_; }
  float sample(int row, int col) const;
  // Height at local (x, z), matching the mesh's triangles; outside the square the edge holds.
  float heightAt(float x, float z) const;
  // Upward unit normal of the ground at local (x, z).
  engine::Vec3 normalAt(float x, float z) const;

 private:
  int samples_;
  float size_;
  std::vector<float> heights_;
};

// The flat-shaded ground mesh, coloured from `desc`'s colours by height and slope.
engine::MeshPtr terrainMesh(const Heightmap& map, const TerrainDesc& desc);

// A child of `parent` (a root object when null) named `name` with the mesh and a walkable
// terrain collider that match.
engine::SceneObject& addTerrain(engine::Engine& engine, engine::Transform* parent, const std::string& name,
                                const Heightmap& map, engine::MeshPtr mesh, engine::MaterialPtr material);

}  // namespace content::kit
