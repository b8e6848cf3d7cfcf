#include "content/cutscenes/camera_path.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/transform.h"

namespace content {

namespace {

// A point on the Catmull-Rom curve through b and c (a and d the neighbours), s in [0, 1].
engine::Vec3 catmullRom(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& c,
                        const engine::Vec3& d, float s) {
  const float s2 = s * s, s3 = s2 * s;
  return 0.5f * ((2.0f * b) + (-a + c) * s + (2.0f * a - 5.0f * b + 4.0f * c - d) * s2 +
                 (-a + 3.0f * b - 3.0f * c + d) * s3);
}

}  // namespace

CameraKey CameraPath::at(float t) const {
  if (keys.empty()) return {0, engine::Vec3(0), engine::Vec3(0, 0, 1)};
  if (keys.size() == 1 || !(t > keys.front().time)) return keys.front();
  if (t >= keys.back().time) return keys.back();
  // The span [i, i + 1] that holds t; keys with equal times are passed over.
  std::size_t i = 0;
  while (i + 2 < keys.size() && t >= keys[i + 1].time) ++i;
  const CameraKey& b = keys[i];
  const CameraKey& c = keys[i + 1];
  const CameraKey& a = i > 0 ? keys[i - 1] : b;
  const CameraKey& d = i + 2 < keys.size() ? keys[i + 2] : c;
  const float span = c.time - b.time;
  const float s = span > 0 ? std::clamp((t - b.time) / span, 0.0f, 1.0f) : 1.0f;
  return {t, catmullRom(a.position, b.position, c.position, d.position, s),
          catmullRom(a.lookAt, b.lookAt, c.lookAt, d.lookAt, s)};
}

void CameraPath::onEnable() {
  elapsed_ = 0;
  finished_ = false;
  place(0);
}

void CameraPath::onLateFrame() {
  if (finished_) return;
  const float dt = engine().time().delta();
  elapsed_ += dt;
  place(dt);
  if (elapsed_ >= duration()) {
    finished_ = true;
    if (onFinished) onFinished();
  }
}

void CameraPath::place(float dt) {
  constexpr float kEaseRate = 5;  // 1/s: the look closes 99 % of a jump within a second
  const CameraKey k = at(elapsed_);
  transform().setPosition(k.position);
  engine::Vec3 wanted = k.lookAt;
  if (engine::Vec3 f; focus && focus(f)) wanted = f;
  // The first placement looks straight at it; later ones ease, so a focus that jumps (the jeep's
  // driver giving way to the hunter beside it) turns the camera rather than cutting.
  looking_ = dt <= 0 ? wanted : looking_ + (wanted - looking_) * (1 - std::exp(-kEaseRate * dt));
  if (glm::length(looking_ - k.position) > 1e-4f) transform().lookAt(looking_);
}

}  // namespace content
