#include "engine/physics/wheel_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/world.h"

namespace engine {

using physics_detail::Owner;
using physics_detail::toBt;
using physics_detail::toVec;

namespace {

constexpr float kTwoPi = 6.28318530718f;

// The ground ray of a wheel: solid colliders outside the vehicle itself.
struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
  WheelRay(const btVector3& from, const btVector3& to, const Rigidbody& vehicle, const Physics& physics)
      : ClosestRayResultCallback(from, to), vehicle(vehicle), physics(physics) {}
  // Stands in for the base class's group and mask test: the vehicle's layer decides what a wheel
  // can roll on, and the vehicle's own hierarchy is skipped so that the ray does not stop on the
  // chassis.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o =
        static_cast<const Owner*>(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
    if (!o || o->noContact || o->trigger) return false;
    if (!physics.layersCollide(vehicle.object().layer(), o->layer)) return false;
    const SceneObject* obj = o->object();
    return obj && !obj->transform().isChildOf(vehicle.transform());
  }
  // Keeps the part that was hit so that colliderAt can name the member of a compound body; a hit
  // without shape info counts as part 0.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  }
  const Rigidbody& vehicle;
  const Physics& physics;
  int part = 0;
};

}  // namespace

namespace physics_detail {

void Vehicle::update(RigidBody& rb, World& world, float dt) {
  if (!rb.inWorld || rb.self->isKinematic() || dt <= 0) return;
  btRigidBody& body = *rb.body;
  const Rigidbody& self = *rb.self;
  const Quat rot = toQuat(body.getWorldTransform().getRotation());
  const Vec3 up = rot * kUp;
  const Vec3 com = toVec(body.getCenterOfMassPosition());
  int active = 0;
  for (WheelCollider* w : rb.wheels)
    if (w->activeAndEnabled()) ++active;
  if (active == 0) return;
  const float share = self.mass() / static_cast<float>(active);

  for (WheelCollider* w : rb.wheels) {
    if (!w->activeAndEnabled()) continue;
    const Vec3 mount = w->transform().position();
    const float reach = w->suspension_ + w->radius_;
    WheelRay ray(toBt(mount), toBt(mount - up * reach), self, world.physics);
    world.rayTest(toBt(mount), toBt(mount - up * reach), ray);
    const Quat steer = glm::angleAxis(glm::radians(w->steerAngle_), kUp);
    Vec3 forward = rot * (steer * kForward);
    float compression = 0;
    w->grounded_ = ray.hasHit();
    if (w->grounded_) {
      const Vec3 point = toVec(ray.m_hitPointWorld);
      const Vec3 normal = glm::normalize(toVec(ray.m_hitNormalWorld));
      compression = std::clamp(reach - ray.m_closestHitFraction * reach, 0.0f, w->suspension_);
      const Vec3 vPoint = toVec(body.getVelocityInLocalPoint(toBt(point - com)));
      const float closing = -glm::dot(vPoint, up);
      const float load = std::max(0.0f, w->spring_ * compression + w->damper_ * closing);
      body.applyForce(toBt(up * load), toBt(point - com));

      forward -= normal * glm::dot(forward, normal);
      if (glm::length(forward) > 1e-6f) forward = glm::normalize(forward);
      const Vec3 side = glm::cross(normal, forward);
      const float vFwd = glm::dot(vPoint, forward), vSide = glm::dot(vPoint, side);
      // Drive and brake along the wheel; grip cancels sliding sideways; both within friction.
      float along = w->motorTorque_ / std::max(w->radius_, 0.01f);
      const float brake = w->brakeTorque_ / std::max(w->radius_, 0.01f);
      if (brake > 0) {
        const float stop = std::abs(vFwd) * share / dt;
        along -= (vFwd >= 0 ? 1.0f : -1.0f) * std::min(brake, stop);
      }
      float across = -vSide * share / dt;
      const float grip = w->friction_ * std::max(load, share * 9.81f * 0.25f);
      const float total = std::sqrt(along * along + across * across);
      if (total > grip && total > 0) {
        along *= grip / total;
        across *= grip / total;
      }
      // Tyre forces act at the height of the centre of mass (no roll from cornering).
      const Vec3 at = point + up * glm::dot(com - point, up);
      body.applyForce(toBt(forward * along + side * across), toBt(at - com));
      const float omega = vFwd / std::max(w->radius_, 0.01f);
      w->rpm_ = omega * 60.0f / kTwoPi;
      w->contactPoint_ = point;
      w->contactNormal_ = normal;
      const Owner* o = static_cast<const Owner*>(ray.m_collisionObject->getUserPointer());
      w->ground_ = o ? o->colliderAt(ray.part) : nullptr;
    } else {
      // A wheel in the air spins down slowly, or up under torque (a 20 kg wheel; a radius of 0
      // would give it no inertia and an infinite spin).
      const float r = std::max(w->radius_, 0.01f);
      const float inertia = 0.5f * 20.0f * r * r;
      float omega = w->rpm_ * kTwoPi / 60.0f;
      omega += w->motorTorque_ / inertia * dt;
      const float brake = w->brakeTorque_ / inertia * dt;
      omega = std::abs(omega) <= brake ? 0 : omega - (omega > 0 ? brake : -brake);
      w->rpm_ = omega * 0.99f * 60.0f / kTwoPi;
      w->ground_ = nullptr;
    }
    w->spin_ = std::fmod(w->spin_ + w->rpm_ * kTwoPi / 60.0f * dt, kTwoPi);
    w->compression_ = compression;
  }
  body.activate(true);
}

// Must follow the write-back of the body's transform, which it reads. The centre hangs by the
// unused travel: 0.3 - 0.14 = 0.16 below the mount, one radius above the hit.
void Vehicle::pose(RigidBody& rb) {
  const Quat rot = rb.self->transform().rotation();
  const Vec3 up = rot * kUp;
  for (WheelCollider* w : rb.wheels) {
    const Quat steer = glm::angleAxis(glm::radians(w->steerAngle_), kUp);
    w->wheelPos_ = w->transform().position() - up * (w->suspension_ - w->compression_);
    w->wheelRot_ = rot * steer * glm::angleAxis(w->spin_, kRight);
  }
}

// Clearing body_ keeps a wheel's later onDisable or destructor from reaching for this body.
void Vehicle::detach(RigidBody& rb) {
  for (WheelCollider* w : rb.wheels) w->body_ = nullptr;
  rb.wheels.clear();
}

}  // namespace physics_detail

WheelCollider::WheelCollider() = default;

WheelCollider::~WheelCollider() {
  if (body_) {
    auto& list = body_->body()->wheels;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
}

void WheelCollider::setRadius(float r) {
  if (r < 0) {
    log::warningOnce("physics.wheel.radius." + object().name(),
                     fmt::format("wheel on '{}': radius {} is negative, using 0", object().name(), r));
    r = 0;
  }
  radius_ = r;
}

void WheelCollider::setSuspensionDistance(float d) { suspension_ = d < 0 ? 0 : d; }

void WheelCollider::onEnable() {
  body_ = object().getComponentInParent<Rigidbody>();
  if (!body_) {
    log::warningOnce(
        "physics.wheel.body." + object().name(),
        fmt::format("wheel on '{}' has no rigid body above it: it does nothing", object().name()));
    return;
  }
  // The search keeps a wheel from being listed twice, which would count its share and apply its
  // forces twice.
  auto& list = body_->body()->wheels;
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  wheelPos_ = transform().position();
  wheelRot_ = transform().rotation();
}

void WheelCollider::onDisable() {
  if (!body_) return;
  auto& list = body_->body()->wheels;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  body_ = nullptr;
}

void WheelCollider::worldPose(Vec3& position, Quat& rotation) const {
  position = wheelPos_;
  rotation = wheelRot_;
}

// The body_ test is needed because onDisable leaves grounded_ as it was. The collider can come
// back null even when the result is true.
bool WheelCollider::groundHit(Vec3& point, Vec3& normal, Collider*& collider) const {
  if (!grounded_ || !body_) return false;
  point = contactPoint_;
  normal = contactNormal_;
  collider = ground_;
  return true;
}

}  // namespace engine
