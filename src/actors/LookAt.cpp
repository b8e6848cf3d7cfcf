/*
 * Aims the object at a point that follows the pointer, using the main camera cached once at the
 * start.
 */
#include "actors/LookAt.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace actors {
namespace {
constexpr float kDepth = 10;  // metres in front of the camera
const engine::Vec3 kOffset{30, -10, 0};
constexpr float kLookZ = 60;
}  // namespace

void LookAt::onStart() { camera_ = engine::Ref<engine::Camera>(engine::Camera::main()); }

void LookAt::onFrame() {
  if (!camera_) return;
  const engine::Vec2 pointer = engine().service<engine::Input>().mousePosition();
  // Only x and y of p are used: p at (2, 1) gives the target (32, -9, 60).
  const engine::Vec3 p = camera_->screenToWorldPoint(engine::Vec3(pointer.x, pointer.y, kDepth));
  transform().lookAt(engine::Vec3(p.x + kOffset.x, p.y + kOffset.y, kLookZ));
}

}  // namespace actors
