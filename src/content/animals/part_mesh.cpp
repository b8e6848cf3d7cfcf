// The part builder is a thin layer over the content toolkit's mesh builder: it adds the two
// things the models ask for often, a tube between two points and a spotted coat.
#include "content/animals/part_mesh.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

engine::Mat4 placed(const engine::Vec3& at, const engine::Quat& rotation) {
  return glm::translate(engine::Mat4(1), at) * glm::mat4_cast(rotation);
}

}  // namespace

float hash01(std::uint32_t key) {
  std::uint32_t h = key * 2654435761u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return static_cast<float>(h & 0xFFFFFF) / 16777216.0f;
}

PartMesh& PartMesh::ellipsoid(const engine::Vec3& center, const engine::Vec3& radii,
                              const engine::Vec4& color, int segments, int rings,
                              const engine::Quat& rotation, const engine::Vec4& spotColor, float spotShare) {
  const kit::Look look{color, kit::Shading::Flat};
  if (spotColor.w <= 0) {
    mesh_.ellipsoid(radii, segments, rings, look, placed(center, rotation));
    return *this;
  }
  // Spots by patches of the surface (cells a quarter of the smallest radius across), so a spot
  // covers several faces.
  kit::MeshBuilder coat;
  coat.ellipsoid(radii, segments, rings, look);
  const float cell = std::max(0.25f * std::min({radii.x, radii.y, radii.z}), 0.01f);
  coat.paint([&](const engine::Vec3& p, const engine::Vec4& c) {
    const engine::Vec3 q = glm::floor(p / cell);
    // Unsigned arithmetic: the products wrap by definition.
    const auto cellIndex = [](float v) { return static_cast<std::uint32_t>(static_cast<std::int32_t>(v)); };
    const std::uint32_t key =
        cellIndex(q.x) * 73856093u ^ cellIndex(q.y) * 19349663u ^ cellIndex(q.z) * 83492791u;
    return hash01(key) < spotShare ? spotColor : c;
  });
  mesh_.merge(coat, placed(center, rotation));
  return *this;
}

PartMesh& PartMesh::box(const engine::Vec3& center, const engine::Vec3& size, const engine::Vec4& color,
                        const engine::Quat& rotation) {
  mesh_.box(size, {color, kit::Shading::Flat}, placed(center, rotation));
  return *this;
}

PartMesh& PartMesh::tube(const engine::Vec3& a, const engine::Vec3& b, float ra, float rb,
                         const engine::Vec4& color, int sides) {
  const engine::Vec3 axis = b - a;
  const float length = glm::length(axis);
  if (length < 1e-5f) return *this;
  // The toolkit's cylinder stands along +y from its origin; turn +y onto the tube's axis.
  const engine::Vec3 dir = axis / length;
  const float dotUp = glm::clamp(dir.y, -1.0f, 1.0f);
  const engine::Vec3 pivot = std::abs(dotUp) > 0.9999f
                                 ? engine::Vec3(1, 0, 0)
                                 : glm::normalize(glm::cross(engine::Vec3(0, 1, 0), dir));
  const engine::Quat turn = glm::angleAxis(std::acos(dotUp), pivot);
  mesh_.cylinder(std::max(ra, 1e-3f), std::max(rb, 0.0f), length, sides, {color, kit::Shading::Flat},
                 placed(a, turn));
  return *this;
}

engine::MeshPtr PartMesh::build(std::string name) {
  engine::MeshPtr mesh = mesh_.build(std::move(name));
  mesh_ = kit::MeshBuilder();
  return mesh;
}

}  // namespace content
