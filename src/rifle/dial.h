#pragma once
// Private to this folder: the geometry shared by the two dial controls.
#include <string>

#include "engine/core/object.h"

namespace rifle::dial {

// The pointer's angle around the handle's centre on the screen, in degrees within (0, 360].
float pointerAngle(const engine::SceneObject& handle, engine::Vec2 pointer);
// The handle's centre on the screen (pixels, origin bottom-left).
engine::Vec2 centre(const engine::SceneObject& handle);
// Turns the handle to `degrees` about its forward axis and returns the resulting Euler angle
// about that axis in [0, 360).
float turn(engine::SceneObject& handle, float degrees);
// "f1" formatting: one decimal, rounded half away from zero.
std::string oneDecimal(float value);

}  // namespace rifle::dial
