#pragma once
// The slow-motion bullet of a bullet-camera shot ("bulletslow"): the spinning bullet model, the
// bullet camera (camera, audio listener, camerSlowMo, a switched-off smooth follow) under its holder,
// a camera anchor, and two released parts; a weightless rigid body with a small trigger sphere,
// and "BloodSpray" at the impact. Rays and the trigger leave organ colliders to the X-ray view.
#include "engine/core/engine.h"

namespace content {

inline constexpr const char* kBulletCameraTemplate = "bulletslow";

void registerBulletCamera(engine::Engine& engine);

}  // namespace content
