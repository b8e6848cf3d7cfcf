#pragma once
// Test geometry: boxes as outward-wound triangles, and the course most navigation tests walk on.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace navtest {

using engine::Vec3;

struct Triangles {
  std::vector<Vec3> vertices;
  std::vector<int> indices;
};

// An axis-aligned box from `lo` to `hi`, two triangles a face, normals out of the box.
inline void addBox(Triangles& t, Vec3 lo, Vec3 hi) {
  const Vec3 c = (lo + hi) * 0.5f;
  const int base = static_cast<int>(t.vertices.size());
  for (int i = 0; i < 8; ++i)
    t.vertices.emplace_back(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
  const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                           {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  for (const auto& f : faces) {
    const int quad[2][3] = {{f[0], f[1], f[2]}, {f[0], f[2], f[3]}};
    for (const auto& tri : quad) {
      const Vec3& a = t.vertices[base + tri[0]];
      const Vec3& b = t.vertices[base + tri[1]];
      const Vec3& d = t.vertices[base + tri[2]];
      const bool outward = glm::dot(glm::cross(b - a, d - a), a - c) > 0;
      t.indices.insert(t.indices.end(), {base + tri[0], base + (outward ? tri[1] : tri[2]),
                                         base + (outward ? tri[2] : tri[1])});
    }
  }
}

// A 40 × 40 m floor with its top at y = 0 and a wall 8 m wide (x), 2 m deep (z) and 3 m tall across
// the middle, between kStart and kGoal.
inline constexpr Vec3 kWallLo{-4, 0, -1};
inline constexpr Vec3 kWallHi{4, 3, 1};
inline constexpr Vec3 kStart{0, 0, -6};
inline constexpr Vec3 kGoal{0, 0, 6};

inline Triangles course() {
  Triangles t;
  addBox(t, Vec3(-20, -1, -20), Vec3(20, 0, 20));
  addBox(t, kWallLo, kWallHi);
  return t;
}

// Whether a ground point lies within `margin` of the wall's footprint.
inline bool nearWall(const Vec3& p, float margin) {
  return p.x > kWallLo.x - margin && p.x < kWallHi.x + margin && p.z > kWallLo.z - margin &&
         p.z < kWallHi.z + margin && p.y < kWallHi.y - 0.5f;
}

}  // namespace navtest
