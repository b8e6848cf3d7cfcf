#pragma once
// The meshes of one species' rig parts, built once and shared by every instance.
#include "content/animals/quadruped.h"
#include "engine/render/mesh.h"

namespace content {

struct QuadrupedMeshes {
  engine::MeshPtr body, neck, head, tail, upperLeg, lowerLeg, heart, lung, brain;
  int triangles() const;  // one instance: four legs of two segments, two lungs
  static QuadrupedMeshes build(const QuadrupedShape& shape);
};

// Organ sizes and places (Body space, Head space for the brain), inside the body colliders.
struct OrganLayout {
  engine::Vec3 heart;
  float heartRadius;
  engine::Vec3 lung[2];
  float lungRadius, lungLength;
  engine::Vec3 brain;
  float brainRadius;
  static OrganLayout of(const QuadrupedShape& shape);
};

}  // namespace content
