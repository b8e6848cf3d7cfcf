/*
 * Turns sideways movement of the first touch into changes of one stored fraction.
 */
#include "rifle/GunTOuch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"

namespace rifle {

void GunTOuch::onFrame() {
  auto& input = engine().service<engine::Input>();
  if (input.touchCount() < 1) return;
  const engine::Touch& touch = input.touch(0);
  if (touch.phase != engine::TouchPhase::Moved) return;
  float height = static_cast<float>(engine().service<engine::Screen>().height());
  // At speed 1 and height 1000, moving 100 pixels right takes 0.5 to 0.4.
  float next = percentage - touch.deltaPosition.x * speed / height;
  // A zero height yields infinity or NaN; the old value is then kept.
  if (std::isfinite(next)) percentage = std::clamp(next, 0.0f, 1.0f);
}

void GunTOuch::fields(engine::Fields& f) {
  ENGINE_FIELD(f, percentage);
  ENGINE_FIELD(f, speed);
}

}  // namespace rifle
