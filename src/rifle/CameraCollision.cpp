/*
 * Keeps a camera in view of its parent by working along one axis, from a helper object at the
 * focus to a second one marking the resting spot. Start-up creates both helpers and counts the
 * zoom steps available. Each frame the wheel moves only the resting spot; the sweep then runs to
 * that new spot and moves the camera itself, so scrolling has to come first.
 */
#include "rifle/CameraCollision.h"

#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"

namespace rifle {

namespace {

// Moves `from` toward `to` by at most `maxStep`, landing on `to` when it is nearer.
engine::Vec3 moveTowards(engine::Vec3 from, engine::Vec3 to, float maxStep) {
  engine::Vec3 d = to - from;
  float len = glm::length(d);
  // The zero-length test keeps the division below from running on coinciding points. For points 3
  // m apart, a step of 1 moves 1 m and a step of 5 lands on the target.
  if (len <= maxStep || len == 0) return to;
  return from + d / len * maxStep;
}

// Beyond this distance the camera takes the hit point; nearer, it keeps behind the focus.
constexpr float kNearLimit = 6;
constexpr float kFollowSpeed = 5;  // metres per game second

}  // namespace

void CameraHit::fields(engine::Fields& f) {
  ENGINE_FIELD(f, any);
  ENGINE_FIELD(f, point);
  ENGINE_FIELD(f, distance);
  ENGINE_FIELD(f, object);
}

void CameraCollision::onStart() {
  engine::Transform* parent = transform().parent();
  if (!parent) {
    engine::log::warning("CameraCollision on '{}': the camera has no parent to focus on", name());
    // Marks the problem as reported, so onFrame, which finds no helpers, doesn't log a second
    // warning.
    warned_ = true;
    return;
  }
  focusPoint = &parent->object();
  engine::SceneObject& spot = engine().createObject("CameraSpot", parent);
  spot.transform().setPosition(transform().position());
  engine::SceneObject& follow = engine().createObject("CameraFollow", parent);
  follow.transform().setPosition(parent->position());
  // Needs the position set just before, since the direction is taken from there. The resulting
  // forward points from the focus to the camera and is the axis for both zooming and the sweep.
  follow.transform().lookAt(transform().position());
  camSpot = &spot;
  camFollow = &follow;
  float distance = glm::length(transform().position() - parent->position());
  // A tiny zoomDistance gives more steps than an int holds; converting those would be undefined.
  const float steps = zoomDistance > 0 ? distance / zoomDistance : 0;
  // The negated test also sends NaN to 0. A camera 4.6 m away with zoomDistance 1 gets 4 steps.
  maxZoomIn = !(steps >= 0)                                                  ? 0
              : steps >= static_cast<float>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                             : static_cast<int>(steps);
}

void CameraCollision::onFrame() {
  if (!camSpot || !camFollow) {
    if (!warned_) engine::log::warning("CameraCollision on '{}': its spot or follow object is gone", name());
    warned_ = true;
    return;
  }
  scroll();
  follow();
}

void CameraCollision::scroll() {
  float wheel = engine().service<engine::Input>().getAxis("Mouse ScrollWheel");
  engine::Transform& spot = camSpot->transform();
  engine::Vec3 forward = camFollow->transform().forward();
  if (wheel > 0 && canScroll && maxZoomIn > 0) {
    spot.setPosition(spot.position() - forward);
    // Each step moves one unit between the two budgets, so their sum stays the same: 5 out and 4
    // in become 6 and 3.
    ++maxZoomOut;
    --maxZoomIn;
  } else if (wheel < 0 && maxZoomOut > 0) {
    spot.setPosition(spot.position() + forward);
    --maxZoomOut;
    ++maxZoomIn;
  }
}

void CameraCollision::follow() {
  engine::Transform& follow = camFollow->transform();
  engine::Vec3 origin = follow.position();
  engine::Vec3 forward = follow.forward();
  engine::Vec3 spot = camSpot->transform().position();
  engine::Vec3 camera = transform().position();
  float step = kFollowSpeed * engine().time().delta();

  engine::RayHit rayHit;
  float reach = glm::length(spot - origin);
  // The sweep ends at the resting spot, so obstacles beyond it are ignored. With the spot on the
  // focus there is nothing to sweep, which counts as no hit.
  bool any = reach > 0 &&
             engine().service<engine::Physics>().sphereCast(origin, detectionRadius, forward, rayHit, reach);
  hit.any = any;
  // A miss clears the details, so no reader sees the previous frame's obstacle.
  hit.point = any ? rayHit.point : engine::Vec3(0);
  hit.distance = any ? rayHit.distance : 0;
  hit.object = any ? rayHit.object() : nullptr;
  if (!any) {
    transform().setPosition(moveTowards(camera, spot, step));
    return;
  }
  float cameraDistance = glm::length(camera - origin);
  float hitDistance = glm::length(rayHit.point - origin);
  engine::Vec3 inFront = rayHit.point - forward;  // one metre back toward the focus
  // A camera beyond the obstacle jumps at once, without smoothing. At 8 m with a hit 7 m along the
  // axis it goes to 6 m; at 5 m with a hit at 3 m it goes one metre behind the focus along its own
  // view.
  if (cameraDistance > hitDistance) {
    transform().setPosition(cameraDistance > kNearLimit ? inFront : origin - transform().forward());
  } else if (cameraDistance > kNearLimit) {
    // Already on the near side, a distant camera glides; one within the limit stays where it is.
    transform().setPosition(moveTowards(camera, inFront, step));
  }
}

void CameraCollision::fields(engine::Fields& f) {
  ENGINE_FIELD(f, canScroll);
  ENGINE_FIELD(f, focusPoint);
  ENGINE_FIELD(f, detectionRadius);
  ENGINE_FIELD(f, zoomDistance);
  ENGINE_FIELD(f, maxZoomOut);
  ENGINE_FIELD(f, maxZoomIn);
  ENGINE_FIELD(f, hit);
  ENGINE_FIELD(f, camFollow);
  ENGINE_FIELD(f, camSpot);
}

}  // namespace rifle
