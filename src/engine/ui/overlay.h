#pragma once
// The immediate-mode overlay: game code draws textures, rectangles and text from
// Component::onOverlay; the overlay records the commands of the frame for the renderer (and
// tests) and clears them when the next frame begins.
//
// Rectangles are pixels with the origin at the TOP-left of the screen, y growing downwards, as
// immediate-mode drawing code expects. Colours are RGBA 0..1.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/rect.h"

namespace engine {

class Texture;

struct OverlayCommand {
  enum class Kind { Texture, Rect, Text };
  Kind kind;
  Rect rect;
  Vec4 color;                        // final colour (the current colour already applied)
  std::shared_ptr<Texture> texture;  // Kind::Texture; kept alive until the commands are cleared
  std::string text;                  // Kind::Text
  int fontSize = 0;                  // Kind::Text
};

class Overlay : public Service {
 public:
  explicit Overlay(Engine&) {}
  int rank() const override { return kUI; }

  // The current colour tints everything drawn after it in the frame; white at each frame start.
  Vec4 color() const { return color_; }
  void setColor(Vec4 c) { color_ = c; }

  // A null texture draws nothing.
  void drawTexture(const Rect& rect, const std::shared_ptr<Texture>& texture);
  void drawRect(const Rect& rect, Vec4 color);
  void drawText(const Rect& rect, std::string text, Vec4 color = Vec4(1), int fontSize = 14);

  // This frame's commands in drawing order.
  const std::vector<OverlayCommand>& commands() const { return commands_; }
  void clear();

  void beginFrame() override { clear(); }

 private:
  std::vector<OverlayCommand> commands_;
  Vec4 color_{1};
};

}  // namespace engine
