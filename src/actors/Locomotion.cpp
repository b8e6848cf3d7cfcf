#include "actors/Locomotion.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"

namespace actors::locomotion {
namespace {

using engine::Vec3;

constexpr float kFallAcceleration = -90;  // times GravityMult, per second
constexpr float kGroundMargin = 0.1f;     // added to DistanceToGround

Vec3 unitToward(const Vec3& from, const Vec3& to) {
  const Vec3 d = to - from;
  const float len = glm::length(d);
  return len > 1e-6f ? d / len : Vec3(0);
}

}  // namespace

Vec3 steer(const Vec3& moveDirection, const Vec3& from, const Vec3& point, float slip, float dt) {
  return glm::mix(moveDirection, unitToward(from, point), std::clamp(slip * dt, 0.0f, 1.0f));
}

void turnToward(engine::Transform& t, const Vec3& point, float dt) {
  const Vec3 u = unitToward(t.position(), point);
  if (u == Vec3(0)) return;
  const engine::Quat from = t.rotation();
  engine::Quat to = engine::lookRotation(u, engine::kUp);
  if (glm::dot(from, to) < 0) to = -to;  // the short way round
  const float k = std::clamp(5 * dt, 0.0f, 1.0f);
  t.setRotation(glm::normalize(from * (1 - k) + to * k));
}

bool grounded(engine::Component& animal, engine::CharacterController* controller, float distanceToGround) {
  if (!controller) return false;
  if (controller->isGrounded()) return true;
  Vec3 lo, hi;
  if (!controller->bounds(lo, hi)) return false;
  // Taken from the transform, as the collider's own box may not have caught up with this frame's move.
  engine::Transform& t = animal.transform();
  const Vec3 centre = t.position() + t.rotation() * controller->center();
  auto& physics = animal.engine().service<engine::Physics>();
  // The animal's own parts (its alert volume is a trigger) stand under its centre; they are not ground.
  for (const engine::RayHit& hit : physics.raycastAll(centre, -engine::kUp, distanceToGround + kGroundMargin,
                                                      engine::kAllLayers, engine::QueryTriggers::Ignore)) {
    engine::SceneObject* o = hit.object();
    if (o && !o->transform().isChildOf(t)) return true;
  }
  return false;
}

void moveAndFall(engine::CharacterController& controller, const Vec3& velocity, float dt, bool grounded,
                 float gravityMult, float& fallvelocity) {
  controller.move(velocity * dt);
  // Landing ends a fall: the next fall starts from rest, not at the speed the last one reached.
  if (controller.collisionFlags() & engine::kCollidedBelow)
    fallvelocity = 0;
  else if (!grounded)
    fallvelocity += gravityMult * kFallAcceleration * dt;
}

}  // namespace actors::locomotion
