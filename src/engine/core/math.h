#pragma once
// The engine's vector types. Conventions: +Z is forward, +Y up, +X right; angles in degrees where
// the API says "euler"; rotations are unit quaternions.
#ifndef GLM_FORCE_XYZW_ONLY
#define GLM_FORCE_XYZW_ONLY
#endif
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kRight{1, 0, 0};

// Euler angles in degrees, applied in one fixed order: z (roll) first, then x (pitch), then y (yaw).
Quat quatFromEuler(const Vec3& degrees);
Vec3 eulerFromQuat(const Quat& q);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);

// Critically damped smoothing of `current` toward `target`: it settles in about `smoothTime`
// seconds without overshooting. `velocity` (units per second) carries the rate from call to call;
// `dt` is the step (seconds). A smoothTime under 0.0001 s counts as 0.0001; a dt of 0 or less
// changes nothing. The rate is limited to maxSpeed (units per second).
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = 1e30f);
// A value that runs 0 -> length -> 0 as t grows (period 2 x length, negative t mirrored);
// 0 for a length of 0 or less.
float pingPong(float t, float length);
}  // namespace engine
