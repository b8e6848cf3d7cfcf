#include "actors/DeerMovement.h"

#include <limits>

#include "actors/Locomotion.h"
#include "actors/WaypointGroup.h"
#include "engine/animation/clip_player.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/character_controller.h"

namespace actors {

using engine::Vec3;

void DeerMovement::fields(engine::Fields& f) {
  ENGINE_FIELD(f, GravityMult);
  ENGINE_FIELD(f, Slip);
  ENGINE_FIELD(f, moveSpeed);
  ENGINE_FIELD(f, runSpeed);
  ENGINE_FIELD(f, running);
  ENGINE_FIELD(f, waypointGroup);
  ENGINE_FIELD(f, currWayPoint);
  ENGINE_FIELD(f, minDist);
  ENGINE_FIELD(f, RunPose);
  ENGINE_FIELD(f, IdlePose1);
  ENGINE_FIELD(f, IdlePose2);
  ENGINE_FIELD(f, die);
  ENGINE_FIELD(f, walkPose);
  ENGINE_FIELD(f, timethink);
  ENGINE_FIELD(f, state);
  ENGINE_FIELD(f, DistanceToGround);
}

const engine::MessageTableBase* DeerMovement::messageTable() const {
  static const engine::MessageTable<DeerMovement> table{
      {"SetCurrWayPointIndex", &DeerMovement::SetCurrWayPointIndex}};
  return &table;
}

void DeerMovement::SetCurrWayPointIndex(int n) {
  // The index wraps round the loop at its next use, so the largest int need not overflow.
  currWayPointIndex = n < std::numeric_limits<int>::max() ? n + 1 : 0;
}

void DeerMovement::onStart() {
  characterController =
      engine::Ref<engine::CharacterController>(object().getComponent<engine::CharacterController>());
  waypointGroup = engine::Ref<WaypointGroup>(engine().findFirst<WaypointGroup>());
  once = false;
}

void DeerMovement::onFrame() {
  engine::CharacterController* controller = characterController.get();
  if (!controller) return warnOnce("controller", "has no character controller: it stands");
  think();
  isGrounded = GroundChecking();
  engine::ClipPlayer* clips = object().getComponentInChildren<engine::ClipPlayer>();
  const float dt = engine().time().delta();
  engine::SceneObject* waypoint = currWayPoint.get();
  if (state == 0 && waypoint) {
    const std::string& pose = running ? RunPose : walkPose;
    if (clips && clips->hasClip(pose)) clips->crossFade(pose, 0.3f);
    const Vec3 target = waypoint->transform().position();
    locomotion::turnToward(transform(), target, dt);
    moveDirection = locomotion::steer(moveDirection, transform().position(), target, Slip, dt);
  } else if (state == 1 || state == 0) {
    if (state == 1 && clips && clips->hasClip(IdlePose1)) clips->crossFade(IdlePose1, 0.3f);
    moveDirection = Vec3(0);  // grazing, or no waypoint to walk to
  }
  moveDirection.y = fallvelocity;
  controller->setSlopeLimit(running ? 75.0f : 45.0f);
  const float speed = running ? runSpeed : moveSpeed;
  locomotion::moveAndFall(*controller, moveDirection * speed, dt, isGrounded, GravityMult, fallvelocity);
}

void DeerMovement::think() {
  WaypointGroup* group = waypointGroup.get();
  if (!group || group->count() == 0)
    return warnOnce("route", "has no waypoint group with waypoints: it stands");
  if (timethink <= 0) {
    currWayPointIndex = group->wrapIndex(currWayPointIndex);
    currWayPoint = group->waypoint(currWayPointIndex);
    timethink = engine().random().range(100, 500);
    state = running ? 0 : engine().random().range(0, 2);
    return;
  }
  timethink -= 1;
  engine::SceneObject* waypoint = currWayPoint.get();
  if (waypoint && glm::distance(waypoint->transform().position(), transform().position()) <= minDist) {
    timethink = 0;
    currWayPointIndex = group->nextIndex(currWayPointIndex);
  }
  if (running && !once) {
    once = true;
    timethink = 0;  // a running deer picks its waypoint at once
  }
}

void DeerMovement::onControllerHit(const engine::ControllerHit& hit) {
  if (!running && hit.tag() == "Enivorment") state = 1;
}

bool DeerMovement::GroundChecking() {
  return locomotion::grounded(*this, characterController.get(), DistanceToGround);
}

void DeerMovement::warnOnce(const char* problem, const std::string& detail) {
  engine::log::warningOnce(fmt::format("DeerMovement.{}.{}", serial(), problem),
                           fmt::format("DeerMovement on '{}' {}", name(), detail));
}

}  // namespace actors
