#pragma once
// A wheel of a vehicle: a suspended ray-cast wheel on the Rigidbody of its object or of the
// nearest ancestor. It drives with motor torque, brakes with brake torque and steers.
//
// Units: metres, N·m, degrees; the wheel's rest position is its object's position relative to the
// body, it points down the body's -Y and rolls along the body's +Z. Spring in N/m, damper in
// N·s/m. A wheel without a Rigidbody above it does nothing (one warning naming the object).
#include <memory>

#include "engine/core/object.h"

namespace engine {

class Collider;
class Rigidbody;

namespace physics_detail {
struct Vehicle;
}

class WheelCollider : public Component {
 public:
  WheelCollider();
  ~WheelCollider() override;

  float radius() const { return radius_; }
  void setRadius(float r);
  // Suspension travel (metres), spring (N/m) and damper (N·s/m).
  float suspensionDistance() const { return suspension_; }
  void setSuspensionDistance(float d);
  float spring() const { return spring_; }
  void setSpring(float s) { spring_ = s < 0 ? 0 : s; }
  float damper() const { return damper_; }
  void setDamper(float d) { damper_ = d < 0 ? 0 : d; }
  // Sideways and forward grip (a friction coefficient, 1 = rubber on asphalt).
  float friction() const { return friction_; }
  void setFriction(float f) { friction_ = f < 0 ? 0 : f; }

  float motorTorque() const { return motorTorque_; }
  void setMotorTorque(float t) { motorTorque_ = t; }
  float brakeTorque() const { return brakeTorque_; }
  void setBrakeTorque(float t) { brakeTorque_ = t < 0 ? 0 : t; }
  float steerAngle() const { return steerAngle_; }
  void setSteerAngle(float degrees) { steerAngle_ = degrees; }

  // Revolutions per minute (positive rolling forward).
  float rpm() const { return rpm_; }
  bool isGrounded() const { return grounded_; }
  // The wheel's centre and rotation in world space (steer and spin included).
  void worldPose(Vec3& position, Quat& rotation) const;
  // The ground under the wheel: false when it touches nothing.
  bool groundHit(Vec3& point, Vec3& normal, Collider*& collider) const;

  void onEnable() override;
  void onDisable() override;

 private:
  friend struct physics_detail::Vehicle;
  Rigidbody* body_ = nullptr;
  float radius_ = 0.4f;
  float suspension_ = 0.3f;
  float spring_ = 35000;
  float damper_ = 4500;
  float friction_ = 1.0f;
  float motorTorque_ = 0;
  float brakeTorque_ = 0;
  float steerAngle_ = 0;
  float rpm_ = 0;
  float spin_ = 0;  // radians
  float compression_ = 0;
  bool grounded_ = false;
  Vec3 contactPoint_{0};
  Vec3 contactNormal_{0};
  Collider* ground_ = nullptr;
  Vec3 wheelPos_{0};
  Quat wheelRot_{1, 0, 0, 0};
};

}  // namespace engine
