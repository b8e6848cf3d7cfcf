#pragma once
// The physics service: layers and their collision matrix, gravity, ray and sphere casts, and the
// world step that moves rigid bodies and raises trigger and collision events.
//
// Get it with engine.service<engine::Physics>(). Distances are metres, times seconds. Layers are
// 0..31; rays never hit layer kIgnoreRaycastLayer. Pointers in query results are valid until the
// next frame (hold a Ref across frames). Everything runs on the engine's thread.
// Colliders catch up with their transforms at every physics step and at the first query or
// controller move of each frame and step; syncTransforms() makes a later change visible at once.
#include <array>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"

namespace engine {

class Collider;
class Rigidbody;
class CharacterController;
class WheelCollider;
class SceneObject;

namespace physics_detail {
struct World;
}

// Whether trigger colliders count for a query.
enum class QueryTriggers { Collide, Ignore };

struct RayHit {
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
  Collider* collider = nullptr;
  // The scene object of the collider (nullptr when there is no hit).
  SceneObject* object() const;
  Rigidbody* rigidbody() const;
};

// A contact of a rigid body, passed to onCollisionEnter of both sides. `collider` is the other
// side; the normal points from the other side toward this side; relativeVelocity is this side's
// velocity minus the other's at the contact (m/s).
struct Collision {
  Collider* collider = nullptr;
  Vec3 point{0};
  Vec3 normal{0};
  Vec3 relativeVelocity{0};
  SceneObject* object() const;
  Rigidbody* rigidbody() const;
};

// World-space triangles of the colliders marked walkable (static scenery for navigation).
// Triangles wind so that cross(v1 - v0, v2 - v0) points out of the solid (up on a floor).
struct WalkableGeometry {
  std::vector<Vec3> vertices;
  std::vector<int> indices;  // three per triangle
};

class Physics : public Service {
 public:
  explicit Physics(Engine& engine);
  int rank() const override { return kPhysics; }
  ~Physics() override;
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // --- layers ---
  // Names default to "Default" (0), "TransparentFX" (1), "Ignore Raycast" (2), "Water" (4),
  // "UI" (5), others empty. layerFromName gives -1 for an unknown name.
  void setLayerName(int layer, std::string name);
  int layerFromName(std::string_view name) const;
  const std::string& nameOfLayer(int layer) const;
  // Mask of the named layers (unknown names add nothing).
  template <class... Names>
  unsigned layerMask(const Names&... names) const {
    unsigned m = 0;
    ((m |= layerBit(layerFromName(names))), ...);
    return m;
  }
  // Whether colliders on layers a and b touch (symmetric). All pairs collide by default.
  void setLayersCollide(int a, int b, bool collide);
  bool layersCollide(int a, int b) const;
  // The layers that layer `layer` collides with.
  unsigned collisionMask(int layer) const;

  Vec3 gravity() const { return gravity_; }
  void setGravity(const Vec3& g);

  // --- queries ---
  // The nearest hit along the ray within maxDistance (metres along the normalised direction).
  // A zero-length direction or a non-positive distance hits nothing.
  bool raycast(const Vec3& origin, const Vec3& direction, RayHit& hit,
               float maxDistance = std::numeric_limits<float>::infinity(), unsigned mask = kAllLayers,
               QueryTriggers triggers = QueryTriggers::Collide);
  bool raycast(const Vec3& origin, const Vec3& direction,
               float maxDistance = std::numeric_limits<float>::infinity(), unsigned mask = kAllLayers,
               QueryTriggers triggers = QueryTriggers::Collide);
  // Every collider the ray crosses, one hit each, nearest first; none on `besides` or below it
  // (a character asking what lies under it, not counting its own parts).
  std::vector<RayHit> raycastAll(const Vec3& origin, const Vec3& direction,
                                 float maxDistance = std::numeric_limits<float>::infinity(),
                                 unsigned mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide,
                                 const Transform* besides = nullptr);
  // The first collider a sphere of `radius` touches when swept along the ray. Colliders that
  // already overlap the sphere at the origin are not reported. A negative radius hits nothing
  // (one warning); radius 0 is a ray. Rays that start inside a box, sphere or capsule miss it.
  bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, RayHit& hit,
                  float maxDistance = std::numeric_limits<float>::infinity(), unsigned mask = kAllLayers,
                  QueryTriggers triggers = QueryTriggers::Collide);

  // Triangles of every enabled, walkable collider on an active object (box, mesh, terrain).
  WalkableGeometry walkableGeometry() const;

  // --- the step (called by the engine) ---
  void physicsStep(float dt) override;
  // Brings every collider up to its object's transform now (queries and moves do this lazily).
  void syncTransforms();

  // Internal: the Bullet world behind the service (only this folder knows its type).
  physics_detail::World& world() { return *world_; }

 private:
  Engine& engine_;
  std::unique_ptr<physics_detail::World> world_;
  std::array<std::string, kLayerCount> layerNames_;
  std::array<unsigned, kLayerCount> collideMasks_;
  Vec3 gravity_{0, -9.81f, 0};
};

}  // namespace engine
