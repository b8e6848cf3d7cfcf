/*
 * Turns one species' measurements into the meshes of its rig parts and into the sizes and places
 * of its organs. `QuadrupedMeshes::build` calls one builder per part, and each fills a fresh
 * `PartMesh` with ellipsoids, tubes and boxes. Every part is modelled around its own origin with
 * +z forward: the neck runs along +z, the tail along -z and the legs down -y, so pitch and droop
 * come from the rig's rotations and are not in the vertices. `OrganLayout::of` works from the same
 * shape; the organ meshes take only its radii, and its positions have to be applied separately.
 */
#include "content/animals/quadruped_mesh.h"

#include <algorithm>

#include "content/animals/part_mesh.h"

namespace content {
namespace {

using engine::Vec3;
using engine::Vec4;

// Scales the colour only; alpha passes through, so a darker shade keeps its opacity.
Vec4 shade(const Vec4& c, float f) { return {c.x * f, c.y * f, c.z * f, c.w}; }

engine::MeshPtr bodyMesh(const QuadrupedShape& s) {
  PartMesh m;
  const Vec4 spot = s.spotted ? shade(s.dark, 1.0f) : Vec4(0);
  // The body sizes are full extents, halved here into radii; the ellipsoids below state their
  // radii directly as fractions of those extents. The belly reaches down to -0.12 - 0.4 = -0.52 of
  // the height, just past the barrel's -0.5.
  m.ellipsoid(Vec3(0), Vec3(s.bodyWidth, s.bodyHeight, s.bodyLength) * 0.5f, s.coat, 10, 6,
              engine::Quat(1, 0, 0, 0), spot, 0.25f);
  // A lighter underside, sunk into the barrel so only its lower half shows.
  m.ellipsoid(Vec3(0, -0.12f * s.bodyHeight, 0),
              Vec3(s.bodyWidth * 0.46f, s.bodyHeight * 0.4f, s.bodyLength * 0.4f), s.belly, 8, 4);
  // Tops out at 0.3 + 0.35 = 0.65 of the height, 0.15 above the barrel, over the front half.
  if (s.hump)
    m.ellipsoid(Vec3(0, 0.3f * s.bodyHeight, 0.25f * s.bodyLength),
                Vec3(s.bodyWidth * 0.42f, s.bodyHeight * 0.35f, s.bodyLength * 0.25f), shade(s.coat, 0.85f),
                8, 4);
  // Wider than the barrel (0.62 of the width against 0.5), so it shows all round as a collar.
  if (s.mane)
    m.ellipsoid(Vec3(0, 0.15f * s.bodyHeight, 0.38f * s.bodyLength),
                Vec3(s.bodyWidth * 0.62f, s.bodyHeight * 0.62f, s.bodyLength * 0.2f), s.accent, 8, 5);
  return m.build(s.species + "_Body");
}

engine::MeshPtr neckMesh(const QuadrupedShape& s) {
  PartMesh m;
  m.tube(Vec3(0), Vec3(0, 0, s.neckLength), s.neckRadius * 1.15f, s.neckRadius * 0.85f, s.coat, 6);
  // The coat tube stays inside this one, whose radii are larger at both ends.
  if (s.mane)
    m.tube(Vec3(0), Vec3(0, 0, s.neckLength), s.neckRadius * 1.8f, s.neckRadius * 1.5f, s.accent, 6);
  return m.build(s.species + "_Neck");
}

// Works in the head's space. Paired horns are built once per side, with `side` mirroring x; horns
// on the middle line must stay outside the loop or they would be added twice.
void addHorns(PartMesh& m, const QuadrupedShape& s) {
  const Vec3 h = s.headSize;
  const Vec4 horn = s.horns == Horns::Antlers ? s.accent : Vec4(0.85f, 0.8f, 0.68f, 1);
  for (float side : {-1.0f, 1.0f}) {
    const Vec3 base(side * h.x * 0.25f, h.y * 0.45f, 0);
    switch (s.horns) {
      case Horns::Antlers: {
        const Vec3 mid = base + Vec3(side * h.x * 0.8f, h.y * 1.3f, -h.z * 0.3f);
        const Vec3 tip = mid + Vec3(side * h.x * 0.5f, h.y * 1.2f, h.z * 0.4f);
        // Only the root's thickness follows the head: 0.02 at a head height of 0.24, 0.04 at 0.48.
        // The other antler radii are fixed.
        m.tube(base, mid, 0.02f * h.y / 0.24f, 0.016f, horn, 4).tube(mid, tip, 0.016f, 0.008f, horn, 4);
        m.tube(mid, mid + Vec3(0, h.y * 0.6f, h.z * 0.8f), 0.014f, 0.006f, horn, 4);
        m.tube(base + (mid - base) * 0.5f, base + (mid - base) * 0.5f + Vec3(0, h.y * 0.3f, h.z * 0.7f),
               0.014f, 0.006f, horn, 4);
        break;
      }
      case Horns::Curved: {  // sweeps back over the neck
        Vec3 a = base;
        // Steps are fractions of the head size. The horn climbs 0.9 + 0.5 = 1.4 head heights, then
        // drops 0.2 while still going back.
        const Vec3 steps[] = {{0, 0.9f, -0.3f}, {0.15f, 0.5f, -0.9f}, {0.2f, -0.2f, -0.9f}};
        float r = h.x * 0.16f;
        for (const Vec3& st : steps) {
          const Vec3 b = a + Vec3(side * st.x * h.x, st.y * h.y, st.z * h.z);
          m.tube(a, b, r, r * 0.7f, horn, 5);
          a = b;
          // The next piece starts as thick as this one ended, so the joints show no step: 0.16,
          // 0.112, then 0.0784 of the head's width.
          r *= 0.7f;
        }
        break;
      }
      case Horns::Straight:
        m.tube(base, base + Vec3(side * h.x * 0.3f, h.y * 1.6f, -h.z * 0.9f), h.x * 0.1f, 0.004f, s.dark, 4);
        break;
      case Horns::Short:
        m.tube(base, base + Vec3(side * h.x * 0.3f, h.y * 0.6f, -h.z * 0.4f), h.x * 0.12f, 0.006f, horn, 4);
        break;
      case Horns::Wide: {  // out to the sides, then up
        const Vec3 out = base + Vec3(side * h.x * 1.1f, -h.y * 0.1f, 0);
        m.tube(base, out, h.x * 0.16f, h.x * 0.1f, s.dark, 5);
        m.tube(out, out + Vec3(side * h.x * 0.25f, h.y * 0.6f, -h.z * 0.2f), h.x * 0.1f, 0.01f, s.dark, 5);
        break;
      }
      // Nose horns are added after the loop.
      case Horns::Nose:
      case Horns::None: break;
    }
  }
  // Two horns in line: the front one rises 0.8 of the head's height, the thinner one behind it
  // 0.4.
  if (s.horns == Horns::Nose) {
    const Vec3 snoutTop(0, h.y * 0.2f, h.z * 0.5f + s.snoutLength * 0.6f);
    m.tube(snoutTop, snoutTop + Vec3(0, h.y * 0.8f, h.z * 0.15f), h.x * 0.16f, 0.01f, horn, 5);
    m.tube(snoutTop - Vec3(0, 0, h.z * 0.35f), snoutTop + Vec3(0, h.y * 0.4f, -h.z * 0.3f), h.x * 0.1f, 0.01f,
           horn, 5);
  }
}

engine::MeshPtr headMesh(const QuadrupedShape& s) {
  PartMesh m;
  const Vec3 h = s.headSize;
  m.ellipsoid(Vec3(0), h * 0.5f, s.coat, 8, 5);
  // The snout: a tapered tube forward and a little down, with a dark nose.
  const Vec3 snoutEnd(0, -h.y * 0.15f, h.z * 0.4f + s.snoutLength);
  // Starts inside the skull (0.2 of its length, where the surface is at 0.5), which hides the
  // tube's open or flat end.
  m.tube(Vec3(0, -h.y * 0.05f, h.z * 0.2f), snoutEnd, h.y * 0.33f, h.y * 0.2f, s.coat, 6);
  m.ellipsoid(snoutEnd, Vec3(h.x * 0.22f, h.y * 0.18f, h.y * 0.1f), s.dark, 5, 3);
  // Eyes and ears.
  for (float side : {-1.0f, 1.0f}) {
    // The centre lies just under the skull's surface, so about half of the eye bulges out.
    m.ellipsoid(Vec3(side * h.x * 0.42f, h.y * 0.12f, h.z * 0.22f), Vec3(h.x * 0.1f), s.dark, 4, 2);
    // Sets both height and spread: long ears end 0.35 + 0.75 = 1.1 head heights up, short ones at
    // 0.8.
    const float ear = s.longEars ? 0.75f : 0.45f;
    m.tube(Vec3(side * h.x * 0.3f, h.y * 0.35f, -h.z * 0.15f),
           Vec3(side * h.x * (0.3f + ear * 0.5f), h.y * (0.35f + ear), -h.z * 0.3f), h.x * 0.14f, 0.005f,
           s.coat, 4);
  }
  addHorns(m, s);
  return m.build(s.species + "_Head");
}

engine::MeshPtr tailMesh(const QuadrupedShape& s) {
  PartMesh m;
  m.tube(Vec3(0), Vec3(0, 0, -s.tailLength), s.tailRadius, s.tailRadius * 0.5f, s.coat, 5);
  if (s.bushyTail)
    m.ellipsoid(Vec3(0, 0, -s.tailLength * 0.6f),
                Vec3(s.tailRadius * 2.2f, s.tailRadius * 2.2f, s.tailLength * 0.45f), s.coat, 6, 4)
        .ellipsoid(Vec3(0, 0, -s.tailLength * 1.02f), Vec3(s.tailRadius * 1.4f), s.belly, 5, 3);
  else
    m.ellipsoid(Vec3(0, 0, -s.tailLength), Vec3(s.tailRadius * 1.3f), s.accent, 4, 3);
  return m.build(s.species + "_Tail");
}

// Each segment covers half the leg and hangs from its own joint. The upper one also reaches above
// its origin, to overlap the body; both have radius `legRadius` where they meet, so the knee has
// no step.
engine::MeshPtr legMesh(const QuadrupedShape& s, bool upper) {
  PartMesh m;
  const float half = s.legLength * 0.5f;
  if (upper) {
    m.tube(Vec3(0, half * 0.3f, 0), Vec3(0, -half, 0), s.legRadius * 1.5f, s.legRadius, s.coat, 6);
  } else {
    m.tube(Vec3(0), Vec3(0, -half * 0.9f, 0), s.legRadius, s.legRadius * 0.75f, s.coat, 5);
    m.box(Vec3(0, -half * 0.93f, s.legRadius * 0.3f),
          Vec3(s.legRadius * 1.8f, half * 0.14f, s.legRadius * 2.4f), s.dark);
  }
  return m.build(s.species + (upper ? "_UpperLeg" : "_LowerLeg"));
}

engine::MeshPtr organMesh(const std::string& name, const Vec3& radii, const Vec4& color) {
  PartMesh m;
  m.ellipsoid(Vec3(0), radii, color, 8, 5);
  return m.build(name);
}

}  // namespace

OrganLayout OrganLayout::of(const QuadrupedShape& s) {
  OrganLayout o;
  // The smaller cross dimension, so the organs scale with the tighter one.
  const float chest = std::min(s.bodyHeight, s.bodyWidth);
  // Small animals keep organs a rifle ray can still find from a few hundred metres.
  o.heartRadius = std::max(0.14f * chest, 0.05f);
  o.heart = Vec3(0, -0.14f * s.bodyHeight, 0.26f * s.bodyLength);
  o.lungRadius = std::max(0.16f * chest, 0.05f);
  // A full end-to-end length, halved again for the mesh. With a body 1.5 long, 0.8 high and 0.5
  // wide: min(0.45, 0.48) + 2 * 0.08 = 0.61.
  o.lungLength = std::min(0.3f * s.bodyLength, 0.6f * s.bodyHeight) + 2 * o.lungRadius;
  o.lung[0] = Vec3(-0.2f * s.bodyWidth, 0.08f * s.bodyHeight, 0.18f * s.bodyLength);
  o.lung[1] = Vec3(0.2f * s.bodyWidth, 0.08f * s.bodyHeight, 0.18f * s.bodyLength);
  // The floor takes over once the smallest head dimension is below about 0.18.
  o.brainRadius = std::max(0.22f * std::min({s.headSize.x, s.headSize.y, s.headSize.z}), 0.04f);
  o.brain = Vec3(0, 0.1f * s.headSize.y, -0.05f * s.headSize.z);
  return o;
}

QuadrupedMeshes QuadrupedMeshes::build(const QuadrupedShape& s) {
  const OrganLayout o = OrganLayout::of(s);
  QuadrupedMeshes q;
  q.body = bodyMesh(s);
  q.neck = neckMesh(s);
  q.head = headMesh(s);
  q.tail = tailMesh(s);
  q.upperLeg = legMesh(s, true);
  q.lowerLeg = legMesh(s, false);
  q.heart = organMesh(s.species + "_Heart", Vec3(o.heartRadius), Vec4(0.85f, 0.05f, 0.1f, 1));
  q.lung = organMesh(s.species + "_Lung", Vec3(o.lungRadius, o.lungRadius, o.lungLength * 0.5f),
                     Vec4(1.0f, 0.45f, 0.6f, 1));
  q.brain = organMesh(s.species + "_Brain", Vec3(o.brainRadius), Vec4(0.95f, 0.6f, 0.7f, 1));
  return q;
}

// Needs every mesh set, as `build` leaves them; it follows the pointers unchecked.
int QuadrupedMeshes::triangles() const {
  return body->triangleCount() + neck->triangleCount() + head->triangleCount() + tail->triangleCount() +
         4 * (upperLeg->triangleCount() + lowerLeg->triangleCount()) + heart->triangleCount() +
         2 * lung->triangleCount() + brain->triangleCount();
}

}  // namespace content
