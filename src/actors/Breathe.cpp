#include "actors/Breathe.h"

#include "engine/core/engine.h"

namespace actors {
namespace {
constexpr float kSpan = 2;         // the ping-pong runs 0..2..0: a 4-second period
constexpr float kDegrees = 0.01f;  // degrees per frame at the ends of the sway
}  // namespace

void Breathe::onFrame() {
  const auto t = static_cast<float>(engine().time().now());
  const float angle = (engine::pingPong(t, kSpan) - 1) * kDegrees;
  transform().rotateAround(transform().position(), transform().right(), angle);
}

}  // namespace actors
