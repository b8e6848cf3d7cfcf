/*
 * Keeps a handle's angle and a value from 0 to 1 in step, in either direction. A drag turns the
 * pointer angle into both; a linked health source overwrites both every frame, so a drag then
 * lasts only until the next update.
 */
#include "rifle/CircleHealthBar.h"

#include <algorithm>

#include "actors/SelfDamage.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/events.h"
#include "engine/ui/graphic.h"
#include "rifle/dial.h"

namespace rifle {

float CircleHealthBar::handleForValue(float value) {
  // The inverse of the drag's mapping: value 1 sits at pointer angle -20, value 0 at 225.
  float v = std::clamp(value, 0.0f, 1.0f);
  // Value 1 gives 115, 0.5 gives 237.5, and 0 gives 360, which wraps to 0.
  float z = 360 - 245 * v;
  return z >= 360 ? z - 360 : z;
}

void CircleHealthBar::onCreate() {
  if (!handle) return;
  if (auto* trigger = handle->getComponent<engine::EventTrigger>()) {
    // The handler checks this Ref on each drag, so an event after the dial is gone does nothing.
    engine::Ref<CircleHealthBar> self(this);
    trigger->drag.add([self](const engine::PointerEvent&) {
      if (CircleHealthBar* dial = self.get()) dial->onHandleDrag();
    });
  }
}

void CircleHealthBar::onHandleDrag() {
  if (!handle) return;
  mousePos = engine().service<engine::Input>().mousePosition();
  float angle = dial::pointerAngle(*handle, mousePos);
  // Pointer angles in the gap between 225 and 340 leave handle and value unchanged.
  if (!((angle >= 0 && angle <= 225) || (angle >= 340 && angle <= 360))) return;
  dial::turn(*handle, angle + 135);
  // Angles from 340 up become negative to make the arc continuous: 340 gives 25 and value 1, 225
  // gives 270 and value 0.
  float a = (angle >= 340 ? angle - 360 : angle) + 45;
  show((245 - (a - 25)) / 245);
}

void CircleHealthBar::show(float value) {
  value_ = value;
  if (valTxt) valTxt->setText(dial::oneDecimal(value));
}

void CircleHealthBar::onFrame() {
  actors::SelfDamage* player = health.get();
  if (!player) return;
  float v = std::clamp(player->healthLeft(), 0.0f, 1.0f);
  if (handle) dial::turn(*handle, handleForValue(v));
  show(v);
}

void CircleHealthBar::fields(engine::Fields& f) {
  ENGINE_FIELD(f, handle);
  ENGINE_FIELD(f, fill);
  ENGINE_FIELD(f, valTxt);
  ENGINE_FIELD(f, health);
}

}  // namespace rifle
