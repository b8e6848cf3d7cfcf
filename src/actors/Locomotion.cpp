#include "actors/Locomotion.h"

#include <algorithm>
#include <limits>

#include "actors/WaypointGroup.h"
#include "engine/animation/clip_player.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"

namespace actors {
namespace {

using engine::Vec3;

constexpr float kFallAcceleration = -90;  // times GravityMult, per second
constexpr float kGroundMargin = 0.1f;     // added to DistanceToGround
constexpr float kTurnRate = 5;            // turning eases by 5 x frame time

Vec3 unitToward(const Vec3& from, const Vec3& to) {
  const Vec3 d = to - from;
  const float len = glm::length(d);
  return len > 1e-6f ? d / len : Vec3(0);
}

}  // namespace

const engine::MessageTableBase* Locomotion::messageTable() const {
  static const engine::MessageTable<Locomotion> table{
      {"SetCurrWayPointIndex", &Locomotion::SetCurrWayPointIndex}};
  return &table;
}

void Locomotion::SetCurrWayPointIndex(int n) {
  // n + 1 would overflow at the largest int; the index wraps round the loop at its next use anyway.
  currWayPointIndex = n < std::numeric_limits<int>::max() ? n + 1 : 0;
}

bool Locomotion::GroundChecking() {
  engine::CharacterController* controller = characterController.get();
  if (!controller) return false;
  if (controller->isGrounded()) return true;
  Vec3 lo, hi;
  if (!controller->bounds(lo, hi)) return false;
  // Taken from the transform, as the collider's own box may not have caught up with this frame's move.
  engine::Transform& t = transform();
  const Vec3 centre = t.position() + t.rotation() * controller->center();
  auto& physics = engine().service<engine::Physics>();
  // The animal's own parts (its alert volume is a trigger) stand under its centre; they are not ground.
  return !physics
              .raycastAll(centre, -engine::kUp, DistanceToGround + kGroundMargin, engine::kAllLayers,
                          engine::QueryTriggers::Ignore, &t)
              .empty();
}

void Locomotion::speedFields(engine::Fields& f) {
  ENGINE_FIELD(f, GravityMult);
  ENGINE_FIELD(f, Slip);
  ENGINE_FIELD(f, moveSpeed);
  ENGINE_FIELD(f, runSpeed);
}

void Locomotion::cacheController() {
  characterController =
      engine::Ref<engine::CharacterController>(object().getComponent<engine::CharacterController>());
}

void Locomotion::routeOrFirstGroup() {
  if (!waypointGroup) waypointGroup = engine::Ref<WaypointGroup>(engine().findFirst<WaypointGroup>());
}

bool Locomotion::routeReady() {
  WaypointGroup* group = waypointGroup.get();
  if (!group) {
    warnOnce("route", "has no waypoint group and the scene has none: it stands");
    return false;
  }
  return group->count() > 0;  // an empty group warned at its own start
}

bool Locomotion::think() {
  if (timethink <= 0) {
    takeWayPoint();
    timethink = engine().random().range(100, 500);
    return true;
  }
  timethink -= 1;
  advanceOnArrival();
  return false;
}

void Locomotion::takeWayPoint() {
  const WaypointGroup& group = *waypointGroup;
  currWayPointIndex = group.wrapIndex(currWayPointIndex);
  currWayPoint = group.waypoint(currWayPointIndex);
}

bool Locomotion::advanceOnArrival() {
  engine::SceneObject* waypoint = currWayPoint.get();
  if (!waypoint || !within(*waypoint, minDist)) return false;
  timethink = 0;
  currWayPointIndex = waypointGroup->nextIndex(currWayPointIndex);
  return true;
}

bool Locomotion::within(const engine::SceneObject& o, float distance) const {
  return glm::distance(o.transform().position(), transform().position()) <= distance;
}

void Locomotion::steerToward(const Vec3& point) {
  const float t = std::clamp(Slip * engine().time().delta(), 0.0f, 1.0f);
  moveDirection = glm::mix(moveDirection, unitToward(transform().position(), point), t);
}

void Locomotion::turnToward(const Vec3& point) {
  engine::Transform& t = transform();
  const Vec3 u = unitToward(t.position(), point);
  if (u == Vec3(0)) return;
  const engine::Quat from = t.rotation();
  engine::Quat to = engine::lookRotation(u, engine::kUp);
  if (glm::dot(from, to) < 0) to = -to;  // the short way round
  const float k = std::clamp(kTurnRate * engine().time().delta(), 0.0f, 1.0f);
  t.setRotation(glm::normalize(from * (1 - k) + to * k));
}

void Locomotion::moveAndFall(float speed) {
  engine::CharacterController& controller = *characterController;
  const float dt = engine().time().delta();
  controller.move(moveDirection * speed * dt);
  // Landing ends a fall: the next fall starts from rest, not at the speed the last one reached.
  if (controller.collisionFlags() & engine::kCollidedBelow)
    fallvelocity = 0;
  else if (!isGrounded)
    fallvelocity += GravityMult * kFallAcceleration * dt;
}

bool Locomotion::clipReady(engine::ClipPlayer* player, const std::string& clip) {
  if (!player || clip.empty()) return false;
  if (player->hasClip(clip)) return true;
  warnOnce(("clip." + clip).c_str(), "has no clip '" + clip + "': it moves without it");
  return false;
}

void Locomotion::crossFade(engine::ClipPlayer* player, const std::string& clip, float seconds) {
  if (clipReady(player, clip)) player->crossFade(clip, seconds);
}

const std::string& Locomotion::kind() const {
  // Once per component: a broken animal warns (once per problem) from every frame.
  if (kind_.empty()) {
    kind_ = typeName();  // "actors::DeerMovement": the class name alone
    if (const std::size_t colons = kind_.rfind("::"); colons != std::string::npos) kind_.erase(0, colons + 2);
  }
  return kind_;
}

void Locomotion::warnOnce(const char* problem, const std::string& detail) {
  engine::log::warningOnce(fmt::format("{}.{}.{}", kind(), serial(), problem),
                           fmt::format("{} on '{}' {}", kind(), name(), detail));
}

}  // namespace actors
