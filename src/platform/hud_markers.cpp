/*
 * Each overlay pass projects the enabled HudMarker components through the main camera and draws a
 * square, with an optional label, for those in range. The same pass records them in drawn_, which
 * is emptied before any early return so that no markers from an earlier pass remain.
 */
#include "platform/hud_markers.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/overlay.h"

namespace platform {

void HudMarker::fields(engine::Fields& f) {
  ENGINE_FIELD(f, offset);
  ENGINE_FIELD(f, color);
  ENGINE_FIELD(f, size);
  ENGINE_FIELD(f, label);
}

HudMarkers& HudMarkers::create(engine::Engine& e) {
  HudMarkers* markers = nullptr;
  e.build([&] {
    auto& o = e.createObject(kCanvasName);
    o.addComponent<engine::Canvas>();
    markers = &o.addComponent<HudMarkers>();
  });
  return *markers;
}

void HudMarkers::onOverlay() {
  drawn_.clear();
  auto* canvas = object().getComponent<engine::Canvas>();
  if (canvas && !canvas->enabled()) return;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  float screenHeight = static_cast<float>(engine().service<engine::Screen>().height());
  auto& overlay = engine().service<engine::Overlay>();
  for (HudMarker* m : engine().findAll<HudMarker>()) {
    if (!m->activeAndEnabled()) continue;
    Vec3 p = cam->worldToScreenPoint(m->transform().position() + m->offset);
    if (p.z <= 0 || p.z > maxDistance) continue;
    drawn_.push_back({m, Vec2(p.x, p.y), p.z});
    // The overlay's origin is top-left.
    float half = m->size / 2;
    // Flips y from bottom-left to top-left origin: height 1080, p.y 800 and size 14 put the top
    // edge at 1080 - 800 - 7 = 273.
    engine::Rect r{p.x - half, screenHeight - p.y - half, m->size, m->size};
    overlay.drawRect(r, m->color);
    if (!m->label.empty())
      overlay.drawText(engine::Rect{r.x - 40, r.y + m->size, 80 + m->size, 16}, m->label, m->color, 12);
  }
}

void HudMarkers::fields(engine::Fields& f) { ENGINE_FIELD(f, maxDistance); }

}  // namespace platform
