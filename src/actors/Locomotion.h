#pragma once
// Steering, turning and the ground check that the waypoint animals (deer, gazelle) share.
// Units: metres, seconds.
#include "engine/core/object.h"

namespace engine {
class CharacterController;
}

namespace actors::locomotion {

// The move direction eased toward the unit vector from `from` to `point` by Slip x frame time
// (clamped to [0, 1]).
engine::Vec3 steer(const engine::Vec3& moveDirection, const engine::Vec3& from, const engine::Vec3& point,
                   float slip, float dt);
// Turns `t` toward `point` (world up) by 5 x frame time, the short way round.
void turnToward(engine::Transform& t, const engine::Vec3& point, float dt);
// Grounded by the controller, else by a ray from the controller's centre straight down of length
// distanceToGround + 0.1 that hits something not part of the animal itself. False without a controller.
bool grounded(engine::Component& animal, engine::CharacterController* controller, float distanceToGround);
// The controller's move by `velocity` x dt, then the fall: landing resets the fall velocity, an
// ungrounded animal falls faster by gravityMult x 90 m/s² (as a speed factor).
void moveAndFall(engine::CharacterController& controller, const engine::Vec3& velocity, float dt,
                 bool grounded, float gravityMult, float& fallvelocity);

}  // namespace actors::locomotion
