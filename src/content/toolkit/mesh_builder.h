#pragma once
// Mesh builders: low-poly shapes (boxes, ellipsoids, capsules, cylinders and cones, extrusions and
// lofts) gathered into one mesh with vertex colours, flat or smooth shading per shape, deformation and
// merging under a pose.
//
// Every shape is closed and wound with (b - a) x (c - a) pointing out. Sizes are metres and must be
// finite and positive (a radius of a cone's tip may be 0); segment counts are clamped to at least 3.
// A bad size, a non-finite pose or a degenerate profile is a content error naming the shape.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace content::kit {

using engine::Mat4;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// Flat: one normal per face (the faceted look). Smooth: normals shared across the shape's faces.
// Shapes never share normals with each other, so each shape is its own smoothing group.
enum class Shading { Flat, Smooth };

// The colour and shading a shape is added with.
struct Look {
  Vec4 color{1, 1, 1, 1};
  Shading shading = Shading::Flat;
};

// A pose matrix: scale first, then the rotation (euler degrees, the engine's order), then the move.
Mat4 pose(const Vec3& position, const Vec3& eulerDegrees = Vec3(0), const Vec3& scale = Vec3(1));

// One cross-section of a loft: where it sits along the loft's axis (+z, metres), how far its centre
// is moved across (x, y) and how much the profile is scaled across (x, y; both > 0).
struct Section {
  float z = 0;
  Vec2 offset{0};
  Vec2 scale{1};
};

// A closed polygon in the xy plane, counter-clockwise (a clockwise one is turned round).
using Profile = std::vector<Vec2>;
// A regular polygon of `sides` corners on a circle of `radius` (the first corner on +x).
Profile circleProfile(float radius, int sides);

class MeshBuilder {
 public:
  // Axis-aligned box of `size`, centred on the origin.
  MeshBuilder& box(const Vec3& size, const Look& look = {}, const Mat4& at = Mat4(1));
  // Ellipsoid with radii along x, y, z; `segments` around y and `rings` from pole to pole.
  MeshBuilder& ellipsoid(const Vec3& radii, int segments, int rings, const Look& look = {},
                         const Mat4& at = Mat4(1));
  // Capsule along y, `height` from tip to tip (at least 2 * radius), centred on the origin.
  MeshBuilder& capsule(float radius, float height, int segments, const Look& look = {},
                       const Mat4& at = Mat4(1));
  // Cylinder along y from y = 0 to y = height; a top radius of 0 makes a cone.
  MeshBuilder& cylinder(float bottomRadius, float topRadius, float height, int segments,
                        const Look& look = {}, const Mat4& at = Mat4(1));
  // The profile swept along +z from z = 0 to z = depth, flat caps at both ends.
  MeshBuilder& extrusion(const Profile& profile, float depth, const Look& look = {},
                         const Mat4& at = Mat4(1));
  // The profile placed at each section in turn (at least two, z strictly increasing), skinned with
  // quads and capped flat at both ends.
  MeshBuilder& loft(const Profile& profile, const std::vector<Section>& sections, const Look& look = {},
                    const Mat4& at = Mat4(1));

  // Every shape of `other`, moved by `at` (a mirroring pose keeps the faces outward).
  MeshBuilder& merge(const MeshBuilder& other, const Mat4& at = Mat4(1));
  // A finished mesh's triangles (its colours, or `look.color` where it has none), moved by `at`.
  MeshBuilder& merge(const engine::Mesh& mesh, const Mat4& at = Mat4(1), const Look& look = {});

  // Moves every vertex added so far; normals follow at build. A non-finite result is a content error.
  MeshBuilder& deform(const std::function<Vec3(const Vec3&)>& f);
  // Recolours every vertex added so far from its position and current colour.
  MeshBuilder& paint(const std::function<Vec4(const Vec3& position, const Vec4& color)>& f);

  int triangleCount() const;
  bool empty() const { return shapes_.empty(); }

  // The mesh: positions, normals, colours and planar (x, z) texture coordinates.
  engine::MeshPtr build(std::string name) const;

 private:
  struct Shape {
    std::vector<Vec3> positions;
    std::vector<Vec4> colors;
    std::vector<std::uint32_t> indices;
    Shading shading = Shading::Flat;
  };
  Shape& begin(const Look& look);
  void finish(Shape& shape, const Mat4& at, std::string_view what);

  std::vector<Shape> shapes_;
};

}  // namespace content::kit
