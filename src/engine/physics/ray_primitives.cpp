// Exact ray tests for boxes, spheres and capsules. Bullet's general convex ray cast iterates; these
// closed forms give the same answer several times faster, and rays are the game's busiest query.
#include <cmath>

#include "engine/physics/world.h"

namespace engine::physics_detail {
namespace {

// The smallest t in [0, 1] where from + t·d meets the sphere (origin outside), or false.
bool raySphere(const btVector3& from, const btVector3& d, const btVector3& c, float r, float& t) {
  const btVector3 m = from - c;
  // Solves a·t² + 2b·t + cc = 0, with b as half the linear coefficient, which removes the usual
  // factors 2 and 4.
  const float b = m.dot(d), cc = m.dot(m) - r * r;
  if (cc <= 0) return false;  // starts inside
  const float a = d.dot(d);
  const float disc = b * b - a * cc;
  if (disc < 0 || a <= 0) return false;
  // The smaller root is the entry point. d isn't normalised, so t is a fraction of the segment:
  // from (-5, 0, 0) with d (10, 0, 0) and r 1, b = -50, cc = 24, a = 100, and t = (50 - 10) / 100
  // = 0.4, at x = -1.
  const float hit = (-b - std::sqrt(disc)) / a;
  if (hit < 0 || hit > 1) return false;
  t = hit;
  return true;
}

// Clips the segment against the three pairs of faces in the box's own space. tNear is the latest
// entry and tFar the earliest exit; once they cross, the ray misses.
bool rayBox(const btVector3& from, const btVector3& d, const btVector3& half, float& t, btVector3& normal) {
  float tNear = 0, tFar = 1;
  int axis = -1;
  float sign = 0;
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    const float o = from[i], h = half[i];
    if (o < -h || o > h) inside = false;
    // Parallel to this pair of faces: dividing would blow up, and the ray can only hit if it
    // already runs between them.
    if (std::abs(d[i]) < 1e-12f) {
      if (o < -h || o > h) return false;
      continue;
    }
    const float inv = 1.0f / d[i];
    float t0 = (-h - o) * inv, t1 = (h - o) * inv;
    // Entry is through the negative face unless the swap shows the ray comes from the positive
    // side; `sign` keeps this for the normal.
    float s = -1;
    if (t0 > t1) {
      std::swap(t0, t1);
      s = 1;
    }
    if (t0 > tNear) {
      tNear = t0;
      axis = i;
      sign = s;
    }
    tFar = std::min(tFar, t1);
    if (tNear > tFar) return false;
  }
  if (inside || axis < 0) return false;
  t = tNear;
  normal = btVector3(0, 0, 0);
  normal[axis] = sign;
  return true;
}

bool rayCapsule(const btVector3& from, const btVector3& d, int axis, float half, float r, float& t,
                btVector3& normal) {
  btVector3 a(0, 0, 0), b(0, 0, 0);
  a[axis] = -half;
  b[axis] = half;
  // Starting inside the capsule is no hit.
  const float along = std::max(-half, std::min(half, static_cast<float>(from[axis])));
  btVector3 closest(0, 0, 0);
  closest[axis] = along;
  if ((from - closest).length2() <= r * r) return false;
  float best = 2;
  // The cylinder: drop the axis component.
  btVector3 o = from, v = d;
  o[axis] = 0;
  v[axis] = 0;
  const float A = v.dot(v), B = o.dot(v), C = o.dot(o) - r * r;
  // A ray parallel to the axis can't enter through the side, so only the caps are tried.
  if (A > 1e-12f) {
    const float disc = B * B - A * C;
    if (disc >= 0) {
      const float hit = (-B - std::sqrt(disc)) / A;
      const float y = from[axis] + hit * d[axis];
      // The infinite cylinder counts only between the cap centres; beyond them the spheres below
      // decide, and the smallest fraction wins.
      if (hit >= 0 && hit <= 1 && y >= -half && y <= half) best = hit;
    }
  }
  for (const btVector3& c : {a, b}) {
    float hit;
    if (raySphere(from, d, c, r, hit) && hit < best) best = hit;
  }
  if (best > 1) return false;
  t = best;
  const btVector3 p = from + d * best;
  btVector3 onAxis(0, 0, 0);
  // Clamping to the axis segment gives one formula for both cases: a sideways normal on the
  // cylinder, and one from the cap's centre on the ends.
  onAxis[axis] = std::max(-half, std::min(half, static_cast<float>(p[axis])));
  normal = (p - onAxis).normalized();
  return true;
}

}  // namespace

// Returns -1 for other shapes, 0 for a miss, 1 for a hit; the outputs are written only for 1.
int rayPrimitive(const btCollisionObject& o, const btVector3& from, const btVector3& to, float& fraction,
                 btVector3& normal) {
  const btCollisionShape* s = o.getCollisionShape();
  const int type = s->getShapeType();
  if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE)
    return -1;
  const btTransform& w = o.getWorldTransform();
  if (type == SPHERE_SHAPE_PROXYTYPE) {
    const float r = static_cast<const btSphereShape*>(s)->getRadius();
    float t;
    if (!raySphere(from, to - from, w.getOrigin(), r, t)) return 0;
    fraction = t;
    normal = (from + (to - from) * t - w.getOrigin()).normalized();
    return 1;
  }
  const btTransform inv = w.inverse();
  // The inverse transform is rigid, so a fraction found locally holds in the world too. Directions
  // use only the basis.
  const btVector3 lf = inv * from, ld = inv.getBasis() * (to - from);
  float t;
  btVector3 n;
  if (type == BOX_SHAPE_PROXYTYPE) {
    if (!rayBox(lf, ld, static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin(), t, n)) return 0;
  } else {
    const auto* c = static_cast<const btCapsuleShape*>(s);
    if (!rayCapsule(lf, ld, c->getUpAxis(), c->getHalfHeight(), c->getRadius(), t, n)) return 0;
  }
  fraction = t;
  normal = w.getBasis() * n;
  return 1;
}

}  // namespace engine::physics_detail
