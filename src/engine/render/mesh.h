#pragma once
// Meshes: triangle lists with per-vertex normals, texture coordinates and colours, kept in memory
// (the window renderer uploads them), plus builders for boxes, planes and spheres.
// Units are metres in the mesh's own space; indices are triangles, three per face, wound so that
// (b - a) x (c - a) points out of the front face.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// An axis-aligned box given by its corners (min <= max on every axis once set).
struct AxisBox {
  Vec3 min{0};
  Vec3 max{0};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
  Vec3 extents() const { return (max - min) * 0.5f; }
  bool contains(const Vec3& p) const {
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
  }
  void encapsulate(const Vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  // The box around this box after `m` (a pose) is applied.
  AxisBox transformed(const Mat4& m) const;
};

class Mesh : public std::enable_shared_from_this<Mesh> {
 public:
  explicit Mesh(std::string name = "Mesh") : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;  // empty or one per vertex
  std::vector<Vec2> uvs;      // empty or one per vertex
  std::vector<Vec4> colors;   // empty or one per vertex
  std::vector<std::uint32_t> indices;

  int vertexCount() const { return static_cast<int>(vertices.size()); }
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }

  // Call after changing the arrays: checks them (a content error for an index past the vertices,
  // an index count that is not a multiple of three, or a per-vertex array of the wrong length),
  // then recomputes the bounds and bumps the version.
  void apply();
  // Smooth normals from the triangles (area-weighted).
  void recalculateNormals();
  const AxisBox& bounds() const { return bounds_; }
  unsigned version() const { return version_; }

  // Builders. Sizes in metres; the shapes are centred on the origin (the plane lies in y = 0 and
  // faces +y). Segment counts are clamped to at least 1 (plane) or 3 (sphere).
  static std::shared_ptr<Mesh> box(const Vec3& size = Vec3(1));
  static std::shared_ptr<Mesh> plane(float width = 10, float depth = 10, int segments = 1);
  static std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 16, int rings = 12);

  std::weak_ptr<Mesh> weakSelf() { return weak_from_this(); }

 private:
  std::string name_;
  AxisBox bounds_;
  unsigned version_ = 0;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
