#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/world.h"

namespace engine::physics_detail {
namespace {

// Bullet's own bridge from a triangle cast to a sweep's result (the same arithmetic as its
// general concave path), so that what the cast finds is reported exactly as Bullet reports it.
struct TriangleCast : btTriangleConvexcastCallback {
  TriangleCast(const btConvexShape* shape, const btTransform& from, const btTransform& to,
               btCollisionWorld::ConvexResultCallback& result, const btCollisionObject& terrain)
      : btTriangleConvexcastCallback(shape, from, to, terrain.getWorldTransform(),
                                     terrain.getCollisionShape()->getMargin()),
        result(result),
        terrain(terrain) {}
  btScalar reportHit(const btVector3& normal, const btVector3& point, btScalar fraction, int part,
                     int triangle) override {
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = part;
    info.m_triangleIndex = triangle;
    if (fraction > result.m_closestHitFraction) return fraction;
    btCollisionWorld::LocalConvexResult hit(&terrain, &info, normal, point, fraction);
    return result.addSingleResult(hit, true);
  }
  btCollisionWorld::ConvexResultCallback& result;
  const btCollisionObject& terrain;
};

// Passes on the triangles the swept capsule can reach. The capsule swept along a straight line is
// the set of points within its radius of a parallelogram (its axis at the start and at the end);
// a triangle whose plane has all four corners of that parallelogram on one side, farther than the
// radius and the margins, cannot touch it. Walking over gentle ground, that is nearly every
// triangle under the capsule, and each one costs the cast a run of GJK.
struct ReachableTriangles : btTriangleCallback {
  ReachableTriangles(TriangleCast& cast, const btVector3 (&corners)[4], btScalar reach)
      : cast(cast), corners(corners), reach(reach) {}
  void processTriangle(btVector3* t, int part, int index) override {
    btVector3 n = (t[1] - t[0]).cross(t[2] - t[0]);
    const btScalar len = n.length();
    if (len > 1e-9f) {
      n /= len;
      int above = 0, below = 0;
      for (const btVector3& c : corners) {
        const btScalar d = n.dot(c - t[0]);
        above += d > reach;
        below += d < -reach;
      }
      if (above == 4 || below == 4) return;
    }
    cast.processTriangle(t, part, index);
  }
  TriangleCast& cast;
  const btVector3 (&corners)[4];
  btScalar reach;
};

}  // namespace

void sweepCapsuleOverTerrain(const btCapsuleShape& capsule, const btTransform& from, const btTransform& to,
                             const btCollisionObject& terrain,
                             btCollisionWorld::ConvexResultCallback& result) {
  const auto* shape = static_cast<const btConcaveShape*>(terrain.getCollisionShape());
  // Bullet's concave sweep: the cast's bounds in the terrain's frame.
  const btTransform toLocal = terrain.getWorldTransform().inverse();
  const btVector3 fromLocal = toLocal * from.getOrigin(), toLocalPos = toLocal * to.getOrigin();
  const btTransform rotation(toLocal.getBasis() * to.getBasis());
  btVector3 boxMin, boxMax;
  capsule.getAabb(rotation, boxMin, boxMax);
  btVector3 lo = fromLocal, hi = fromLocal;
  lo.setMin(toLocalPos);
  hi.setMax(toLocalPos);
  lo += boxMin;
  hi += boxMax;

  TriangleCast cast(&capsule, from, to, result, terrain);
  cast.m_hitFraction = result.m_closestHitFraction;
  cast.m_allowedPenetration = 0;
  const int up = capsule.getUpAxis();
  const btVector3 axis = toLocal.getBasis() * from.getBasis().getColumn(up) * capsule.getHalfHeight();
  const btVector3 corners[4] = {fromLocal + axis, fromLocal - axis, toLocalPos + axis, toLocalPos - axis};
  // 1 cm past the radius and both margins: GJK reports contact a little before touching.
  const btScalar reach = capsule.getRadius() + shape->getMargin() + 0.01f;
  ReachableTriangles reachable(cast, corners, reach);
  shape->processAllTriangles(&reachable, lo, hi);
}

}  // namespace engine::physics_detail
