#pragma once
// Flat-shaded, vertex-coloured low-poly parts for the procedural models (animals, rifles, people,
// the jeep): ellipsoids, boxes and tapered tubes between two points, gathered into one mesh per rig
// part through the content toolkit's mesh builder. Units are metres in the part's own space;
// rotations turn a shape about its own centre (a tube about its first end).
#include <cstdint>
#include <string>

#include "content/toolkit/mesh_builder.h"
#include "engine/render/mesh.h"

namespace content {

class PartMesh {
 public:
  // An ellipsoid of `radii` around `center` (segments around, rings pole to pole; at least 3 and 2).
  // With spotColor's alpha above 0, about `spotShare` of the faces take spotColor (repeatably).
  PartMesh& ellipsoid(const engine::Vec3& center, const engine::Vec3& radii, const engine::Vec4& color,
                      int segments = 8, int rings = 5,
                      const engine::Quat& rotation = engine::Quat(1, 0, 0, 0),
                      const engine::Vec4& spotColor = engine::Vec4(0), float spotShare = 0);
  PartMesh& box(const engine::Vec3& center, const engine::Vec3& size, const engine::Vec4& color,
                const engine::Quat& rotation = engine::Quat(1, 0, 0, 0));
  // A tube from `a` (radius ra) to `b` (radius rb) with `sides` faces around and closed ends.
  PartMesh& tube(const engine::Vec3& a, const engine::Vec3& b, float ra, float rb, const engine::Vec4& color,
                 int sides = 6);

  int triangleCount() const { return mesh_.triangleCount(); }
  // The finished mesh; the builder is left empty.
  engine::MeshPtr build(std::string name);

 private:
  kit::MeshBuilder mesh_;
};

// A repeatable value in [0, 1) for an integer key (spots, colour jitter).
float hash01(std::uint32_t key);

}  // namespace content
