/*
 * Checks and measures triangle meshes and builds the basic shapes. The builders fill the public
 * arrays directly and finish with apply(), which validates them, recomputes the bounds and raises
 * the version; code that edits the arrays by hand must do the same, or the bounds go stale. The
 * shapes share one winding rule, so face direction follows from the order of the indices.
 */
#include "engine/render/mesh.h"

#include <cmath>

#include "engine/core/content_error.h"

namespace engine {

// Transforms all eight corners and boxes the results, because a rotation can make any corner the
// new extreme. The result encloses the turned box and can be larger than the shape inside it.
AxisBox AxisBox::transformed(const Mat4& m) const {
  AxisBox out;
  bool first = true;
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the max side per axis: i = 5 (binary 101) gives max.x, min.y, max.z.
    Vec3 corner((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
    Vec3 p = Vec3(m * Vec4(corner, 1));
    // The first corner seeds the box; growing from the default zero box would wrongly pull the
    // origin in.
    if (first) {
      out.min = out.max = p;
      first = false;
    } else {
      out.encapsulate(p);
    }
  }
  return out;
}

void Mesh::apply() {
  // The messages are made only for a failing check: meshes rebuilt every frame (particles) apply
  // thousands of indices.
  auto checkLength = [&](std::size_t n, const char* what) {
    // An empty array passes, since it means the mesh lacks that attribute.
    if (n != 0 && n != vertices.size())
      contentCheck(false,
                   fmt::format("mesh \"{}\" has {} {} for {} vertices", name_, n, what, vertices.size()));
  };
  checkLength(normals.size(), "normals");
  checkLength(uvs.size(), "texture coordinates");
  checkLength(colors.size(), "colours");
  if (indices.size() % 3 != 0)
    contentCheck(false,
                 fmt::format("mesh \"{}\" has {} indices, not whole triangles", name_, indices.size()));
  for (std::uint32_t i : indices)
    if (i >= vertices.size())
      contentCheck(false,
                   fmt::format("mesh \"{}\" index {} is past its {} vertices", name_, i, vertices.size()));
  // Starting over lets the bounds shrink as well as grow. A mesh without vertices ends with a zero
  // box at the origin.
  bounds_ = AxisBox{};
  if (!vertices.empty()) {
    bounds_.min = bounds_.max = vertices.front();
    for (const Vec3& v : vertices) bounds_.encapsulate(v);
  }
  ++version_;
}

void Mesh::recalculateNormals() {
  normals.assign(vertices.size(), Vec3(0));
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    std::uint32_t a = at(indices, t), b = at(indices, t + 1), c = at(indices, t + 2);
    // Left unnormalised on purpose: the cross product's length is twice the triangle's area, so
    // larger faces weigh more in the sums below.
    Vec3 n = glm::cross(at(vertices, b) - at(vertices, a), at(vertices, c) - at(vertices, a));
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vec3& n : normals) {
    float len = glm::length(n);
    // Vertices used by no triangle, or only by zero-area ones, have no direction to normalise;
    // they get up instead of a division by zero.
    n = len > 1e-12f ? n / len : kUp;
  }
  ++version_;
}

MeshPtr Mesh::box(const Vec3& size) {
  auto mesh = std::make_shared<Mesh>("Box");
  Vec3 h = size * 0.5f;
  // One quad per face: its outward normal and its up axis; the right axis follows from them so that
  // every triangle winds with (b - a) x (c - a) pointing out.
  const Vec3 faces[6][2] = {
      {{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},
      {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},  {{0, -1, 0}, {0, 0, 1}},
  };
  // Faces don't share vertices, because each corner needs a different normal per face: 24 vertices
  // and 36 indices in all.
  for (const auto& f : faces) {
    auto base = static_cast<std::uint32_t>(mesh->vertices.size());
    const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // For the +z face, up (0,1,0) x normal (0,0,1) gives right (1,0,0).
    Vec3 right = glm::cross(f[1], f[0]);
    for (const Vec2& c : corners) {
      // The unit-cube corner is scaled per axis by the half size, so size (2,4,6) puts the first
      // corner of the +z face at (-1,-2,3).
      mesh->vertices.push_back((f[0] + right * c.x + f[1] * c.y) * h);
      mesh->normals.push_back(f[0]);
      mesh->uvs.push_back((c + Vec2(1)) * 0.5f);
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh->indices.push_back(base + i);
  }
  mesh->apply();
  return mesh;
}

MeshPtr Mesh::plane(float width, float depth, int segments) {
  auto mesh = std::make_shared<Mesh>("Plane");
  int n = segments < 1 ? 1 : segments;
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x) {
      float u = static_cast<float>(x) / n, v = static_cast<float>(z) / n;
      mesh->vertices.emplace_back((u - 0.5f) * width, 0, (v - 0.5f) * depth);
      mesh->normals.push_back(kUp);
      mesh->uvs.emplace_back(u, v);
    }
  // Rows hold n + 1 vertices, one more than the cells. With n = 2, the vertex at x = 1, z = 2 is
  // number 7.
  auto idx = [n](int x, int z) { return static_cast<std::uint32_t>(z * (n + 1) + x); };
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      // Counter-clockwise seen from above (+y).
      for (std::uint32_t i :
           {idx(x, z), idx(x, z + 1), idx(x + 1, z + 1), idx(x, z), idx(x + 1, z + 1), idx(x + 1, z)})
        mesh->indices.push_back(i);
    }
  mesh->apply();
  return mesh;
}

MeshPtr Mesh::sphere(float radius, int segments, int rings) {
  auto mesh = std::make_shared<Mesh>("Sphere");
  int seg = segments < 3 ? 3 : segments, rg = rings < 3 ? 3 : rings;
  const float pi = glm::pi<float>();
  for (int r = 0; r <= rg; ++r) {
    float v = static_cast<float>(r) / rg, theta = v * pi;  // 0 at the top pole
    // The last column repeats the first one's positions with u = 1 instead of 0, so the texture
    // doesn't run backwards across the seam.
    for (int s = 0; s <= seg; ++s) {
      float u = static_cast<float>(s) / seg, phi = u * 2 * pi;
      Vec3 n(std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi));
      mesh->vertices.push_back(n * radius);
      mesh->normals.push_back(n);
      mesh->uvs.emplace_back(u, 1 - v);
    }
  }
  auto idx = [seg](int s, int r) { return static_cast<std::uint32_t>(r * (seg + 1) + s); };
  // In the rows touching the poles, one triangle of each pair collapses to practically no area;
  // apply() accepts that, as it checks only indices and lengths.
  for (int r = 0; r < rg; ++r)
    for (int s = 0; s < seg; ++s) {
      for (std::uint32_t i :
           {idx(s, r), idx(s, r + 1), idx(s + 1, r + 1), idx(s, r), idx(s + 1, r + 1), idx(s + 1, r)})
        mesh->indices.push_back(i);
    }
  mesh->apply();
  return mesh;
}

}  // namespace engine
