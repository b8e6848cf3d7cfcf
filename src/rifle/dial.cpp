#include "rifle/dial.h"

#include <fmt/format.h>
#include <cmath>

#include "engine/ui/canvas.h"

namespace rifle::dial {

engine::Vec2 centre(const engine::SceneObject& handle) {
  if (auto* rect = handle.getComponent<engine::UIRect>()) return rect->screenPosition();
  return engine::uiScreenRect(handle).center();
}

float pointerAngle(const engine::SceneObject& handle, engine::Vec2 pointer) {
  engine::Vec2 dir = pointer - centre(handle);
  float angle = std::atan2(dir.y, dir.x) * 57.29577951f;
  if (angle <= 0) angle += 360;
  return angle;
}

float turn(engine::SceneObject& handle, float degrees) {
  handle.transform().setEuler(engine::Vec3(0, 0, degrees));
  float z = std::fmod(handle.transform().euler().z, 360.0f);
  if (z < 0) z += 360;
  // A turn of a whole number of degrees must read back as that number: the quaternion round
  // trip leaves a few millionths that would otherwise move a value across a rounding edge.
  float whole = std::round(z * 1000.0f) / 1000.0f;
  return whole >= 360 ? whole - 360 : whole;
}

std::string oneDecimal(float value) {
  float r = std::round(value * 10.0f) / 10.0f;
  if (r == 0) r = 0;  // no "-0.0"
  return fmt::format("{:.1f}", r);
}

}  // namespace rifle::dial
