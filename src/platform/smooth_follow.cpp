/*
 * Moves a camera behind its target after the frame's other movement. Each late frame first
 * advances a LerpCam blend of distance and height, with or without a target, and then eases
 * heading and height before placing the camera and turning it to the target.
 */
#include "platform/smooth_follow.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/fields.h"

namespace platform {

namespace {
// The fraction of the gap closed in dt at `rate` per second, frame-rate independent.
float ease(float rate, float dt) { return 1.0f - std::exp(-rate * dt); }

// Turns the short way round: from 350 to 10 the sum is 200, so delta is +20 and not -340.
float angleLerp(float from, float to, float t) {
  float delta = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
  return from + delta * t;
}
}  // namespace

void SmoothFollow::LerpCam(float goalDistance, float goalHeight, float speed) {
  goalDistance_ = goalDistance;
  goalHeight_ = goalHeight;
  blendSpeed_ = speed > 0 ? speed : 1;
  blending_ = true;
}

void SmoothFollow::onLateFrame() {
  const float dt = engine().time().delta();
  if (blending_) {
    const float t = ease(blendSpeed_, dt);
    distance += (goalDistance_ - distance) * t;
    height += (goalHeight_ - height) * t;
    // Exponential easing only approaches its goal, so the last centimetre is closed by assignment;
    // otherwise blending_ would stay set.
    if (std::abs(goalDistance_ - distance) < 0.01f && std::abs(goalHeight_ - height) < 0.01f) {
      distance = goalDistance_;
      height = goalHeight_;
      blending_ = false;
    }
  }
  if (!target) return;
  engine::Transform& self = transform();
  const engine::Transform& goal = target->transform();
  const engine::Vec3 goalPos = goal.position();
  const float yaw = angleLerp(self.euler().y, goal.euler().y, ease(rotationDamping, dt));
  const float y = self.position().y + (goalPos.y + height - self.position().y) * ease(heightDamping, dt);
  engine::Vec3 pos = goalPos - engine::quatFromEuler({0, yaw, 0}) * engine::kForward * distance;
  pos.y = y;
  self.setPosition(pos);
  self.lookAt(goalPos);
}

void SmoothFollow::fields(engine::Fields& f) {
  ENGINE_FIELD(f, target);
  ENGINE_FIELD(f, distance);
  ENGINE_FIELD(f, height);
  ENGINE_FIELD(f, heightDamping);
  ENGINE_FIELD(f, rotationDamping);
}

}  // namespace platform
