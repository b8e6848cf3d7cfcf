/*
 * Makes a square grid of heights and derives from it the ground's mesh, its collider and answers
 * about height and slope. Generation samples noise at each grid point, levels the requested flat
 * areas and passes the result through the checking constructor. The mesh and the height query
 * split each cell along the same diagonal, so an object placed at a queried height rests on the
 * drawn surface. Change the split in one and the other must follow. The grid is centred on x = z =
 * 0, an offset repeated wherever a grid index becomes a position.
 */
#include "content/toolkit/terrain.h"

#include <algorithm>
#include <cmath>

#include "content/toolkit/noise.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "engine/render/mesh_renderer.h"

namespace content::kit {

using engine::Vec3;
using engine::Vec4;

Heightmap::Heightmap(int samples, float size, std::vector<float> heights)
    : samples_(samples), size_(size), heights_(std::move(heights)) {
  // At least two samples are needed because the cell size divides by samples - 1.
  engine::contentCheck(samples >= 2 && samples <= 1025,
                       fmt::format("terrain: {} samples per side is outside 2..1025", samples));
  engine::contentCheck(std::isfinite(size) && size > 0, fmt::format("terrain: size {} is not above 0", size));
  // Tests the member, since the parameter has already been moved from in the initialiser list.
  engine::contentCheck(
      heights_.size() == static_cast<std::size_t>(samples) * static_cast<std::size_t>(samples),
      fmt::format("terrain: {} heights for {} x {} samples", heights_.size(), samples, samples));
  for (float h : heights_) engine::contentCheck(std::isfinite(h), "terrain: a height is not finite");
}

Heightmap Heightmap::generate(const TerrainDesc& d) {
  engine::contentCheck(std::isfinite(d.hillHeight) && d.hillHeight >= 0,
                       fmt::format("terrain: hill height {} is not finite and at least 0", d.hillHeight));
  engine::contentCheck(std::isfinite(d.hillSpacing) && d.hillSpacing > 0,
                       fmt::format("terrain: hill spacing {} is not above 0", d.hillSpacing));
  // Repeated ahead of the constructor's own checks, because the cell size and the array allocation
  // below depend on these values.
  engine::contentCheck(d.samples >= 2 && d.samples <= 1025,
                       fmt::format("terrain: {} samples per side is outside 2..1025", d.samples));
  engine::contentCheck(std::isfinite(d.size) && d.size > 0,
                       fmt::format("terrain: size {} is not above 0", d.size));
  const int n = d.samples;
  // The samples sit on both edges, so there is one cell fewer than samples: 600 m with 101 samples
  // gives cells of 6 m.
  const float cell = d.size / static_cast<float>(n - 1), half = d.size * 0.5f;
  auto hills = [&](float x, float z) {
    return d.hillHeight * fractalNoise(x / d.hillSpacing, z / d.hillSpacing, d.octaves, d.seed);
  };
  std::vector<float> flatHeights;
  for (const auto& f : d.flats) {
    // The default height comes from the bare hills at the centre, ignoring other flats that may
    // cover that point.
    const float fh = f.height ? *f.height : hills(f.center.x, f.center.y);
    engine::contentCheck(std::isfinite(fh) && std::isfinite(f.radius) && std::isfinite(f.center.x) &&
                             std::isfinite(f.center.y),
                         "terrain: a flat area is not finite");
    flatHeights.push_back(fh);
  }
  std::vector<float> h(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      const float x = static_cast<float>(c) * cell - half, z = static_cast<float>(r) * cell - half;
      float y = hills(x, z);
      // Each flat blends over the result of those before it, so where two overlap the later one in
      // the list wins.
      for (std::size_t i = 0; i < d.flats.size(); ++i) {
        // Blend to the flat height inside the radius, easing over as much again outside it.
        const auto& f = d.flats[i];
        // Skips an area without extent, which would also divide by zero below.
        if (f.radius <= 0) continue;
        const float dist = glm::distance(engine::Vec2(x, z), f.center);
        // With radius 20, t is 0 up to 20 m from the centre, 0.5 at 30 m and 1 from 40 m on, where
        // the hills are untouched.
        float t = std::clamp((dist - f.radius) / f.radius, 0.0f, 1.0f);
        // Smoothstep: the slope of the blend is zero at both ends, so no crease shows at the rim.
        // A t of 0.25 becomes about 0.16.
        t = t * t * (3 - 2 * t);
        y = flatHeights[i] + (y - flatHeights[i]) * t;
      }
      h[static_cast<std::size_t>(r * n + c)] = y;
    }
  return Heightmap(n, d.size, std::move(h));
}

float Heightmap::sample(int row, int col) const {
  // Indices beyond the grid repeat the edge sample rather than read out of bounds.
  row = std::clamp(row, 0, samples_ - 1);
  col = std::clamp(col, 0, samples_ - 1);
  return heights_[static_cast<std::size_t>(row * samples_ + col)];
}

float Heightmap::heightAt(float x, float z) const {
  engine::contentCheck(std::isfinite(x) && std::isfinite(z),
                       fmt::format("terrain: no height at a non-finite place ({}, {})", x, z));
  const float cell = cellSize(), half = size_ * 0.5f;
  // Clamped while still a float, so a far-off position cannot overflow the conversion to int
  // below.
  const float gx = std::clamp((x + half) / cell, 0.0f, static_cast<float>(samples_ - 1));
  const float gz = std::clamp((z + half) / cell, 0.0f, static_cast<float>(samples_ - 1));
  // Stops one short of the last sample so that c + 1 and r + 1 exist. On the far edge the fraction
  // u or v is then 1 instead.
  const int c = std::min(static_cast<int>(gx), samples_ - 2),
            r = std::min(static_cast<int>(gz), samples_ - 2);
  const float u = gx - static_cast<float>(c), v = gz - static_cast<float>(r);
  const float h00 = sample(r, c), h01 = sample(r, c + 1), h10 = sample(r + 1, c), h11 = sample(r + 1, c + 1);
  // The mesh splits each cell along its (r, c) - (r + 1, c + 1) diagonal.
  if (u >= v) return h00 + (h01 - h00) * u + (h11 - h01) * v;
  // The half with v > u, holding corner h10. With h00 = 0, h10 = 4, h11 = 6, u = 0.25 and v = 0.5
  // this gives 2.5. On the diagonal both formulas reduce to h00 + (h11 - h00) * u, so the halves
  // meet without a step.
  return h00 + (h10 - h00) * v + (h11 - h10) * u;
}

Vec3 Heightmap::normalAt(float x, float z) const {
  const float e = cellSize() * 0.5f;
  // Height differences across one cell width, centred on the point. Level ground gives (0, 2e, 0),
  // straight up, and ground climbing towards +x tilts the normal to -x. The result is smoother
  // than the mesh's own face normals, which jump at triangle edges.
  Vec3 n(heightAt(x - e, z) - heightAt(x + e, z), 2 * e, heightAt(x, z - e) - heightAt(x, z + e));
  return glm::normalize(n);
}

// Heights and layout come from the map, while desc supplies just the three colours.
engine::MeshPtr terrainMesh(const Heightmap& map, const TerrainDesc& desc) {
  auto mesh = std::make_shared<engine::Mesh>("Terrain");
  const int n = map.samples();
  const float cell = map.cellSize(), half = map.size() * 0.5f;
  float lo = map.heights().front(), hi = lo;
  for (float h : map.heights()) lo = std::min(lo, h), hi = std::max(hi, h);
  // On level ground the range would be 0 and the shading below would divide by it; using 1 gives
  // such ground the low colour.
  const float span = hi - lo > 1e-3f ? hi - lo : 1;
  auto point = [&](int r, int c) {
    return Vec3(static_cast<float>(c) * cell - half, map.sample(r, c), static_cast<float>(r) * cell - half);
  };
  auto face = [&](const Vec3& a, const Vec3& b, const Vec3& c) {
    // The direction follows from the corner order, so a face passed clockwise would point down and
    // be coloured as steep.
    const Vec3 normal = glm::normalize(glm::cross(b - a, c - a));
    const float height = ((a.y + b.y + c.y) / 3 - lo) / span;
    // Steep faces read as bare earth; the rest shades from valley to hill top.
    const float steep = std::clamp((0.92f - normal.y) / 0.2f, 0.0f, 1.0f);
    // Slope is mixed in last and overrides height: no slope colour while normal.y is 0.92 or more,
    // nothing but slope colour at 0.72 or less.
    const Vec4 color = glm::mix(glm::mix(desc.lowColor, desc.highColor, height), desc.slopeColor, steep);
    // Corners are not shared between triangles, because each needs its own face's normal and
    // colour for the flat look. That makes 6 vertices per cell, or 60000 for 101 samples per side.
    for (const Vec3* p : {&a, &b, &c}) {
      mesh->indices.push_back(static_cast<std::uint32_t>(mesh->vertices.size()));
      mesh->vertices.push_back(*p);
      mesh->normals.push_back(normal);
      mesh->colors.push_back(color);
      // Taken from the position, so the texture runs on unbroken across triangles and repeats
      // every 8 m.
      mesh->uvs.emplace_back(p->x / 8, p->z / 8);
    }
  };
  for (int r = 0; r + 1 < n; ++r)
    for (int c = 0; c + 1 < n; ++c) {
      // Counter-clockwise from above, split along the (r, c) - (r + 1, c + 1) diagonal.
      face(point(r, c), point(r + 1, c + 1), point(r, c + 1));
      face(point(r, c), point(r + 1, c), point(r + 1, c + 1));
    }
  mesh->apply();
  return mesh;
}

// The mesh should be built from the same map, as nothing here compares the two.
engine::SceneObject& addTerrain(engine::Engine& engine, engine::Transform* parent, const std::string& name,
                                const Heightmap& map, engine::MeshPtr mesh, engine::MaterialPtr material) {
  engine::SceneObject& ground = engine.createObject(name, parent);
  ground.addComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
  // The collider's sample (0, 0) sits at its object's origin: a child carries it at the corner.
  engine::SceneObject& body = engine.createObject(name + " Collider", &ground.transform());
  const float half = map.size() * 0.5f;
  // For a size of 600 the corner is at (-300, 0, -300), which brings the middle sample of the grid
  // to the ground object's origin, as in the mesh.
  body.transform().setLocalPosition({-half, 0, -half});
  auto& collider = body.addComponent<engine::TerrainCollider>();
  collider.setHeights(map.samples(), map.samples(), map.cellSize(), map.heights());
  collider.setWalkable(true);
  return ground;
}

}  // namespace content::kit
