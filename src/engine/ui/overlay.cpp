/*
 * Records draw calls in order as commands whose tint is settled at the call.
 */
#include "engine/ui/overlay.h"

namespace engine {

void Overlay::drawTexture(const Rect& rect, const std::shared_ptr<Texture>& texture) {
  if (!texture) return;
  commands_.push_back({OverlayCommand::Kind::Texture, rect, color_, texture, {}, 0});
}

void Overlay::drawRect(const Rect& rect, Vec4 color) {
  // Multiplied now, so a later setColor() does not alter this command.
  commands_.push_back({OverlayCommand::Kind::Rect, rect, color * color_, nullptr, {}, 0});
}

void Overlay::drawText(const Rect& rect, std::string text, Vec4 color, int fontSize) {
  commands_.push_back({OverlayCommand::Kind::Text, rect, color * color_, nullptr, std::move(text), fontSize});
}

void Overlay::clear() {
  commands_.clear();
  // Without this, a tint would carry into the next frame.
  color_ = Vec4(1);
}

}  // namespace engine
