// Clusters of a character's part colliders, and the broadphase walks that look inside them.
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <map>
#include <utility>

#include "engine/physics/world.h"

namespace engine::physics_detail {
namespace {

// The object holding a character controller above a collider that may join a cluster, or nullptr.
SceneObject* characterAbove(const ColliderBody& b) {
  const Collider& c = *b.self;
  if (!b.primitive || c.isTrigger() || b.attachedTo || b.owner.moving) return nullptr;
  for (Transform* t = c.transform().parent(); t; t = t->parent())
    if (t->object().getComponent<CharacterController>()) return &t->object();
  return nullptr;
}

void pointAt(btBroadphaseProxy& proxy, btCollisionObject& object) {
  proxy.m_clientObject = &object;
  proxy.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
  proxy.m_collisionFilterMask = btBroadphaseProxy::AllFilter;
}

}  // namespace

Cluster::Cluster(World& w, SceneObject& r, int l, std::vector<ColliderBody*> m)
    : world(w),
      rootTransform(&r.transform()),
      root(&r),
      rootSerial(r.serial()),
      layer(l),
      members(std::move(m)) {
  pointAt(proxy, object);
  owner.kind = Kind::Cluster;
  owner.cluster = this;
  owner.layer = layer;
  object.setUserPointer(&owner);
}

Cluster::~Cluster() { dismantle(); }

void Cluster::dismantle() {
  if (inWorld) world.dynamics.removeCollisionObject(&object);
  inWorld = false;
  children.clear();
  excluded.clear();
  compound.reset();
  rebuild = true;
}

void Cluster::place(ColliderBody& b, const btTransform& frame) {
  b.object.setWorldTransform(frame);
  b.shape.shape->getAabb(frame, b.lo, b.hi);
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  b.lo -= threshold;
  b.hi += threshold;
}

bool Cluster::fitBox(const SceneObject& r) {
  const btVector3 at = toBt(r.transform().position());
  const btScalar half = reach * kReachSpare + kReachPad;
  const btVector3 lo = at - btVector3(half, half, half), hi = at + btVector3(half, half, half);
  if (lo == boxLo && hi == boxHi) return false;
  boxLo = lo;
  boxHi = hi;
  compound->setLocalBounds(lo, hi);
  return true;
}

void Cluster::settle() {
  const unsigned long long now = Transform::latestVersion();
  if (now == settledAt || !compound) return;  // nothing anywhere moved since
  settledAt = now;
  sinceSettled = 0;
  for (size_t i = 0; i < children.size(); ++i) {
    ColliderBody& b = *children[i];
    const unsigned long long v = b.transform->version();
    if (v == b.version && !b.shapeDirty) continue;
    Vec3 scale;
    const btTransform frame = b.worldFrame(&scale);
    if (b.shapeDirty || scale != b.shape.scale || !finitePose(frame, scale, b.self->object())) {
      rebuild = true;
      continue;
    }
    b.version = v;
    place(b, frame);
    compound->updateChildTransform(static_cast<int>(i), frame, false);
  }
  if (const SceneObject* r = root.get()) {
    const btVector3 at = toBt(r->transform().position());
    btScalar farthest = 0;
    for (const ColliderBody* b : children) {
      btVector3 corner = (b->lo - at).absolute();
      corner.setMax((b->hi - at).absolute());
      farthest = std::max(farthest, corner.length());
    }
    reach = std::max(reach, static_cast<float>(farthest));
  }
}

bool Cluster::build() {
  dismantle();
  for (ColliderBody* b : members)
    if (b->self->object().layer() != layer || !b->self->transform().isChildOf(*rootTransform)) return false;
  rebuild = false;
  checkedAt = SceneObject::structureVersion();
  compound = std::make_unique<Shape>(static_cast<int>(members.size()));
  for (ColliderBody* b : members) {
    Collider& c = *b->self;
    const Transform& t = c.transform();
    b->version = t.version();
    const Vec3 scale = t.lossyScale();
    pointAt(b->proxy, b->object);
    btTransform frame;
    if (world.ensureShape(*b, scale)) {
      frame = b->worldFrame();
      if (!finitePose(frame, scale, c.object())) b->shape.shape.reset();
    }
    if (!b->shape.shape) {
      excluded.push_back(b);
      continue;
    }
    place(*b, frame);
    compound->addChildShape(frame, b->shape.shape.get());
    children.push_back(b);
  }
  if (children.empty()) return true;
  reach = 0;
  settledAt = ~0ull;
  settle();  // every member is in place already: this measures the reach
  boxLo = boxHi = btVector3(0, 0, 0);
  if (const SceneObject* r = root.get()) fitBox(*r);
  object.setCollisionShape(compound.get());
  object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  object.setWorldTransform(btTransform::getIdentity());
  object.forceActivationState(ISLAND_SLEEPING);
  world.dynamics.addCollisionObject(&object);
  inWorld = true;
  return true;
}

bool Cluster::follow(bool restructured) {
  for (ColliderBody* b : excluded)  // without a shape or a finite pose at the last build
    if (b->transform->version() != b->version || b->shapeDirty) rebuild = true;
  if (rebuild) return build();
  const SceneObject* r = root.get();
  if (!r) return false;
  if (restructured || SceneObject::structureVersion() != checkedAt) {
    // A member may have changed layer, parent or shape: each moves one of these on.
    for (ColliderBody* b : children) {
      if (b->self->object().layer() != layer || !b->transform->isChildOf(*rootTransform)) return false;
      if (b->shapeDirty) return build();
    }
    checkedAt = SceneObject::structureVersion();
  }
  if (children.empty()) return true;
  if (++sinceSettled >= kSettleSteps) {
    settle();  // keeps the reach true while nothing looks
    if (rebuild) return build();
  }
  if (fitBox(*r)) world.dynamics.updateSingleAabb(&object);
  return true;
}

void World::formClusters() {
  // Wanted groups, by character (in creation order) and layer; members in registration order.
  std::map<std::pair<unsigned long long, int>, std::pair<SceneObject*, std::vector<ColliderBody*>>> wanted;
  for (Collider* c : colliders)
    if (SceneObject* character = characterAbove(*c->body())) {
      auto& group = wanted[{character->serial(), c->object().layer()}];
      group.first = character;
      group.second.push_back(c->body());
    }
  std::vector<std::unique_ptr<Cluster>> formed;
  for (auto& cl : clusters) {
    auto it = wanted.find({cl->rootSerial, cl->layer});
    if (it != wanted.end() && it->second.second == cl->members) {
      formed.push_back(std::move(cl));
      wanted.erase(it);
      continue;
    }
    for (ColliderBody* b : cl->members)
      if (b->cluster == cl.get()) {
        b->cluster = nullptr;
        b->version = ~0ull;  // placed again, standalone or in its new cluster
      }
    cl.reset();
  }
  for (auto& [key, group] : wanted) {
    auto cl = std::make_unique<Cluster>(*this, *group.first, key.second, group.second);
    for (ColliderBody* b : cl->members) {
      if (b->inWorld) dynamics.removeCollisionObject(&b->object);
      b->inWorld = false;
      b->cluster = cl.get();
    }
    formed.push_back(std::move(cl));
  }
  clusters = std::move(formed);
}

namespace {

// Bullet's own walks through the broadphase, with a cluster opened: the callback first sees the
// cluster (and may refuse it whole), then each member whose bounds the ray or sweep reaches, tested
// where it stands, as the broadphase would have offered it standalone.
struct Walk : btBroadphaseRayCallback {
  Walk(const btVector3& from, const btVector3& to, const btVector3& castLo, const btVector3& castHi)
      : from(from), castLo(castLo), castHi(castHi) {
    const btVector3 along = to - from;
    const btVector3 dir = along.fuzzyZero() ? btVector3(0, 0, 0) : along.normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(along);
  }
  // The broadphase's own test of a box against the ray grown by the cast shape's box.
  bool reaches(const ColliderBody& m) const {
    const btVector3 bounds[2] = {m.lo - castHi, m.hi - castLo};
    btScalar tmin = 1, lambdaMin = 0;
    return btRayAabb2(from, m_rayDirectionInverse, m_signs, bounds, tmin, lambdaMin, m_lambda_max);
  }
  template <class Callback, class Test>
  bool offer(const btBroadphaseProxy* proxy, Callback& cb, Test&& test) {
    if (cb.m_closestHitFraction == btScalar(0)) return false;
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    const auto* owner = static_cast<const Owner*>(o->getUserPointer());
    if (!owner || owner->kind != Kind::Cluster) {
      if (cb.needsCollision(o->getBroadphaseHandle())) test(*o);
      return true;
    }
    Cluster& cl = *owner->cluster;
    if (!cb.needsCollision(&cl.proxy)) return true;
    cl.settle();
    for (ColliderBody* m : cl.children) {
      if (cb.m_closestHitFraction == btScalar(0)) return false;
      if (reaches(*m) && cb.needsCollision(&m->proxy)) test(m->object);
    }
    return true;
  }
  btVector3 from, castLo, castHi;
};

}  // namespace

void World::rayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb) {
  struct Ray : Walk {
    Ray(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb)
        : Walk(from, to, btVector3(0, 0, 0), btVector3(0, 0, 0)),
          fromT(btQuaternion::getIdentity(), from),
          toT(btQuaternion::getIdentity(), to),
          cb(cb) {}
    bool process(const btBroadphaseProxy* proxy) override {
      return offer(proxy, cb, [&](btCollisionObject& o) {
        btCollisionWorld::rayTestSingle(fromT, toT, &o, o.getCollisionShape(), o.getWorldTransform(), cb);
      });
    }
    btTransform fromT, toT;
    btCollisionWorld::RayResultCallback& cb;
  } walk(from, to, cb);
  broadphase.rayTest(from, to, walk);
}

void World::convexSweepTest(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                            btCollisionWorld::ConvexResultCallback& cb) {
  // The cast shape's box about its start, grown to hold its turning on the way (as Bullet's own).
  btVector3 lo, hi, linear, angular;
  btTransformUtil::calculateVelocity(from, to, 1.0f, linear, angular);
  btTransform turn = btTransform::getIdentity();
  turn.setRotation(from.getRotation());
  shape.calculateTemporalAabb(turn, btVector3(0, 0, 0), angular, 1.0f, lo, hi);
  struct Sweep : Walk {
    Sweep(const btConvexShape& shape, const btTransform& from, const btTransform& to, const btVector3& lo,
          const btVector3& hi, btCollisionWorld::ConvexResultCallback& cb)
        : Walk(from.getOrigin(), to.getOrigin(), lo, hi), shape(shape), fromT(from), toT(to), cb(cb) {}
    bool process(const btBroadphaseProxy* proxy) override {
      return offer(proxy, cb, [&](btCollisionObject& o) {
        btCollisionWorld::objectQuerySingle(&shape, fromT, toT, &o, o.getCollisionShape(),
                                            o.getWorldTransform(), cb, 0);
      });
    }
    const btConvexShape& shape;
    btTransform fromT, toT;
    btCollisionWorld::ConvexResultCallback& cb;
  } walk(shape, from, to, lo, hi, cb);
  broadphase.rayTest(from.getOrigin(), to.getOrigin(), walk, lo, hi);
}

void World::Dynamics::performDiscreteCollisionDetection() {
  // As Bullet's own, with the clusters in a pair settled before the pairs are tested.
  updateAabbs();
  computeOverlappingPairs();
  btBroadphasePairArray& pairs = m_broadphasePairCache->getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i)
    for (btBroadphaseProxy* proxy : {pairs[i].m_pProxy0, pairs[i].m_pProxy1}) {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      const auto* owner = static_cast<const Owner*>(o->getUserPointer());
      if (owner && owner->kind == Kind::Cluster) owner->cluster->settle();
    }
  if (btDispatcher* d = getDispatcher())
    d->dispatchAllCollisionPairs(m_broadphasePairCache->getOverlappingPairCache(), getDispatchInfo(),
                                 m_dispatcher1);
}

}  // namespace engine::physics_detail
