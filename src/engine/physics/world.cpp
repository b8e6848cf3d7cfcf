#include "engine/physics/world.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine::physics_detail {

Collider* Owner::colliderAt(int part) const {
  if (kind == Kind::Cluster) {
    const auto& children = cluster->children;
    return part >= 0 && part < static_cast<int>(children.size()) ? children[static_cast<size_t>(part)]->self
                                                                 : nullptr;
  }
  if (kind != Kind::Body) return collider;
  if (!rigid || rigid->members.empty()) return nullptr;
  const int n = static_cast<int>(rigid->members.size());
  return rigid->members[static_cast<size_t>(part >= 0 && part < n ? part : 0)];
}

SceneObject* Owner::object() const {
  if (kind == Kind::Cluster) return cluster->root.get();
  if (kind == Kind::Body) return rigid ? &rigid->self->object() : nullptr;
  return collider ? &collider->object() : nullptr;
}

// The ignore-raycast layer is refused even when the mask includes it. The mask has one bit per
// layer: layer 3 passes only if bit value 8 is set.
bool layerAccepts(const Owner& o, unsigned mask, QueryTriggers triggers) {
  if (o.noContact) return false;
  if (o.layer == kIgnoreRaycastLayer) return false;
  if (!(mask & (1u << o.layer))) return false;
  if (o.trigger && triggers == QueryTriggers::Ignore) return false;
  return true;
}

// On failure the callers take the object out of Bullet, so that NaN or infinity never reaches its
// bounds. The warning is keyed by name and is not repeated on each sync.
bool finitePose(const btTransform& frame, const Vec3& scale, const SceneObject& object) {
  const btVector3& o = frame.getOrigin();
  const btQuaternion q = frame.getRotation();
  bool ok = std::isfinite(scale.x) && std::isfinite(scale.y) && std::isfinite(scale.z);
  for (int i = 0; i < 3; ++i) ok = ok && std::isfinite(o[i]);
  for (int i = 0; i < 4; ++i) ok = ok && std::isfinite(q[i]);
  if (!ok)
    log::warningOnce("physics.pose." + object.name(),
                     fmt::format("'{}' has a position, rotation or scale that is not a finite number: "
                                 "its colliders leave the physics world until it is",
                                 object.name()));
  return ok;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  auto* oa = static_cast<btCollisionObject*>(a->m_clientObject);
  auto* ob = static_cast<btCollisionObject*>(b->m_clientObject);
  auto* wa = static_cast<const Owner*>(oa->getUserPointer());
  auto* wb = static_cast<const Owner*>(ob->getUserPointer());
  if (!wa || !wb) return true;  // objects that are not ours (none today)
  if (wa->noContact || wb->noContact) return false;
  if (wa->kind == Kind::Body && wa->rigid == wb->rigid && wb->kind == Kind::Body) return false;
  if (!physics->layersCollide(wa->layer, wb->layer)) return false;
  // A cluster pairs as the static scenery its members are.
  const bool movingA = (wa->kind != Kind::Scenery && wa->kind != Kind::Cluster) || wa->moving,
             movingB = (wb->kind != Kind::Scenery && wb->kind != Kind::Cluster) || wb->moving;
  if (!movingA && !movingB) return false;
  // Only pairs that can raise an event or push a body are worth a contact test.
  return wa->trigger || wb->trigger || wa->dynamic || wb->dynamic;
}

btTransform ColliderBody::worldFrame(Vec3* scaleOut) const {
  Vec3 position, scale;
  Quat rotation;
  transform->worldPose(position, rotation, scale);
  if (scaleOut) *scaleOut = scale;
  if (owner.kind == Kind::Controller) {
    return btTransform(btQuaternion::getIdentity(), toBt(position + rotation * center));
  }
  btTransform frame = toBt(position, rotation);
  return frame * btTransform(btQuaternion::getIdentity(), toBt(center * scale)) * shape.offset;
}

World::World(Engine& e, Physics& p) : engine(e), physics(p), filter(p) {
  dynamics.getPairCache()->setOverlapFilterCallback(&filter);
  // Bullet then refreshes only active objects by itself; whoever moves a sleeping one must call
  // updateSingleAabb.
  dynamics.setForceUpdateAllAabbs(false);
  dynamics.getDispatchInfo().m_allowedCcdPenetration = 0.0001f;
}

World::~World() {
  for (auto& cl : clusters) cl->dismantle();
  for (Rigidbody* r : std::vector<Rigidbody*>(bodies)) remove(*r);
  for (Collider* c : std::vector<Collider*>(colliders)) {
    ColliderBody* b = c->body();
    if (b->inWorld) dynamics.removeCollisionObject(&b->object);
    b->inWorld = false;
    b->world = nullptr;
    b->attachedTo = nullptr;
    b->cluster = nullptr;
  }
  colliders.clear();
  clusters.clear();
  touching.clear();
}

void World::add(Collider& c) {
  ColliderBody* b = c.body();
  if (b->world) return;
  b->world = this;
  b->version = ~0ull;
  b->transform = &c.transform();
  b->controller = dynamic_cast<CharacterController*>(&c) != nullptr;
  b->primitive = !b->controller && (dynamic_cast<BoxCollider*>(&c) || dynamic_cast<SphereCollider*>(&c) ||
                                    dynamic_cast<CapsuleCollider*>(&c));
  colliders.push_back(&c);
  structureDirty = true;
}

void World::remove(Collider& c) {
  ColliderBody* b = c.body();
  if (b->world != this) return;
  if (b->inWorld) dynamics.removeCollisionObject(&b->object);
  b->inWorld = false;
  if (b->attachedTo) b->attachedTo->dirty = true;
  b->attachedTo = nullptr;
  if (Cluster* cl = b->cluster) {
    cl->dismantle();  // its compound holds the shape going now
    cl->members.erase(std::remove(cl->members.begin(), cl->members.end(), b), cl->members.end());
  }
  b->cluster = nullptr;
  b->world = nullptr;
  colliders.erase(std::remove(colliders.begin(), colliders.end(), &c), colliders.end());
  structureDirty = true;

  // Pairs of the collider end now: the other side hears the exit (and this side, when only
  // the collider itself was switched off).
  std::vector<Pair> ended;
  auto keep = std::remove_if(touching.begin(), touching.end(), [&](const Pair& p) {
    if (p.a != &c && p.b != &c) return false;
    if (p.announced && p.trigger) ended.push_back(p);
    return true;
  });
  touching.erase(keep, touching.end());
  for (const Pair& p : ended) {
    Collider* other = p.a == &c ? p.b : p.a;
    if (other->body()->world) {
      deliverTo(*other, "onTriggerExit", [&](Component& k) { k.onTriggerExit(c); });
    }
    deliverTo(c, "onTriggerExit", [&](Component& k) { k.onTriggerExit(*other); });
  }
}

void World::add(Rigidbody& r) {
  RigidBody* b = r.body();
  if (b->world) return;
  b->world = this;
  b->version = ~0ull;
  b->dirty = true;
  bodies.push_back(&r);
  structureDirty = true;
}

void World::remove(Rigidbody& r) {
  RigidBody* b = r.body();
  if (b->world != this) return;
  if (b->inWorld) dynamics.removeRigidBody(b->body.get());
  b->inWorld = false;
  // Former members become free colliders; the reset version has the next sync place them as
  // scenery if they are still in the world.
  for (Collider* m : b->members) {
    m->body()->attachedTo = nullptr;
    m->body()->version = ~0ull;
  }
  b->members.clear();
  b->world = nullptr;
  bodies.erase(std::remove(bodies.begin(), bodies.end(), &r), bodies.end());
  structureDirty = true;
}

// Pairs already cached were accepted under the old layer or role, so they are dropped. An object
// without a broadphase handle has none.
void World::refilter(btCollisionObject& o) {
  if (o.getBroadphaseHandle()) {
    broadphase.getOverlappingPairCache()->cleanProxyFromPairs(o.getBroadphaseHandle(), &dispatcher);
    dynamics.updateSingleAabb(&o);
  }
}

void World::rebuildPairs() {
  structureDirty = true;  // the next query or move puts everything back before it looks
  for (auto& cl : clusters) cl->dismantle();
  for (Collider* c : colliders) {
    ColliderBody* b = c->body();
    if (b->inWorld) dynamics.removeCollisionObject(&b->object);
    b->inWorld = false;
  }
  for (Rigidbody* r : bodies) {
    RigidBody* b = r->body();
    if (b->inWorld) dynamics.removeRigidBody(b->body.get());
    b->inWorld = false;
  }
}

void World::refresh() {
  if (!structureDirty) return;
  structureDirty = false;
  // Which colliders make up each body: its object's solid colliders, or its triggers when it
  // has no solid one.
  for (Collider* c : colliders) c->body()->owner.rigid = nullptr;  // scratch: desired body
  for (Rigidbody* r : bodies) {
    std::vector<Collider*> solid, triggers;
    for (Collider* c : r->object().getComponents<Collider>()) {
      if (!c->body()->world || c->body()->controller) continue;
      (c->isTrigger() ? triggers : solid).push_back(c);
    }
    std::vector<Collider*>& chosen = solid.empty() ? triggers : solid;
    for (Collider* c : chosen) c->body()->owner.rigid = r->body();
    if (chosen != r->body()->members) {
      r->body()->members = chosen;
      r->body()->dirty = true;
    }
  }
  for (Collider* c : colliders) {
    ColliderBody* b = c->body();
    RigidBody* want = b->owner.rigid;
    b->owner.rigid = nullptr;
    if (want) {
      if (b->inWorld) dynamics.removeCollisionObject(&b->object);
      b->inWorld = false;
      b->attachedTo = want;
    } else {
      b->attachedTo = nullptr;
      if (!b->inWorld) b->version = ~0ull;  // placed by the next sync
      const bool moving = c->attachedRigidbody() != nullptr;
      if (moving != b->owner.moving) {
        b->owner.moving = moving;
        if (b->inWorld) dynamics.removeCollisionObject(&b->object);  // re-added with its new role
        b->inWorld = false;
      }
    }
  }
  formClusters();
}

void World::syncCollider(ColliderBody& b) {
  Collider& c = *b.self;
  const unsigned long long v = c.transform().version();
  const int layer = c.object().layer();
  const bool roleChanged = b.owner.trigger != c.isTrigger() || b.owner.layer != layer;
  if (v == b.version && !b.shapeDirty && !roleChanged && (b.inWorld || !b.shape.shape)) return;
  const Vec3 scale = c.transform().lossyScale();
  if ((b.shapeDirty || scale != b.shape.scale) && b.inWorld) {  // out of the world before its old shape goes
    dynamics.removeCollisionObject(&b.object);
    b.inWorld = false;
  }
  b.version = v;
  if (!ensureShape(b, scale)) return;
  const btTransform frame = b.worldFrame();
  if (!finitePose(frame, scale, c.object())) {
    if (b.inWorld) dynamics.removeCollisionObject(&b.object);
    b.inWorld = false;
    return;
  }
  b.object.setWorldTransform(frame);
  // Bullet refreshes the bounds of active objects every step. Ours move only when their
  // transform (or the controller's move) says so and we refresh them then; only triggers stay
  // active, so that pairs with them are tested even when the other side is asleep.
  b.object.forceActivationState(b.owner.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  if (!b.inWorld) {
    dynamics.addCollisionObject(&b.object);
    b.inWorld = true;
  } else if (roleChanged) {
    refilter(b.object);
  } else {
    dynamics.updateSingleAabb(&b.object);
  }
}

bool World::ensureShape(ColliderBody& b, const Vec3& scale) {
  Collider& c = *b.self;
  if (b.shapeDirty || scale != b.shape.scale) {
    b.shape = ShapeBuilder{};
    b.shape.scale = scale;
    try {
      c.buildShape(b.shape);
    } catch (const std::exception& e) {
      log::warningOnce("physics.shape." + c.object().name(),
                       fmt::format("collider on '{}' has no shape: {}", c.object().name(), e.what()));
      b.shape.shape.reset();
    }
    b.shapeDirty = false;
  }
  b.center = c.center();
  if (!b.shape.shape) return false;
  b.owner.collider = &c;
  b.owner.kind = b.controller ? Kind::Controller : Kind::Scenery;
  b.owner.trigger = c.isTrigger();
  b.owner.layer = c.object().layer();
  b.object.setUserPointer(&b.owner);
  b.object.setCollisionShape(b.shape.shape.get());
  int flags = b.owner.kind == Kind::Controller || b.owner.moving ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                                 : btCollisionObject::CF_STATIC_OBJECT;
  if (b.owner.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  b.object.setCollisionFlags(flags);
  return true;
}

// A cheap guard: repeated calls in the same frame and step return at once unless the structure
// changed.
void World::syncIfStale() {
  const long long frame = engine.time().frameCount(), step = engine.time().physicsStepCount();
  if (frame == syncedFrame && step == syncedStep && !structureDirty) return;
  // Nothing moved, changed layer or joined since the last sync: it would change nothing.
  if (!structureDirty && Transform::latestVersion() == syncedVersion) {
    syncedFrame = frame;
    syncedStep = step;
    return;
  }
  sync();
}

void World::sync() {
  syncedFrame = engine.time().frameCount();
  syncedStep = engine.time().physicsStepCount();
  syncedVersion = Transform::latestVersion();
  const bool restructured = structureDirty;
  refresh();
  for (Rigidbody* r : bodies) {
    RigidBody& b = *r->body();
    const unsigned long long v = r->transform().version();
    const Vec3 scale = r->transform().lossyScale();
    if (scale != b.builtScale) b.dirty = true;
    for (Collider* m : b.members)
      if (m->body()->shapeDirty) b.dirty = true;
    if (b.dirty) {
      b.rebuild();
      b.version = ~0ull;
    }
    const int layer = r->object().layer();
    if (layer != b.owner.layer && b.inWorld) {
      b.owner.layer = layer;
      refilter(*b.body);
    }
    b.owner.layer = layer;
    if (v != b.version) {
      const btTransform frame = b.frameFor(r->transform().position(), r->transform().rotation(), scale);
      b.version = v;
      b.badPose = !finitePose(frame, scale, r->object());
      if (b.badPose) {
        if (b.inWorld) dynamics.removeRigidBody(b.body.get());
        b.inWorld = false;
        continue;
      }
      b.body->setWorldTransform(frame);
      if (!r->isKinematic()) {
        b.body->setInterpolationWorldTransform(frame);
      }
      if (b.inWorld) dynamics.updateSingleAabb(b.body.get());
    }
    if (!b.inWorld && !b.badPose) {
      dynamics.addRigidBody(b.body.get());
      b.body->forceActivationState(DISABLE_DEACTIVATION);
      b.inWorld = true;
    }
  }
  auto place = [&] {
    bool regroup = false;
    for (Collider* c : colliders)
      if (!c->body()->attachedTo && !c->body()->cluster) syncCollider(*c->body());
    for (auto& cl : clusters) regroup = !cl->follow(restructured) || regroup;
    return regroup;
  };
  if (place()) {  // a member changed layer or left its character: group again, then place again
    structureDirty = true;
    refresh();
    place();
  }
}

// The order matters: each body reapplies its own settings after Bullet has taken the new world
// gravity.
void World::updateGravity(const Vec3& g) {
  dynamics.setGravity(toBt(g));
  for (Rigidbody* r : bodies) r->body()->applyMass();
}

void World::step(float dt) {
  sync();
  for (Rigidbody* r : bodies)
    if (!r->body()->wheels.empty()) Vehicle::update(*r->body(), *this, dt);
  for (Rigidbody* r : bodies) {
    // Kept from before the solver runs; afterwards the velocities already include the response to
    // an impact.
    r->body()->lastLinear = r->body()->body->getLinearVelocity();
    r->body()->lastAngular = r->body()->body->getAngularVelocity();
  }
  // With 0 substeps Bullet advances by exactly dt once, without saving up or interpolating
  // leftover time.
  dynamics.stepSimulation(dt, 0, dt);
  for (Rigidbody* r : bodies) {
    if (!r->isKinematic()) r->body()->writeBack();
    // Comes after writeBack, because the wheels are placed from the object's new transform.
    if (!r->body()->wheels.empty()) Vehicle::pose(*r->body());
  }
  raiseEvents();
}

// The body's object hears about contacts of its child colliders too, but only once when both are
// the same object.
void World::deliverTo(Collider& c, const char* what, const std::function<void(Component&)>& call) {
  deliver(c.object(), what, call);
  if (Rigidbody* r = c.attachedRigidbody(); r && &r->object() != &c.object())
    deliver(r->object(), what, call);
}

void World::deliver(SceneObject& obj, const char* what, const std::function<void(Component&)>& call) {
  if (obj.destroyed() || !obj.activeInHierarchy()) return;
  // By index, up to the count at the start (no copy: this runs for every event of every step).
  // A callback may add components, which hear the next event; none leaves the list inside a
  // callback (deferred destruction never runs there), and a destroyed one reads as destroyed.
  const auto& list = obj.components();
  const size_t count = list.size();
  for (size_t i = 0; i < count && i < list.size(); ++i) {
    Component* k = list[i].get();
    if (!k->activeAndEnabled() || k->destroyed()) continue;
    engine.guard(k, what, [&] { call(*k); });
  }
}

void World::raiseEvents() { deliverChanges(diffPairs(collectPairs())); }

std::vector<World::Pair> World::collectPairs() {
  std::vector<Pair> now;
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    // A manifold without points only means that the bounds overlap.
    if (points == 0) continue;
    auto* oa = static_cast<const Owner*>(m->getBody0()->getUserPointer());
    auto* ob = static_cast<const Owner*>(m->getBody1()->getUserPointer());
    if (!oa || !ob) continue;
    const bool trigger = oa->trigger || ob->trigger;
    if (!trigger && !oa->dynamic && !ob->dynamic) continue;
    // Picks the deepest point that is at most 1 mm apart; negative distances are penetration. Of
    // -0.004, 0.0005 and 0.02 it takes -0.004, while 0.02 alone makes no pair.
    int best = -1;
    for (int k = 0; k < points; ++k)
      if (m->getContactPoint(k).getDistance() <= 0.001f &&
          (best < 0 || m->getContactPoint(k).getDistance() < m->getContactPoint(best).getDistance()))
        best = k;
    if (best < 0) continue;
    const btManifoldPoint& pt = m->getContactPoint(best);
    Collider* ca = oa->colliderAt(pt.m_index0);
    Collider* cb = ob->colliderAt(pt.m_index1);
    if (!ca || !cb || ca == cb) continue;
    Pair p{ca,
           cb,
           ca->serial(),
           cb->serial(),
           trigger,
           false,
           toVec(pt.getPositionWorldOnB()),
           toVec(pt.m_normalWorldOnB)};
    // Bullet may list the two sides in either order, so the lower serial goes first: 7 and 3
    // become 3 and 7. The normal flips with them and keeps pointing from b towards a.
    if (p.serialB < p.serialA) {
      std::swap(p.a, p.b);
      std::swap(p.serialA, p.serialB);
      p.normal = -p.normal;
    }
    now.push_back(p);
  }
  // Stable: of the manifolds of one pair (compound bodies), the first found speaks for it.
  std::stable_sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end(), [](const Pair& x, const Pair& y) { return x.samePair(y); }),
            now.end());
  return now;
}

// Merges two sorted lists in one pass. If P < Q < R, touching holds announced P and Q, and now
// holds Q and R, then P exits, Q stays and R enters.
World::Changes World::diffPairs(std::vector<Pair> now) {
  Changes out;
  size_t i = 0, j = 0;
  while (i < touching.size() || j < now.size()) {
    if (j == now.size() || (i < touching.size() && touching[i] < now[j])) {
      if (touching[i].announced) out.exited.push_back(touching[i]);
      ++i;
    } else if (i == touching.size() || now[j] < touching[i]) {
      out.entered.push_back(now[j++]);
    } else if (now[j].trigger != touching[i].trigger) {
      // A side switched between trigger and solid while touching: the old kind of contact ends
      // and the new one begins.
      if (touching[i].announced) out.exited.push_back(touching[i]);
      out.entered.push_back(now[j]);
      ++i, ++j;
    } else {
      // A pair whose entry was never delivered goes to entered again, so it gets another chance on
      // this step.
      now[j].announced = touching[i].announced;
      (now[j].announced ? out.stayed : out.entered).push_back(now[j]);
      ++i, ++j;
    }
  }
  // Replaced before delivery, so that callbacks and findTouching work on the current contacts.
  touching = std::move(now);
  return out;
}

// The binary search relies on touching staying sorted; remove(Collider) keeps the order when it
// erases. The pointer holds only until the list next changes.
World::Pair* World::findTouching(const Pair& p) {
  auto it = std::lower_bound(touching.begin(), touching.end(), p);
  return it != touching.end() && it->samePair(p) ? &*it : nullptr;
}

namespace {
bool alive(const Collider* c) { return c->body()->world != nullptr; }
}  // namespace

// Exits first, then entries, then stays; each side of a pair hears it while both are still in
// the world (a callback may switch either off).
void World::deliverChanges(const Changes& changes) {
  for (const Pair& p : changes.exited) {
    // Solid pairs have no exit event; they just drop out of touching.
    if (!p.trigger) continue;
    if (alive(p.b)) deliverTo(*p.a, "onTriggerExit", [&](Component& k) { k.onTriggerExit(*p.b); });
    if (alive(p.a)) deliverTo(*p.b, "onTriggerExit", [&](Component& k) { k.onTriggerExit(*p.a); });
  }
  for (const Pair& p : changes.entered) {
    // The changes are a copy, so the pair is looked up again: an earlier callback may have removed
    // it.
    Pair* live = findTouching(p);
    if (!live || !alive(p.a) || !alive(p.b)) continue;
    // Set before the callbacks, which may remove a collider: remove then knows an exit is owed,
    // and live may no longer be valid afterwards.
    live->announced = true;
    if (!p.trigger) {
      deliverCollision(p);
      continue;
    }
    deliverTo(*p.a, "onTriggerEnter", [&](Component& k) { k.onTriggerEnter(*p.b); });
    if (alive(p.a) && alive(p.b))
      deliverTo(*p.b, "onTriggerEnter", [&](Component& k) { k.onTriggerEnter(*p.a); });
  }
  for (const Pair& p : changes.stayed) {
    if (!p.trigger || !findTouching(p) || !alive(p.a) || !alive(p.b)) continue;
    deliverTo(*p.a, "onTriggerStay", [&](Component& k) { k.onTriggerStay(*p.b); });
    if (alive(p.a) && alive(p.b))
      deliverTo(*p.b, "onTriggerStay", [&](Component& k) { k.onTriggerStay(*p.a); });
  }
}

void World::deliverCollision(const Pair& p) {
  Rigidbody* ra = p.a->attachedRigidbody();
  Rigidbody* rb = p.b->attachedRigidbody();
  // Both velocities are taken before any callback, so what the first side does cannot alter what
  // the second hears. A side without a body counts as still: falling at 5 m/s onto a floor gives
  // the faller (0,-5,0) and the floor (0,5,0).
  const Vec3 va = ra ? ra->body()->impactVelocity(p.point) : Vec3(0);
  const Vec3 vb = rb ? rb->body()->impactVelocity(p.point) : Vec3(0);
  Collision forA{p.b, p.point, p.normal, va - vb};
  Collision forB{p.a, p.point, -p.normal, vb - va};
  deliverTo(*p.a, "onCollisionEnter", [&](Component& k) { k.onCollisionEnter(forA); });
  if (alive(p.a) && alive(p.b))
    deliverTo(*p.b, "onCollisionEnter", [&](Component& k) { k.onCollisionEnter(forB); });
}

}  // namespace engine::physics_detail
