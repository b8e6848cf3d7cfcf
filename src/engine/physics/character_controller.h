#pragma once
// A capsule character controller: move() sweeps the capsule through the world, slides along
// walls, steps up small ledges, refuses slopes steeper than its limit and tracks whether it
// stands on the ground. It never gets pushed by the world; game code applies gravity itself.
//
// Units: metres, degrees. The capsule stands upright along world Y around `center` (a local
// offset that turns with the object; scale is ignored); height is end to end (at least 2 radius).
// It keeps skinWidth clear of what it touches, and ground within the skin counts as touched.
// Colliders on its own object and children never block it. move() raises onControllerHit on
// the components of its object once per touched collider per move. A controller disabled,
// inactive or destroyed does not move (one warning naming the object).
#include "engine/core/object.h"
#include "engine/physics/colliders.h"

namespace engine {

class CharacterController;

// Bits of what a move touched.
enum CollisionFlags : unsigned {
  kCollidedNone = 0,
  kCollidedSides = 1,
  kCollidedAbove = 2,
  kCollidedBelow = 4
};

struct ControllerHit {
  CharacterController* controller = nullptr;
  Collider* collider = nullptr;
  Vec3 point{0};
  Vec3 normal{0};
  Vec3 moveDirection{0};  // the normalised motion of the move
  float moveLength = 0;
  SceneObject* object() const;
  Transform* transform() const;
  const std::string& tag() const;
  Rigidbody* rigidbody() const;
};

class CharacterController : public Collider {
 public:
  CharacterController();
  ~CharacterController() override;

  float radius() const { return radius_; }
  void setRadius(float r);
  float height() const { return height_; }
  void setHeight(float h);
  float slopeLimit() const { return slopeLimit_; }
  void setSlopeLimit(float degrees);
  float stepOffset() const { return stepOffset_; }
  void setStepOffset(float metres);
  float skinWidth() const { return skinWidth_; }
  void setSkinWidth(float metres);

  // Moves by `motion` (world metres) and returns what it touched.
  unsigned move(const Vec3& motion);
  // Moves by speed × the current delta time (its vertical part ignored) while falling under
  // gravity when not grounded (the fall speed resets on landing).
  unsigned simpleMove(const Vec3& speed);
  bool isGrounded() const { return grounded_; }
  unsigned collisionFlags() const { return flags_; }
  // World velocity of the last move (metres per game second).
  Vec3 velocity() const { return velocity_; }

  void buildShape(physics_detail::ShapeBuilder& builder) const override;

 private:
  struct Mover;
  float radius_ = 0.5f;
  float height_ = 2;
  float slopeLimit_ = 45;
  float stepOffset_ = 0.3f;
  float skinWidth_ = 0.08f;
  bool grounded_ = false;
  unsigned flags_ = kCollidedNone;
  Vec3 velocity_{0};
  float fallSpeed_ = 0;  // simpleMove's own fall, m/s (negative down)
};

}  // namespace engine
