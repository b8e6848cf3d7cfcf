#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/world.h"

namespace engine {

using physics_detail::Kind;
using physics_detail::Owner;
using physics_detail::toBt;
using physics_detail::toVec;

namespace {

constexpr int kSlideIterations = 4;

// What blocks a controller: solid colliders on layers it collides with, outside its own object.
bool blocks(const CharacterController& self, const Physics& physics, const btCollisionObject* o) {
  if (o == &self.body()->object) return false;
  const Owner* w = static_cast<const Owner*>(o->getUserPointer());
  if (!w || w->noContact || w->trigger) return false;
  if (!physics.layersCollide(self.body()->owner.layer, w->layer)) return false;
  // The controller's own object and its children (hit volumes, models) never block it.
  const SceneObject* obj = w->object();
  return obj && !obj->transform().isChildOf(self.transform());
}

// Shortcuts for the sweeps a walking controller makes most, each exact where it answers:
// 1 hit (fraction, normal), 0 no hit, -1 ask Bullet's general convex cast.
//  - straight down onto the top face of an upright box (floors, crates, steps);
//  - against another upright controller capsule whose axis stays farther than both radii.
int sweepShortcut(const btCollisionObject& o, const Owner& w, const btVector3& from, const btVector3& delta,
                  float r, float half, float& fraction, btVector3& normal) {
  const btCollisionShape* shape = o.getCollisionShape();
  const btTransform& t = o.getWorldTransform();
  const float len = delta.length();
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE && delta.x() == 0 && delta.z() == 0 && delta.y() < 0) {
    if (t.getBasis().getColumn(1).y() < 0.99999f) return -1;
    const btVector3 size = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    const btVector3 local = t.inverse() * (from - btVector3(0, half, 0));
    if (std::abs(local.x()) > size.x() || std::abs(local.z()) > size.z()) return -1;
    const float gap = (from.y() - half - r) - (t.getOrigin().y() + size.y());
    if (gap < 0) return -1;  // already below the top face
    if (gap > len) return 0;
    fraction = gap / len;
    normal = btVector3(0, 1, 0);
    return 1;
  }
  if (w.kind == Kind::Controller && shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
    const auto* other = static_cast<const btCapsuleShape*>(shape);
    if (other->getUpAxis() != 1) return -1;
    // Distance in the ground plane from the other axis to the path of this axis.
    const btVector3 p = t.getOrigin();
    const float ax = from.x(), az = from.z(), dx = delta.x(), dz = delta.z();
    const float dd = dx * dx + dz * dz;
    float k = dd > 0 ? ((p.x() - ax) * dx + (p.z() - az) * dz) / dd : 0;
    k = std::clamp(k, 0.0f, 1.0f);
    const float ex = ax + k * dx - p.x(), ez = az + k * dz - p.z();
    const float reach = r + other->getRadius();
    if (ex * ex + ez * ez > reach * reach * 1.0001f) return 0;
    return -1;
  }
  return -1;
}

struct Sweep : btCollisionWorld::ClosestConvexResultCallback {
  Sweep(const btCapsuleShape& capsule, const btVector3& from, const btVector3& to,
        const CharacterController& self, const Physics& physics, float radius, float half)
      : ClosestConvexResultCallback(from, to),
        capsule(&capsule),
        fromFrame(btQuaternion::getIdentity(), from),
        toFrame(btQuaternion::getIdentity(), to),
        self(self),
        physics(physics),
        direction((to - from).normalized()),
        radius(radius),
        half(half) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!blocks(self, physics, o)) return false;
    if (o->getCollisionShape()->getShapeType() == TERRAIN_SHAPE_PROXYTYPE) {
      // Swept here, in Bullet's place and order (Bullet then skips it), through the triangles the
      // capsule can reach.
      auto& result = const_cast<Sweep&>(*this);
      physics_detail::sweepCapsuleOverTerrain(*capsule, fromFrame, toFrame, *o, result);
      return false;
    }
    float t;
    btVector3 n;
    const int r = sweepShortcut(*o, *static_cast<const Owner*>(o->getUserPointer()), m_convexFromWorld,
                                m_convexToWorld - m_convexFromWorld, radius, half, t, n);
    if (r < 0) return true;
    if (r > 0 && t < own.fraction) own = {t, n, o};
    return false;
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    const btVector3 n = normalInWorld
                            ? r.m_hitNormalLocal
                            : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.dot(direction) > -1e-4f) return m_closestHitFraction;  // moving away or along: no block
    part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }

  // Merges the shortcut hits into Bullet's result.
  void finish() {
    if (!own.object || (hasHit() && m_closestHitFraction <= own.fraction)) return;
    m_closestHitFraction = own.fraction;
    m_hitCollisionObject = own.object;
    m_hitNormalWorld = own.normal;
    const btVector3 at = m_convexFromWorld.lerp(m_convexToWorld, own.fraction);
    m_hitPointWorld = at - btVector3(0, half + radius, 0);
    part = 0;
  }

  struct Own {
    float fraction = 2;
    btVector3 normal{0, 0, 0};
    const btCollisionObject* object = nullptr;
  };
  const btCapsuleShape* capsule;
  btTransform fromFrame, toFrame;  // the capsule's sweep
  const CharacterController& self;
  const Physics& physics;
  btVector3 direction;
  float radius, half;
  mutable Own own;
  int part = 0;
};

struct GroundRay : btCollisionWorld::ClosestRayResultCallback {
  GroundRay(const btVector3& from, const btVector3& to, const CharacterController& self,
            const Physics& physics)
      : ClosestRayResultCallback(from, to), self(self), physics(physics) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return blocks(self, physics, static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  const CharacterController& self;
  const Physics& physics;
};

}  // namespace

SceneObject* ControllerHit::object() const { return collider ? &collider->object() : nullptr; }
Transform* ControllerHit::transform() const { return collider ? &collider->transform() : nullptr; }
const std::string& ControllerHit::tag() const {
  static const std::string none;
  return collider ? collider->object().tag() : none;
}
Rigidbody* ControllerHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

// One move: sweeps of the capsule through the world, collecting what it touches.
struct CharacterController::Mover {
  CharacterController& cc;
  physics_detail::World& world;
  const btCapsuleShape* shape;
  float capsuleRadius, capsuleHalf;  // of the capsule's cylinder part
  float skin;
  float minGroundY;  // cos(slope limit): normals at least this upright are walkable
  unsigned flags = kCollidedNone;
  std::vector<ControllerHit> hits;

  struct Result {
    bool hit = false;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
  };

  // The rounded bottom meets edges with a slanted normal: the surface it rests on is the one a
  // short ray finds just inside the contact.
  bool walkable(const Result& r) {
    if (r.normal.y() >= minGroundY) return true;
    if (r.normal.y() <= 0) return false;
    btVector3 inward(-r.normal.x(), 0, -r.normal.z());
    if (inward.length2() < 1e-8f) return false;
    inward.normalize();
    const btVector3 from = r.point + inward * 0.02f + btVector3(0, 0.05f, 0),
                    to = from - btVector3(0, 0.15f, 0);
    GroundRay ray(from, to, cc, world.physics);
    world.rayTest(from, to, ray);
    return ray.hasHit() && ray.m_hitNormalWorld.normalized().y() >= minGroundY;
  }

  // Sweeps from `pos` by `delta`; moves `pos` to the free spot short of any hit (by the skin
  // along the hit normal). Returns the hit.
  // `keepGap`: a downward sweep may also back up (by at most the skin) to keep the skin's gap,
  // so the gap does not shrink over many moves.
  Result sweep(btVector3& pos, const btVector3& delta, bool keepGap = false) {
    Result out;
    const float len = delta.length();
    if (len < 1e-6f) return out;
    const btVector3 dir = delta / len;
    // A fall looks a skin further: ground within the skin counts as touched.
    const float reach = keepGap ? len + skin : len;
    const btVector3 to = pos + dir * reach;
    Sweep cb(*shape, pos, to, cc, world.physics, capsuleRadius, capsuleHalf);
    world.convexSweepTest(*shape, btTransform(btQuaternion::getIdentity(), pos),
                          btTransform(btQuaternion::getIdentity(), to), cb);
    cb.finish();
    if (!cb.hasHit()) {
      pos += delta;
      return out;
    }
    btVector3 n = cb.m_hitNormalWorld;
    if (n.length2() < 1e-12f) n = -dir;
    n.normalize();
    const bool ground = n.y() >= minGroundY;
    const float travel = cb.m_closestHitFraction * reach;
    const float along = std::max(0.1f, -n.dot(dir));
    const float free = travel - skin / along;
    if (keepGap && !ground && free >= len) {  // only the look-ahead touched it
      pos += delta;
      return out;
    }
    pos += dir * std::clamp(free, keepGap && ground ? -skin : 0.0f, len);
    out.hit = true;
    out.normal = n;
    out.point = cb.m_hitPointWorld;
    record(cb, n, dir);
    return out;
  }

  void record(const Sweep& cb, const btVector3& n, const btVector3& dir) {
    const Owner* w = static_cast<const Owner*>(cb.m_hitCollisionObject->getUserPointer());
    Collider* c = w ? w->colliderAt(cb.part) : nullptr;
    if (!c) return;
    for (auto& h : hits)
      if (h.collider == c) return;
    ControllerHit h;
    h.controller = &cc;
    h.collider = c;
    h.point = toVec(cb.m_hitPointWorld);
    h.normal = toVec(n);
    h.moveDirection = toVec(dir);
    hits.push_back(h);
  }

  // Slides along what it meets. Walls and slopes steeper than the limit block horizontally (their
  // normal is flattened, so the slide never climbs them); walkable slopes are climbed.
  // Returns whether something not walkable blocked the way.
  bool slide(btVector3& pos, btVector3 delta, bool horizontal) {
    bool blocked = false;
    const btVector3 wanted = delta;
    for (int i = 0; i < kSlideIterations && delta.length2() > 1e-12f; ++i) {
      const btVector3 start = pos;
      const float len = delta.length();
      const Result r = sweep(pos, delta, !horizontal && delta.y() < 0 && delta.x() == 0 && delta.z() == 0);
      if (!r.hit) break;
      btVector3 n = r.normal;
      if (n.y() >= minGroundY || (!horizontal && walkable(r))) {
        flags |= kCollidedBelow;
        if (!horizontal) break;  // landed: the rest of a fall stops here
      } else if (n.y() <= -0.5f) {
        flags |= kCollidedAbove;
      } else {
        flags |= horizontal || n.y() < 0.05f ? kCollidedSides : kCollidedBelow;
      }
      if (horizontal && n.y() < minGroundY) {
        blocked = true;
        n.setY(0);
        if (n.length2() < 1e-8f) break;
        n.normalize();
      }
      const float used = (pos - start).length();
      btVector3 rest = delta / len * std::max(0.0f, len - used);
      rest -= n * rest.dot(n);
      if (rest.dot(wanted) <= 0) break;
      delta = rest;
    }
    return blocked;
  }

  // The horizontal part of a move from `start`: slides, and when something steep blocks the way
  // (and the controller may step) tries again stepped up, keeping whichever gets further.
  btVector3 walk(const btVector3& start, const btVector3& horizontal, bool mayStep) {
    btVector3 flat = start;
    const unsigned flagsBefore = flags;
    const bool blocked = slide(flat, horizontal, true);
    if (!blocked || !mayStep) return flat;
    const unsigned flatFlags = flags;
    flags = flagsBefore;
    btVector3 stepped;
    if (stepUp(start, horizontal, flat, stepped)) {
      flags |= kCollidedBelow;
      return stepped;
    }
    flags = flatFlags;
    return flat;
  }

  // Rises by the step offset, slides, and settles back down into `out`. True when it lands on
  // something one can stand on, within the step height of the feet, further along than `flat`.
  bool stepUp(const btVector3& start, const btVector3& horizontal, const btVector3& flat, btVector3& out) {
    btVector3 up = start;
    sweep(up, btVector3(0, cc.stepOffset_, 0));
    out = up;
    slide(out, horizontal, true);
    const float rise = up.y() - start.y();
    const Result land = sweep(out, btVector3(0, -(rise + skin), 0));
    const btVector3 dir = horizontal.normalized();
    const float gainFlat = (flat - start).dot(dir), gainStep = (out - start).dot(dir);
    const float feet = start.y() - cc.height_ * 0.5f - skin;
    return land.hit && land.point.y() - feet <= cc.stepOffset_ + 1e-3f && walkable(land) &&
           gainStep > gainFlat + 1e-4f;
  }

  // The vertical part: falls (sliding off slopes too steep to stand on) or rises.
  void fall(btVector3& pos, float dy) {
    if (dy < 0) {
      slide(pos, btVector3(0, dy, 0), false);
    } else if (dy > 0 && sweep(pos, btVector3(0, dy, 0)).hit) {
      flags |= kCollidedAbove;
    }
  }

  // Tells the controller's object what the move touched, in the order the colliders were created
  // (the order the sweeps met them in depends on the broadphase).
  void report(const Vec3& motion) {
    std::stable_sort(hits.begin(), hits.end(), [](const ControllerHit& x, const ControllerHit& y) {
      return x.collider->serial() < y.collider->serial();
    });
    const float len = glm::length(motion);
    for (ControllerHit& h : hits) {
      h.moveDirection = len > 0 ? motion / len : Vec3(0);
      h.moveLength = len;
      world.deliver(cc.object(), "onControllerHit", [&](Component& k) { k.onControllerHit(h); });
      if (!cc.body()->world) break;  // a hook switched the controller off
    }
  }
};

CharacterController::CharacterController() = default;
CharacterController::~CharacterController() = default;

void CharacterController::setRadius(float r) {
  radius_ = nonNegative(r, "radius");
  shapeChanged();
}

void CharacterController::setHeight(float h) {
  height_ = nonNegative(h, "height");
  shapeChanged();
}

void CharacterController::setSlopeLimit(float degrees) { slopeLimit_ = std::clamp(degrees, 0.0f, 90.0f); }
void CharacterController::setStepOffset(float metres) { stepOffset_ = nonNegative(metres, "step offset"); }
void CharacterController::setSkinWidth(float metres) { skinWidth_ = nonNegative(metres, "skin width"); }

void CharacterController::buildShape(physics_detail::ShapeBuilder& b) const {
  const float r = std::max(radius_, 0.001f);
  b.shape = std::make_unique<btCapsuleShape>(r, std::max(0.0f, height_ - 2 * r));
}

unsigned CharacterController::simpleMove(const Vec3& speed) {
  const float dt = engine().time().delta();
  const Physics* p = engine().findService<Physics>();
  const float g = p ? p->gravity().y : -9.81f;
  fallSpeed_ = grounded_ ? g * dt : fallSpeed_ + g * dt;
  const unsigned flags = move(Vec3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
  if (flags & kCollidedBelow) fallSpeed_ = 0;
  return flags;
}

unsigned CharacterController::move(const Vec3& motion) {
  physics_detail::ColliderBody& b = *body();
  if (destroyed() || object().destroyed() || !b.world || !activeAndEnabled()) {
    log::warningOnce(
        "physics.controller.inactive." + object().name(),
        fmt::format("character controller on '{}' is not active: move ignored", object().name()));
    return kCollidedNone;
  }
  if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z)) {
    log::warningOnce("physics.controller.motion." + object().name(),
                     fmt::format("character controller on '{}': motion is not finite", object().name()));
    return kCollidedNone;
  }
  physics_detail::World& w = *b.world;
  w.syncIfStale();
  w.syncCollider(b);
  if (!b.inWorld) return kCollidedNone;

  const auto* capsule = static_cast<const btCapsuleShape*>(b.shape.shape.get());
  Mover m{*this,
          w,
          capsule,
          capsule->getRadius(),
          capsule->getHalfHeight(),
          skinWidth_,
          std::cos(glm::radians(slopeLimit_)) - 1e-4f,
          kCollidedNone,
          {}};
  const btVector3 start = b.object.getWorldTransform().getOrigin();
  const bool mayStep = stepOffset_ > 0 && grounded_ && motion.y <= 0;
  btVector3 pos = m.walk(start, btVector3(motion.x, 0, motion.z), mayStep);
  m.fall(pos, motion.y);

  flags_ = m.flags;
  grounded_ = (flags_ & kCollidedBelow) != 0;
  b.object.setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
  w.dynamics.updateSingleAabb(&b.object);
  const Vec3 moved = toVec(pos - start);
  transform().setPosition(toVec(pos) - transform().rotation() * center());
  b.version = transform().version();
  const float dt = engine().time().delta();
  velocity_ = dt > 0 ? moved / dt : Vec3(0);

  m.report(motion);
  return flags_;
}

}  // namespace engine
