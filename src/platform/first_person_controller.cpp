/*
 * Turns look and move input into body yaw, camera pitch and a walking velocity. Each frame the
 * controller updates its angles, gives the motor a world direction based on the new yaw, then
 * decays the view effects and writes their sum to the camera. The motor combines that direction
 * with its own fall speed in a single move of the character controller. The two meet in
 * inputMoveDirection, which an enabled controller overwrites every frame.
 */
#include "platform/first_person_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/character_controller.h"
#include "engine/render/camera.h"

namespace platform {

namespace {
constexpr float kTwoPi = 6.28318530718f;
}

// --- CharacterMotor ---

void CharacterMotor::onCreate() { controller_ = object().getComponent<engine::CharacterController>(); }

Vec3 CharacterMotor::velocity() const { return controller_ ? controller_->velocity() : Vec3(0); }

bool CharacterMotor::grounded() const { return controller_ && controller_->isGrounded(); }

void CharacterMotor::onFrame() {
  engine::CharacterController* cc = controller_.get();
  if (!cc || !cc->activeAndEnabled()) return;
  float dt = engine().time().delta();
  if (dt <= 0) return;
  Vec3 dir(inputMoveDirection.x, 0, inputMoveDirection.z);
  float len = glm::length(dir);
  // Only lengths above 1 are cut, so (1, 0, 1) becomes about 0.71 on each axis and diagonals are
  // no faster, while a half-pushed stick still walks at half speed.
  if (len > 1) dir /= len;
  Vec3 horizontal = dir * (maxSpeed * speedBoost);
  // A jump starts on the press, not while the button stays held.
  bool jumpPressed = inputJump && !jumpHeld_;
  // Updated in the air as well, so a button pressed before landing and kept down does not jump on
  // touching the ground.
  jumpHeld_ = inputJump;
  if (cc->isGrounded()) {
    fallSpeed_ = canJump && jumpPressed ? jumpSpeed : -1.0f;  // a small push keeps ground contact
  } else {
    // With the default jump speed of 5 and gravity of 20, the rise lasts about 0.25 s and reaches
    // roughly 0.6 m.
    fallSpeed_ -= gravity * dt;
  }
  unsigned flags = cc->move((horizontal + Vec3(0, fallSpeed_, 0)) * dt);
  // Without this the body would hang under a ceiling until gravity had used up the rising speed.
  if ((flags & engine::kCollidedAbove) && fallSpeed_ > 0) fallSpeed_ = 0;
}

void CharacterMotor::fields(engine::Fields& f) {
  ENGINE_FIELD(f, maxSpeed);
  ENGINE_FIELD(f, speedBoost);
  ENGINE_FIELD(f, gravity);
  ENGINE_FIELD(f, jumpSpeed);
  ENGINE_FIELD(f, canJump);
}

// --- FirstPersonController ---

void FirstPersonController::onCreate() {
  // Starts from the yaw the object was placed with; otherwise the first look would snap the body
  // to 0.
  yaw_ = transform().localEuler().y;
  if (!viewCamera) viewCamera = object().getComponentInChildren<engine::Camera>(true);
}

CharacterMotor* FirstPersonController::motor() const { return object().getComponent<CharacterMotor>(); }

Vec3 FirstPersonController::velocity() const {
  CharacterMotor* m = motor();
  return m ? m->velocity() : Vec3(0);
}

void FirstPersonController::HideGun(bool show) {
  if (gunCamera) gunCamera->setEnabled(show);
}

void FirstPersonController::onFrame() {
  float dt = engine().time().delta();
  look();
  if (CharacterMotor* m = motor()) m->inputMoveDirection = transform().rotation() * moveInput;
  decay(dt);
  applyView();
}

void FirstPersonController::onDisable() {
  lookDelta_ = Vec2(0);
  // The motor is a separate component and may go on running, so a direction left here would keep
  // the body walking.
  if (CharacterMotor* m = motor()) m->inputMoveDirection = Vec3(0);
}

void FirstPersonController::look() {
  float before = pitch_;
  float dx = lookInput.x * sensitivityX * sensitivityXMult;
  float dy = lookInput.y * sensitivityY * sensitivityYMult;
  // A NaN added to yaw_ would stay there for good, so a bad axis value counts as no motion.
  if (!std::isfinite(dx)) dx = 0;
  if (!std::isfinite(dy)) dy = 0;
  // The sign is kept, so yaw lies between -360 and 360: 350 + 20 gives 10, and -350 - 20 gives
  // -10.
  yaw_ = std::fmod(yaw_ + dx, 360.0f);
  pitch_ = std::clamp(pitch_ + dy, minimumY, maximumY);
  // Reports the pitch really turned: at 59 with a limit of 60, an input of 4 degrees gives 1.
  lookDelta_ = Vec2(dx, pitch_ - before);
  transform().setLocalEuler(Vec3(0, yaw_, 0));
}

void FirstPersonController::decay(float dt) {
  // Exponential return: the same fraction per game second whatever the frame rate.
  float keep = std::exp(-kickReturn * std::max(dt, 0.0f));
  // At the default rate of 8, about 37% is left after 0.125 s. A step of 0 keeps everything, so
  // the effects freeze while game time stands still.
  kick *= keep;
  stunY *= keep;
  cameraRollOffset *= keep;
  float target = std::clamp(breathHoldTarget, 0.0f, 1.0f);
  float ease = 1 - std::exp(-breathRate * std::max(dt, 0.0f));
  // Closes a share of the gap, about 63% in 0.5 s at the default rate of 2. The clamped target
  // keeps breath_ between 0 and 1.
  breath_ += (target - breath_) * ease;
  if (aimSway) {
    // At the default speed of 0.8, the factors below give a pitch cycle of 2.5 s and a yaw cycle
    // of about 3.4 s.
    float t = static_cast<float>(engine().time().now()) * swaySpeed * kTwoPi;
    // Two incommensurate frequencies trace a slow figure that never quite repeats.
    sway_ = Vec2(std::sin(t * 0.5f), std::sin(t * 0.37f + 1.3f)) * (swayAmount * breath_);
  } else {
    sway_ = Vec2(0);
  }
}

void FirstPersonController::applyView() {
  if (!viewCamera) return;
  // Euler x is positive downwards, so looking up, kick and sway up are negative x.
  float x = -(pitch_ + kick + sway_.x) + stunY;
  // Pitch 10, kick 2 and stun 3 without sway give x = -9. The effects touch only the camera, never
  // pitch_, so the view settles back on the player's aim as they fade.
  Vec3 euler = Vec3(x, sway_.y, 0) + cameraRollOffset;
  viewCamera->transform().setLocalEuler(euler);
}

void FirstPersonController::fields(engine::Fields& f) {
  ENGINE_FIELD(f, sensitivityX);
  ENGINE_FIELD(f, sensitivityY);
  ENGINE_FIELD(f, minimumY);
  ENGINE_FIELD(f, maximumY);
  ENGINE_FIELD(f, swayAmount);
  ENGINE_FIELD(f, swaySpeed);
  ENGINE_FIELD(f, breathRate);
  ENGINE_FIELD(f, kickReturn);
  ENGINE_FIELD(f, sensitivityXMult);
  ENGINE_FIELD(f, sensitivityYMult);
  ENGINE_FIELD(f, aimSway);
  ENGINE_FIELD(f, cameraRollOffset);
  ENGINE_FIELD(f, kick);
  ENGINE_FIELD(f, stunY);
  ENGINE_FIELD(f, breathHoldTarget);
}

}  // namespace platform
