/*
 * Turns pointer drags on a dial handle into a value and its label text. Creation hooks the drag
 * event; each drag then finds the pointer's angle, rejects it outside the arc, turns the handle
 * and derives the value from the result.
 */
#include "rifle/ScopeZoom.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/events.h"
#include "engine/ui/graphic.h"
#include "rifle/dial.h"

namespace rifle {

float ScopeZoom::valueForHandle(float z) {
  // The arc ends at the forward axis itself: a handle at 0 degrees is the dial's low end, not 4.
  if (z <= 0) z += 360;
  // Falls linearly along the arc: 270 gives 1, 315 gives 0.5 and 360 gives 0.
  return (90 - (z - 270)) / 90;
}

void ScopeZoom::onCreate() {
  if (!handle) return;
  if (auto* trigger = handle->getComponent<engine::EventTrigger>()) {
    // The listener holds a reference instead of a raw pointer, so a drag after the dial is gone
    // does nothing.
    engine::Ref<ScopeZoom> self(this);
    trigger->drag.add([self](const engine::PointerEvent&) {
      if (ScopeZoom* dial = self.get()) dial->onHandleDrag();
    });
  }
}

void ScopeZoom::onHandleDrag() {
  if (!handle) return;
  mousePos = engine().service<engine::Input>().mousePosition();
  float angle = dial::pointerAngle(*handle, mousePos);
  if (!((angle >= 0 && angle <= 50) || (angle >= 320 && angle <= 360))) return;
  // Subtracting 50 maps the arc's ends, 320 and 50, to 270 and 0, which valueForHandle() reads as
  // 1 and 0.
  float z = dial::turn(*handle, angle - 50);
  engine::Vec3 e = handle->transform().euler();
  engine::log::debug("ScopeZoom handle euler ({}, {}, {})", e.x, e.y, e.z);
  value_ = valueForHandle(z);
  if (valTxt) valTxt->setText(dial::oneDecimal(value_));
}

void ScopeZoom::fields(engine::Fields& f) {
  ENGINE_FIELD(f, handle);
  ENGINE_FIELD(f, fill);
  ENGINE_FIELD(f, valTxt);
}

}  // namespace rifle
