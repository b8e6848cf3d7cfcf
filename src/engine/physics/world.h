#pragma once
// Private to this folder: the Bullet world behind the Physics service, and the Bullet side of
// colliders, rigid bodies and vehicles. Nothing outside src/engine/physics includes this.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace engine::physics_detail {

inline btVector3 toBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 toVec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion toBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat toQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform toBt(const Vec3& p, const Quat& q) { return btTransform(toBt(q), toBt(p)); }

enum class Kind : unsigned char { Scenery, Controller, Body, Cluster };

struct Cluster;

// What a Bullet collision object stands for (stored in its user pointer).
struct Owner {
  Kind kind = Kind::Scenery;
  bool trigger = false;
  bool dynamic = false;    // a rigid body that is not kinematic
  bool noContact = false;  // a body without colliders: pairs with nothing, rays miss it
  bool moving = false;     // scenery under a rigid body: moves with it, so it pairs like a body
  int layer = 0;
  Collider* collider = nullptr;  // Scenery and Controller
  RigidBody* rigid = nullptr;    // Body
  Cluster* cluster = nullptr;    // Cluster
  // The collider of a contact or ray hit; `part` is the compound child index for bodies.
  Collider* colliderAt(int part) const;
  SceneObject* object() const;
};

// The shape a collider builds, in metres with the object's scale applied.
struct ShapeBuilder {
  Vec3 scale{1};
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> mesh;
  btTransform offset = btTransform::getIdentity();  // shape frame inside the collider frame
};

struct ColliderBody {
  explicit ColliderBody(Collider& c) : self(&c) {}
  // First what a sync reads of every collider, together (thousands of them move every frame).
  Collider* self;
  const Transform* transform = nullptr;  // the collider's (set when registered)
  unsigned long long version = ~0ull;    // transform version last synced
  bool shapeDirty = true;
  bool inWorld = false;     // a standalone object in the Bullet world
  bool controller = false;  // a character controller (set when registered)
  bool primitive = false;   // a box, sphere or capsule (set when registered)
  Vec3 center{0};           // the collider's centre when its shape was built
  // A member of a cluster stays out of the broadphase: its object (user pointer, shape, world
  // frame) is kept current for queries, which reach it through `proxy` (registered nowhere).
  Cluster* cluster = nullptr;
  btVector3 lo{0, 0, 0}, hi{0, 0, 0};  // a member's world bounds (with the contact threshold)
  btCollisionObject object;
  ShapeBuilder shape;
  Owner owner;
  World* world = nullptr;           // registered while enabled on an active object
  RigidBody* attachedTo = nullptr;  // part of a rigid body's shape
  btBroadphaseProxy proxy;
  // Shape frame in world space (for standalone colliders and queries), and the object's scale.
  btTransform worldFrame(Vec3* scale = nullptr) const;
};

struct RigidBody {
  explicit RigidBody(Rigidbody& r);
  Rigidbody* self;
  btCompoundShape compound{false, 4};
  btSphereShape placeholder{0.01f};
  std::unique_ptr<btRigidBody> body;
  Owner owner;
  std::vector<Collider*> members;
  std::vector<WheelCollider*> wheels;
  World* world = nullptr;
  bool inWorld = false;
  bool dirty = true;
  unsigned long long version = ~0ull;
  bool badPose = false;  // its transform is not finite: kept out of the world until it is
  Vec3 builtScale{1};
  // Velocities before the last step (contacts report the speed of impact, not the rebound).
  btVector3 lastLinear{0, 0, 0}, lastAngular{0, 0, 0};
  Vec3 impactVelocity(const Vec3& worldPoint) const;
  // Body frame (centre of mass) for an object pose.
  btTransform frameFor(const Vec3& position, const Quat& rotation, const Vec3& scale) const;
  void rebuild();
  void applyMass();
  void writeBack();
};

// The solid colliders on the parts of one character (below the object holding its character
// controller) on one layer: one broadphase entry, a compound of the members' shapes at their world
// frames, instead of one entry each. Many such parts move every frame (animated bones) while
// nothing is simulated against them, and one bounds update in the broadphase per character costs
// far less than one per part. Pairs and contacts see the compound (the child index names the
// member); queries test the members one by one, as they would standalone (World::rayTest).
// Members are static scenery in every other respect: not triggers, not under a rigid body, not
// controllers, and boxes, spheres or capsules.
struct Cluster {
  // A compound whose bounds the cluster sets from its members' (Bullet would recompute every child).
  struct Shape : btCompoundShape {
    explicit Shape(int children) : btCompoundShape(false, children) {}
    void setLocalBounds(const btVector3& lo, const btVector3& hi) {
      m_localAabbMin = lo;
      m_localAabbMax = hi;
    }
  };
  Cluster(World& world, SceneObject& root, int layer, std::vector<ColliderBody*> members);
  ~Cluster();
  Cluster(const Cluster&) = delete;
  Cluster& operator=(const Cluster&) = delete;

  World& world;
  // Holds the character controller; every member sits below it (a sync that finds one elsewhere
  // groups again). Compared by address only, as it may go before the next sync.
  const Transform* rootTransform;
  Ref<SceneObject> root;
  unsigned long long rootSerial;
  int layer;
  std::vector<ColliderBody*> members;   // in registration order
  std::vector<ColliderBody*> children;  // the members in the compound, by child index
  std::vector<ColliderBody*> excluded;  // members without a shape or a finite pose at the build
  std::unique_ptr<Shape> compound;
  btCollisionObject object;
  btBroadphaseProxy proxy;  // stands for the whole cluster when a query asks first
  Owner owner;
  bool inWorld = false;
  bool rebuild = true;

  // Members are placed only when something needs them where they stand (settle): a query that
  // reaches the cluster, a pair about to be tested, a member's bounds; and every kSettleSteps
  // steps regardless. In between, the cluster's entry in the broadphase follows its character's
  // root: a box about the root wide enough for every member as last placed, with room to spare
  // for the parts' own motion (kReachSpare, kReachPad), so a herd's thousands of animated parts
  // cost nothing in a step where nothing looks at them.
  static constexpr float kReachSpare = 1.25f, kReachPad = 0.25f;
  static constexpr int kSettleSteps = 8;
  float reach = 0;                           // root to the farthest any member has been placed
  unsigned long long settledAt = ~0ull;      // Transform::latestVersion() when last settled
  unsigned long long checkedAt = ~0ull;      // SceneObject::structureVersion() when last checked
  int sinceSettled = 0;                      // syncs
  btVector3 boxLo{0, 0, 0}, boxHi{0, 0, 0};  // the broadphase entry's box

  // Out of the Bullet world now (its pairs end); the next sync builds it again.
  void dismantle();
  // A member's frame and bounds.
  void place(ColliderBody& member, const btTransform& frame);
  // Each member where its transform now stands. Never touches the broadphase (it may run inside
  // a walk through it): a member whose shape or scale changed stays where it was and has the
  // cluster built again at the next sync.
  void settle();
  // Per sync: the box follows the root (follow), or the compound is built afresh (build); false
  // when a member changed layer or left the character: the world must group again first.
  bool follow(bool restructured);
  bool build();
  // The broadphase box about the root; true when it changed.
  bool fitBox(const SceneObject& root);
};

struct Vehicle {
  static void update(RigidBody& body, World& world, float dt);
  // Wheel poses from the body's pose after the step.
  static void pose(RigidBody& body);
  // The body goes away: its wheels forget it.
  static void detach(RigidBody& body);
};

// Keeps pairs that raise no events (static scenery, controllers against scenery) out of the
// broadphase, and applies the layer matrix.
struct PairFilter : btOverlapFilterCallback {
  explicit PairFilter(const Physics& p) : physics(&p) {}
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
  const Physics* physics;
};

struct World {
  World(Engine& engine, Physics& physics);
  ~World();

  void add(Collider& c);
  void remove(Collider& c);
  void add(Rigidbody& r);
  void remove(Rigidbody& r);
  void markDirty() { structureDirty = true; }

  // Structure (which colliders form which body), then transforms into Bullet.
  void refresh();
  void sync();
  // Syncs once per frame and physics step (queries call this; Physics::syncTransforms forces it).
  void syncIfStale();
  long long syncedFrame = -1, syncedStep = -1;
  unsigned long long syncedVersion = ~0ull;  // Transform::latestVersion() at the last sync
  void syncCollider(ColliderBody& b);
  void step(float dt);
  void raiseEvents();
  void updateGravity(const Vec3& g);
  // Re-filters a collision object's pairs after its layer or role changed.
  void refilter(btCollisionObject& o);
  // Takes every object out of the broadphase; the next sync puts them back (new pairs form).
  void rebuildPairs();

  // Runs `call` for the components of the collider's object, and of its rigid body's object
  // when that is an ancestor.
  void deliverTo(Collider& c, const char* what, const std::function<void(Component&)>& call);
  // Runs `call` for every live, enabled component of `obj`.
  void deliver(SceneObject& obj, const char* what, const std::function<void(Component&)>& call);

  Engine& engine;
  Physics& physics;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // Bullet's world, which settles the clusters in pairs before it tests them.
  struct Dynamics : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void performDiscreteCollisionDetection() override;
  };
  Dynamics dynamics{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;

  std::vector<Collider*> colliders;  // registered
  std::vector<Rigidbody*> bodies;    // registered
  std::vector<std::unique_ptr<Cluster>> clusters;
  bool structureDirty = true;
  // Which colliders form clusters, keeping the clusters whose members stay the same.
  void formClusters();
  // Shape of a collider for its current scale (rebuilt when its setters or its scale changed);
  // false when it has none.
  bool ensureShape(ColliderBody& b, const Vec3& scale);

  // Bullet's ray and convex sweep through the broadphase, except that a cluster is first offered
  // to the callback's needsCollision as itself (a refusal skips it whole) and then member by member.
  void rayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb);
  void convexSweepTest(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                       btCollisionWorld::ConvexResultCallback& cb);

  // Two colliders in contact, `a` the one created first, so that event order follows creation
  // order (never addresses, which change with unrelated allocations).
  struct Pair {
    Collider* a;
    Collider* b;
    unsigned long long serialA, serialB;  // a->serial(), b->serial()
    bool trigger;
    bool announced;
    Vec3 point, normal;  // normal points from b toward a
    bool operator<(const Pair& o) const {
      return serialA != o.serialA ? serialA < o.serialA : serialB < o.serialB;
    }
    bool samePair(const Pair& o) const { return a == o.a && b == o.b; }
  };
  std::vector<Pair> touching;  // sorted by (serialA, serialB)

  // The events of one step: what began, went on and ended, each in pair order.
  struct Changes {
    std::vector<Pair> entered, stayed, exited;
  };
  // The pairs touching after the step, one per collider pair, sorted.
  std::vector<Pair> collectPairs();
  // Compares with the pairs of the step before and makes `now` the touching set.
  Changes diffPairs(std::vector<Pair> now);
  void deliverChanges(const Changes& changes);
  void deliverCollision(const Pair& p);
  // The live touching pair matching `p`, or nullptr (a callback may have ended it).
  Pair* findTouching(const Pair& p);
};

// Exact ray test against a box, sphere or capsule object: 1 hit (fraction along from→to and the
// world normal), 0 miss (or the ray starts inside), -1 another shape (ask Bullet).
int rayPrimitive(const btCollisionObject& o, const btVector3& from, const btVector3& to, float& fraction,
                 btVector3& normal);

// Bullet's sweep of an upright or tilted capsule against a heightfield (`terrain`), the same hits
// in the same order, without casting the triangles the capsule cannot reach on its way.
void sweepCapsuleOverTerrain(const btCapsuleShape& capsule, const btTransform& from, const btTransform& to,
                             const btCollisionObject& terrain,
                             btCollisionWorld::ConvexResultCallback& result);

// Helpers shared by the query and controller code.
bool layerAccepts(const Owner& o, unsigned mask, QueryTriggers triggers);
// Whether a pose (and scale) can enter the broadphase: a NaN or infinite bound corrupts its tree
// for every other object. Warns once naming the object when it cannot.
bool finitePose(const btTransform& frame, const Vec3& scale, const SceneObject& object);

}  // namespace engine::physics_detail
