#pragma once
// The first-person controller kit on the player object: turns the body (yaw) and the view camera
// (pitch) from look input, walks the body through a character motor, and layers the rifle's view
// effects on the camera: aim sway (steadied by holding breath), a decaying vertical kick, a
// decaying camera roll offset and a decaying view stun.
//
// Angles are degrees; look input is axis units per frame ("Mouse X"/"Mouse Y" are already
// per-frame motions), so look is not scaled by frame time. Decays and sway run in game time.
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {
class Camera;
class CharacterController;
}  // namespace engine

namespace platform {

using engine::Vec2;
using engine::Vec3;

// Walks a character controller: horizontal input velocity, gravity and jumping.
// Units: metres and metres per second.
class CharacterMotor : public engine::Component {
 public:
  float maxSpeed = 4;    // walking speed at full input
  float speedBoost = 1;  // multiplies maxSpeed (sprint)
  float gravity = 20;    // downward acceleration while airborne
  float jumpSpeed = 5;   // upward speed given by a jump from the ground
  bool canJump = true;

  // World direction of travel; its length (clamped to 1) scales the speed.
  Vec3 inputMoveDirection{0};
  bool inputJump = false;

  // The velocity of the last move (world metres per game second).
  Vec3 velocity() const;
  bool grounded() const;

  void onCreate() override;
  void onFrame() override;
  void fields(engine::Fields& f) override;

 private:
  engine::Ref<engine::CharacterController> controller_;
  float fallSpeed_ = 0;
  bool jumpHeld_ = false;
};

class FirstPersonController : public engine::Component {
 public:
  // --- designer set ---
  engine::Ref<engine::Camera> viewCamera;  // the player's view; pitch and effects go on it
  engine::Ref<engine::Camera> gunCamera;   // the camera that draws the rifle model (HideGun)
  float sensitivityX = 2;                  // degrees of yaw per unit of look input x
  float sensitivityY = 2;                  // degrees of pitch per unit of look input y
  float minimumY = -60;                    // pitch limits (degrees, + looks up)
  float maximumY = 60;
  float swayAmount = 0.6f;  // degrees of drift at full breath
  float swaySpeed = 0.8f;   // drift cycles per game second
  float breathRate = 2;     // how fast the breath eases to its target (per second)
  float kickReturn = 8;     // kick, roll offset and stun lose this fraction per second (exp.)

  // --- set by the game each frame or at events ---
  Vec2 lookInput{0};           // look axis values for this frame
  Vec3 moveInput{0};           // local move input (x sideways, z forward)
  float sensitivityXMult = 1;  // multipliers the rifle sets for zoom
  float sensitivityYMult = 1;
  bool aimSway = false;  // on: the view drifts slightly
  // Added to the camera's local Euler rotation; decays to zero.
  Vec3 cameraRollOffset{0};
  // Vertical kick (degrees up) added to the view; decays to zero.
  float kick = 0;
  // A view jolt (degrees down) set when the player is struck; decays to zero.
  float stunY = 0;
  // The sway scale the breath eases toward: 1 breathing freely, 0 breath held (steady).
  float breathHoldTarget = 1;

  // --- read by the game ---
  // Change of look rotation this frame (x yaw, y pitch, degrees) and the local move direction.
  Vec2 lookDelta() const { return lookDelta_; }
  Vec3 moveDirection() const { return moveInput; }
  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }
  float breath() const { return breath_; }
  // The sway offset (pitch, yaw degrees) applied to the camera this frame.
  Vec2 sway() const { return sway_; }
  // The motor on this object (nullptr when it has none).
  CharacterMotor* motor() const;
  Vec3 velocity() const;

  // Switches the camera that draws the rifle model on (show) or off.
  void HideGun(bool show);

  void onCreate() override;
  void onFrame() override;
  void onDisable() override;
  void fields(engine::Fields& f) override;

 private:
  void look();
  void decay(float dt);
  void applyView();

  float yaw_ = 0;
  float pitch_ = 0;
  float breath_ = 1;
  Vec2 lookDelta_{0};
  Vec2 sway_{0};
};

}  // namespace platform
