/*
 * Drives a deer with a small state machine: thinking picks a waypoint and a state, the state
 * selects the clip and moveDirection, and moveAndFall applies the result. The steps share the
 * Locomotion fields, so their order within onFrame matters.
 */
#include "actors/DeerMovement.h"

#include "actors/WaypointGroup.h"
#include "engine/animation/clip_player.h"
#include "engine/core/engine.h"
#include "engine/physics/character_controller.h"

namespace actors {

DeerMovement::DeerMovement() {
  moveSpeed = 1.5f;
  runSpeed = 6;
}

void DeerMovement::fields(engine::Fields& f) {
  speedFields(f);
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

void DeerMovement::onStart() {
  cacheController();
  // The route the designer gave stays; only a deer without one takes the scene's first group.
  if (!waypointGroup) waypointGroup = engine::Ref<WaypointGroup>(engine().findFirst<WaypointGroup>());
  once = false;
}

void DeerMovement::onFrame() {
  if (!characterController) return warnOnce("controller", "has no character controller: it stands");
  // routeReady has to come first, as thinking dereferences the waypoint group without a null check
  // of its own.
  if (routeReady()) thinkAndChoose();
  groundCheck();
  engine::ClipPlayer* clips = object().getComponentInChildren<engine::ClipPlayer>();
  engine::SceneObject* waypoint = currWayPoint.get();
  if (state == 0 && waypoint) {
    crossFade(clips, running ? RunPose : walkPose, 0.3f);
    turnToward(waypoint->transform().position());
    steerToward(waypoint->transform().position());
  } else if (state == 1 || state == 0) {
    if (state == 1) crossFade(clips, IdlePose1, 0.3f);
    stop();  // grazing, or no waypoint to walk to
  }
  // Replaces the height part left by the steering, so it must follow steerToward and stop.
  // moveAndFall multiplies it by the speed as well.
  moveDirection.y = fallvelocity;
  characterController->setSlopeLimit(running ? 75.0f : 45.0f);
  moveAndFall(running ? runSpeed : moveSpeed);
}

void DeerMovement::thinkAndChoose() {
  if (think()) {
    // The upper end is exclusive: a walking deer gets 0 or 1, a running one gets 0.
    state = running ? 0 : engine().random().range(0, 2);
    return;
  }
  if (running && !once) {
    once = true;
    // Without once, the counter would be zeroed again after each think, and the deer would think
    // every second frame.
    timethink = 0;  // a running deer picks its waypoint at once
  }
}

void DeerMovement::onControllerHit(const engine::ControllerHit& hit) {
  if (!running && hit.tag() == "Enivorment") state = 1;
}

}  // namespace actors
