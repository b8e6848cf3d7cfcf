#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/world.h"

namespace engine {

using physics_detail::Owner;
using physics_detail::toBt;
using physics_detail::toVec;

namespace {

// Rays and sweeps longer than this are cut (an "infinite" ray still has to end somewhere).
constexpr float kFarAway = 1.0e5f;

// Null when an object carries no user pointer, so callers test the result before using it.
const Owner* ownerOf(const btCollisionObject* o) { return static_cast<const Owner*>(o->getUserPointer()); }

// For a compound shape Bullet puts the child index in m_triangleIndex, which is how a hit on a
// rigid body finds the right collider. Shapes without parts come with null info and count as part
// 0.
int partOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : 0; }

// What the broadphase offers a ray: kExact (a box, sphere or capsule, tested here: `t`, `n`), kBullet
// (another shape: Bullet's own ray test) or kSkip (another layer, a refused trigger, or a miss).
enum class RayOffer { kSkip, kExact, kBullet };
// `t` and `n` are written only for kExact, and `owner` can be null when the result is kSkip. Layer
// and trigger filtering runs first, so refused objects cost no geometry test.
RayOffer offerRay(const btBroadphaseProxy* proxy, unsigned mask, QueryTriggers triggers,
                  const btVector3& from, const btVector3& to, const Owner*& owner, float& t, btVector3& n) {
  auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  owner = ownerOf(obj);
  if (!owner || !physics_detail::layerAccepts(*owner, mask, triggers)) return RayOffer::kSkip;
  const int r = physics_detail::rayPrimitive(*obj, from, to, t, n);
  // rayPrimitive gives -1 for a shape it doesn't handle, 0 for a miss and 1 for a hit. A miss
  // becomes kSkip, since asking Bullet again would only repeat the test.
  return r < 0 ? RayOffer::kBullet : r > 0 ? RayOffer::kExact : RayOffer::kSkip;
}

// Boxes, spheres and capsules are tested exactly while the broadphase offers them (and then
// skipped by Bullet); other shapes go through Bullet's own ray test.
struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
  ClosestRay(const btVector3& from, const btVector3& to, unsigned mask, QueryTriggers q)
      : ClosestRayResultCallback(from, to), mask(mask), triggers(q) {}
  // Does the narrow test as a side effect of filtering. Returning false after an exact hit keeps
  // Bullet from testing the same shape, so the hit lives only in `own` until finish() merges it.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Owner* o;
    float t;
    btVector3 n;
    const RayOffer offer = offerRay(proxy, mask, triggers, m_rayFromWorld, m_rayToWorld, o, t, n);
    if (offer == RayOffer::kExact && t < own.fraction)
      own = {t, n, static_cast<const btCollisionObject*>(proxy->m_clientObject)};
    return offer == RayOffer::kBullet;
  }
  // The shape info lives only for the duration of this call and the base class doesn't keep it, so
  // the part index is copied here, next to the hit it belongs to.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    part = partOf(r.m_localShapeInfo);
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  }
  // Merges the exact hits into Bullet's result.
  void finish() {
    // Bullet's hit stays when it is at least as near. With Bullet at 0.4 and an exact hit at 0.25
    // the exact one replaces it; with no exact hit nothing changes. Setting m_collisionObject
    // below is also what makes hasHit() true when Bullet itself found nothing.
    if (!own.object || (hasHit() && m_closestHitFraction <= own.fraction)) return;
    m_closestHitFraction = own.fraction;
    m_collisionObject = own.object;
    m_hitNormalWorld = own.normal;
    m_hitPointWorld = m_rayFromWorld.lerp(m_rayToWorld, own.fraction);
    part = 0;
  }
  struct Own {
    // Beyond the 0..1 range of real fractions, so the first exact hit replaces it.
    float fraction = 2;
    btVector3 normal{0, 0, 0};
    const btCollisionObject* object = nullptr;
  };
  // Mutable because Bullet declares needsCollision const, yet that is where exact hits are
  // recorded.
  mutable Own own;
  unsigned mask;
  QueryTriggers triggers;
  int part = 0;
};

struct AllRays : btCollisionWorld::RayResultCallback {
  AllRays(const btVector3& from, const btVector3& to, unsigned mask, QueryTriggers q,
          const Transform* besides)
      : from(from), to(to), mask(mask), triggers(q), besides(besides) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (besides) {
      const Owner* owner = ownerOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
      const SceneObject* object = owner ? owner->object() : nullptr;
      if (object && object->transform().isChildOf(*besides)) return false;
    }
    const Owner* o;
    float t;
    btVector3 n;
    const RayOffer offer = offerRay(proxy, mask, triggers, from, to, o, t, n);
    if (offer == RayOffer::kExact) add(o->colliderAt(0), t, n);
    return offer == RayOffer::kBullet;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    m_collisionObject = r.m_collisionObject;
    const Owner* o = ownerOf(r.m_collisionObject);
    Collider* c = o ? o->colliderAt(partOf(r.m_localShapeInfo)) : nullptr;
    const btVector3 n = normalInWorld
                            ? r.m_hitNormalLocal
                            : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    add(c, r.m_hitFraction, n);
    return m_closestHitFraction;  // keep going: every hit is wanted
  }
  // One hit per collider: the nearest (a mesh can report several triangles).
  void add(Collider* c, float fraction, const btVector3& n) const {
    if (!c) return;
    for (auto& h : hits)
      if (h.collider == c) {
        if (fraction < h.distance) h = {toVec(from.lerp(to, fraction)), toVec(n), fraction, c};
        return;
      }
    hits.push_back({toVec(from.lerp(to, fraction)), toVec(n), fraction, c});
  }
  btVector3 from, to;
  unsigned mask;
  QueryTriggers triggers;
  const Transform* besides;
  mutable std::vector<RayHit> hits;  // distance holds the fraction until the end
};

// Has no exact shortcut: each object that passes the layer and trigger filter goes through
// Bullet's convex sweep.
struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
  ClosestSweep(const btVector3& from, const btVector3& to, unsigned mask, QueryTriggers q)
      : ClosestConvexResultCallback(from, to), mask(mask), triggers(q) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Owner* o = ownerOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return o && physics_detail::layerAccepts(*o, mask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    // Returning the fraction unchanged drops this hit without shortening the sweep, so a collider
    // further along can still be found.
    if (r.m_hitFraction <= 0) return m_closestHitFraction;  // overlapping at the start
    part = partOf(r.m_localShapeInfo);
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }
  unsigned mask;
  QueryTriggers triggers;
  int part = 0;
};

// A query's direction and length, or false (with nothing to do) for a degenerate one.
bool prepareRay(const Vec3& direction, float maxDistance, Vec3& unit, float& length) {
  const float len = glm::length(direction);
  // The comparisons are negated so that NaN fails them too. An infinite maxDistance passes and is
  // cut to kFarAway below. Direction (0, 0, 5) with distance 10 gives unit (0, 0, 1) and length
  // 10.
  if (!(len > 1e-12f) || !std::isfinite(len) || !(maxDistance > 0)) return false;
  unit = direction / len;
  length = std::min(maxDistance, kFarAway);
  return true;
}

}  // namespace

SceneObject* RayHit::object() const { return collider ? &collider->object() : nullptr; }
Rigidbody* RayHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
SceneObject* Collision::object() const { return collider ? &collider->object() : nullptr; }
Rigidbody* Collision::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

// World receives a reference to this service, so the layer tables are filled before it is built.
// Gravity is pushed in last, once there is a world to take it.
Physics::Physics(Engine& engine) : engine_(engine) {
  collideMasks_.fill(kAllLayers);
  layerNames_[0] = "Default";
  layerNames_[1] = "TransparentFX";
  layerNames_[2] = "Ignore Raycast";
  layerNames_[4] = "Water";
  layerNames_[5] = "UI";
  world_ = std::make_unique<physics_detail::World>(engine, *this);
  world_->updateGravity(gravity_);
}

// Defined here because the header only forward-declares World, and unique_ptr needs the complete
// type to delete it.
Physics::~Physics() = default;

void Physics::setLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) {
    log::warning("physics: layer {} is outside 0..31", layer);
    return;
  }
  layerNames_[static_cast<size_t>(layer)] = std::move(name);
}

int Physics::layerFromName(std::string_view name) const {
  // Unnamed layers hold empty strings, so without this test an empty name would match the first of
  // them. When two layers share a name, the lower number wins.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (layerNames_[static_cast<size_t>(i)] == name) return i;
  return -1;
}

const std::string& Physics::nameOfLayer(int layer) const {
  // Static because a reference is returned and has to outlive the call.
  static const std::string none;
  return layer < 0 || layer >= kLayerCount ? none : layerNames_[static_cast<size_t>(layer)];
}

// Both masks change together to keep the matrix symmetric: separating layers 2 and 5 clears bit 5
// in mask 2 and bit 2 in mask 5. An out-of-range layer changes nothing.
void Physics::setLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
  auto set = [&](int x, int y) {
    auto& m = collideMasks_[static_cast<size_t>(x)];
    m = collide ? (m | (1u << y)) : (m & ~(1u << y));
  };
  set(a, b);
  set(b, a);
  // Pairs made under the old matrix are dropped; the broadphase re-creates the allowed ones.
  auto* cache = world_->broadphase.getOverlappingPairCache();
  btOverlappingPairCache* pairs = cache;
  btBroadphasePairArray& arr = pairs->getOverlappingPairArray();
  // Runs backwards because removing a pair moves the last one into its slot; that one has already
  // been checked, whereas a forward loop would skip it.
  for (int i = arr.size() - 1; i >= 0; --i) {
    btBroadphasePair& p = arr[i];
    if (!world_->filter.needBroadphaseCollision(p.m_pProxy0, p.m_pProxy1))
      pairs->removeOverlappingPair(p.m_pProxy0, p.m_pProxy1, &world_->dispatcher);
  }
  // Pairs of a combination that was forbidden are not in the cache, so allowing it needs a
  // rebuild; forbidding is finished by the removals above.
  if (collide) world_->rebuildPairs();
}

bool Physics::layersCollide(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return collideMasks_[static_cast<size_t>(a)] & (1u << b);
}

unsigned Physics::collisionMask(int layer) const {
  return layer < 0 || layer >= kLayerCount ? 0u : collideMasks_[static_cast<size_t>(layer)];
}

void Physics::setGravity(const Vec3& g) {
  // Stored before the world is told, since RigidBody::applyMass reads the value back through
  // gravity().
  gravity_ = g;
  world_->updateGravity(g);
}

void Physics::syncTransforms() { world_->sync(); }

void Physics::physicsStep(float dt) {
  // Rejects zero and negative steps, and NaN as well because the test is negated.
  if (!(dt > 0)) return;
  world_->step(dt);
}

namespace {
// The nearest hit of a ray or sweep as a RayHit; false when the object has no collider of ours.
bool fillHit(const btCollisionObject* object, int part, const btVector3& point, const btVector3& normal,
             float distance, RayHit& hit) {
  const Owner* o = ownerOf(object);
  Collider* c = o ? o->colliderAt(part) : nullptr;
  // `hit` is untouched on this path, so callers may rely on it only when the result is true.
  if (!c) return false;
  hit.point = toVec(point);
  hit.normal = toVec(normal.normalized());
  hit.distance = distance;
  hit.collider = c;
  return true;
}
}  // namespace

bool Physics::raycast(const Vec3& origin, const Vec3& direction, RayHit& hit, float maxDistance,
                      unsigned mask, QueryTriggers triggers) {
  Vec3 unit;
  float length;
  if (!prepareRay(direction, maxDistance, unit, length)) return false;
  world_->syncIfStale();
  const btVector3 from = toBt(origin), to = toBt(origin + unit * length);
  ClosestRay cb(from, to, mask, triggers);
  world_->rayTest(from, to, cb);
  cb.finish();
  return cb.hasHit() && fillHit(cb.m_collisionObject, cb.part, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                                cb.m_closestHitFraction * length, hit);
}

bool Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, unsigned mask,
                      QueryTriggers triggers) {
  RayHit ignored;
  return raycast(origin, direction, ignored, maxDistance, mask, triggers);
}

std::vector<RayHit> Physics::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                        unsigned mask, QueryTriggers triggers, const Transform* besides) {
  Vec3 unit;
  float length;
  if (!prepareRay(direction, maxDistance, unit, length)) return {};
  world_->syncIfStale();
  const btVector3 from = toBt(origin), to = toBt(origin + unit * length);
  AllRays cb(from, to, mask, triggers, besides);
  world_->rayTest(from, to, cb);
  for (RayHit& h : cb.hits) {
    h.distance *= length;
    if (glm::length(h.normal) > 0) h.normal = glm::normalize(h.normal);
  }
  // Hits at the same distance (touching faces) come in creation order, not the broadphase's.
  std::sort(cb.hits.begin(), cb.hits.end(), [](const RayHit& a, const RayHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->serial() < b.collider->serial();
  });
  return std::move(cb.hits);
}

bool Physics::sphereCast(const Vec3& origin, float radius, const Vec3& direction, RayHit& hit,
                         float maxDistance, unsigned mask, QueryTriggers triggers) {
  if (!(radius >= 0)) {
    log::warningOnce("physics.sphereCast.radius", fmt::format("sphereCast: radius {} is negative", radius));
    return false;
  }
  Vec3 unit;
  float length;
  if (!prepareRay(direction, maxDistance, unit, length)) return false;
  if (radius == 0) return raycast(origin, direction, hit, maxDistance, mask, triggers);
  world_->syncIfStale();
  const btVector3 from = toBt(origin), to = toBt(origin + unit * length);
  btSphereShape sphere(radius);
  ClosestSweep cb(from, to, mask, triggers);
  world_->convexSweepTest(sphere, btTransform(btQuaternion::getIdentity(), from),
                          btTransform(btQuaternion::getIdentity(), to), cb);
  return cb.hasHit() && fillHit(cb.m_hitCollisionObject, cb.part, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                                cb.m_closestHitFraction * length, hit);
}

WalkableGeometry Physics::walkableGeometry() const {
  WalkableGeometry g;
  // Colliders append to one shared vertex list, so the indices an appendTriangles override adds
  // must be offset by the vertices already there.
  for (Collider* c : world_->colliders)
    if (c->walkable() && c->activeAndEnabled() && !c->destroyed()) c->appendTriangles(g.vertices, g.indices);
  return g;
}

}  // namespace engine
