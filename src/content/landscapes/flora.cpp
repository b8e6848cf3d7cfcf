/*
 * Builds small plant and stone meshes out of cylinders and ellipsoids, in the colours the caller
 * passes in. The rounded shapes go through the same steps: lay down the solids, push their
 * vertices about with seeded noise, then blend white into whatever is high enough. Snow comes last
 * so that it is judged by the heights the noise has left. A tree's crown has a builder of its own,
 * merged in at the end, so that neither step touches the trunk.
 */
#include "content/landscapes/flora.h"

#include <cmath>

#include "content/toolkit/mesh_builder.h"
#include "content/toolkit/noise.h"

namespace content {
namespace {

using engine::Vec3;
using engine::Vec4;
using kit::Look;
using kit::pose;

// Whitens faces that look up, as snow lying on them would.
void snowOn(kit::MeshBuilder& b, float amount, float above) {
  if (amount <= 0) return;
  // Height in the mesh's own space decides here; an `amount` of 0.75 moves the colour three
  // quarters of the way to white.
  b.paint([amount, above](const Vec3& p, const Vec4& c) {
    return p.y > above ? glm::mix(c, Vec4(0.93f, 0.95f, 1, 1), amount) : c;
  });
}

// Pushes every vertex in or out along its direction from `center` by seeded noise.
void lumpy(kit::MeshBuilder& b, const Vec3& center, float amount, std::uint32_t seed) {
  b.deform([=](const Vec3& p) {
    const Vec3 d = p - center;
    const float n = kit::valueNoise(d.x * 2.1f + d.y, d.z * 2.1f - d.y, seed) - 0.5f;
    // The push grows with the distance from `center`, so a vertex at the centre stays put.
    return p + d * (n * amount);
  });
}

}  // namespace

engine::MeshPtr conifer(const FloraColors& c) {
  kit::MeshBuilder b;
  b.cylinder(0.25f, 0.15f, 2.0f, 6, {c.bark});
  // Three tiers, each narrower and higher, overlapping so the outline is a stepped spire.
  const float tiers[3][3] = {{2.4f, 1.0f, 3.6f}, {1.8f, 3.0f, 3.2f}, {1.1f, 5.0f, 3.8f}};
  kit::MeshBuilder crown;
  // Each row is base radius, base height and cone height: the cones span 1.0 to 4.6, 3.0 to 6.2
  // and 5.0 to 8.8.
  for (const auto& t : tiers) crown.cylinder(t[0], 0, t[2], 7, {c.needles}, pose({0, t[1], 0}));
  // The lowest cone starts at 1.0, so a limit of 0 lets snow reach the whole crown.
  snowOn(crown, c.snow, 0);
  b.merge(crown);
  return b.build("Conifer");
}

engine::MeshPtr broadleaf(const FloraColors& c, std::uint32_t seed) {
  kit::MeshBuilder b;
  b.cylinder(0.3f, 0.2f, 3.5f, 6, {c.bark});
  kit::MeshBuilder crown;
  crown.ellipsoid({2.6f, 2.2f, 2.6f}, 8, 6, {c.leaves}, pose({0, 5.2f, 0}));
  crown.ellipsoid({1.6f, 1.4f, 1.6f}, 7, 5, {c.leaves * Vec4(0.9f, 0.9f, 0.9f, 1)}, pose({1.4f, 4.4f, 0.6f}));
  lumpy(crown, {0, 5, 0}, 0.35f, seed);
  snowOn(crown, c.snow, 5.5f);
  b.merge(crown);
  return b.build("Broadleaf");
}

engine::MeshPtr bush(const FloraColors& c, std::uint32_t seed) {
  kit::MeshBuilder b;
  b.ellipsoid({0.9f, 0.6f, 0.8f}, 7, 5, {c.leaves}, pose({0, 0.5f, 0}));
  b.ellipsoid({0.6f, 0.5f, 0.6f}, 6, 4, {c.leaves * Vec4(0.85f, 0.9f, 0.85f, 1)}, pose({0.6f, 0.45f, 0.3f}));
  lumpy(b, {0, 0.5f, 0}, 0.4f, seed);
  snowOn(b, c.snow, 0.7f);
  return b.build("Bush");
}

engine::MeshPtr rock(const FloraColors& c, std::uint32_t seed) {
  kit::MeshBuilder b;
  b.ellipsoid({0.8f, 0.5f, 0.65f}, 7, 5, {c.rock}, pose({0, 0.2f, 0}));
  lumpy(b, {0, 0.2f, 0}, 0.6f, seed);
  snowOn(b, c.snow, 0.5f);
  return b.build("Rock");
}

engine::MeshPtr grassTuft(const FloraColors& c) {
  kit::MeshBuilder b;
  // Three leaning blades, each a thin three-sided cone.
  for (int i = 0; i < 3; ++i)
    b.cylinder(0.05f, 0, 0.5f, 3, {c.grass * Vec4(1, 1 - 0.08f * i, 1, 1)},
               pose({0, 0, 0}, {15, 120.0f * i, 0}));
  return b.build("GrassTuft");
}

}  // namespace content
