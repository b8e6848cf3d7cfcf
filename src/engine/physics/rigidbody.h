#pragma once
// A rigid body: makes its object's colliders a body that gravity, forces and contacts move; the
// object's transform follows the body after every physics step.
//
// Units: kg, m/s, rad/s, N. A kinematic body is moved by its transform only (and pushes dynamic
// bodies). Setting the transform of a dynamic body teleports it. A negative or zero mass counts
// as 1 kg (with one warning naming the object). The body's shape is the colliders on its own
// object (its triggers only when it has no solid collider); colliders on children stay scenery.
#include <memory>

#include "engine/core/object.h"

namespace engine {

namespace physics_detail {
struct RigidBody;
struct World;
}  // namespace physics_detail

enum class ForceMode {
  Force,           // N, applied over the step (scaled by mass)
  Impulse,         // N·s, an instant change of momentum
  VelocityChange,  // m/s, an instant change of velocity whatever the mass
  Acceleration,    // m/s², over the step whatever the mass
};

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void setMass(float mass);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool on);
  // Linear and angular damping (1/s), 0 = none.
  float drag() const { return drag_; }
  void setDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag);
  // In the object's local space; (0,0,0) is the object's origin.
  const Vec3& centerOfMass() const { return centerOfMass_; }
  void setCenterOfMass(const Vec3& local);
  Vec3 worldCenterOfMass() const;

  Vec3 velocity() const;
  void setVelocity(const Vec3& v);
  Vec3 angularVelocity() const;
  void setAngularVelocity(const Vec3& w);
  // Velocity of the body at a world point (m/s).
  Vec3 pointVelocity(const Vec3& worldPoint) const;

  void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
  // Moves a body to a pose now (a teleport for dynamic bodies).
  void movePosition(const Vec3& position);

  void onEnable() override;
  void onDisable() override;

  // Internal (this folder).
  physics_detail::RigidBody* body() const { return body_.get(); }

 private:
  friend struct physics_detail::World;
  std::unique_ptr<physics_detail::RigidBody> body_;
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  Vec3 centerOfMass_{0};
  Vec3 pendingVelocity_{0};
  Vec3 pendingAngular_{0};
  bool useGravity_ = true;
  bool kinematic_ = false;
};

}  // namespace engine
