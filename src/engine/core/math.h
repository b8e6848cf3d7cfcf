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
}  // namespace engine
