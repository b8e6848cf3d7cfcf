#pragma once
// Things the UI draws and pointers hit: images (a picture, a colour and a fill) and text labels.
// A graphic covers its object's screen rectangle (see canvas.h).
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/rect.h"

namespace engine {

class Sprite;

class Graphic : public Component {
 public:
  // RGBA 0..1. The drawn colour is color() * tint() * the groups' alpha.
  Vec4 color() const { return color_; }
  void setColor(Vec4 c) { color_ = c; }
  // Set by a button or other control for its state (normal, pressed, disabled).
  Vec4 tint() const { return tint_; }
  void setTint(Vec4 t) { tint_ = t; }
  // Whether pointers hit this graphic.
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool on) { raycastTarget_ = on; }

  Rect screenRect() const;

 private:
  Vec4 color_{1};
  Vec4 tint_{1};
  bool raycastTarget_ = true;
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  // Shared with whoever made the picture; may be empty (a plain coloured rectangle).
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void setSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }

  // With a method other than None the image shows only `fillAmount` (0..1, clamped) of itself:
  // from the left (origin 0) or right (1), the bottom (0) or top (1), or clockwise from the top.
  // NaN counts as 0 (nothing shown).
  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod m) { fillMethod_ = m; }
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount);
  int fillOrigin() const { return fillOrigin_; }
  void setFillOrigin(int origin) { fillOrigin_ = origin; }
  // The part a horizontal or vertical fill shows, in pixels; the whole rectangle otherwise.
  Rect filledRect() const;

 private:
  std::shared_ptr<Sprite> sprite_;
  FillMethod fillMethod_ = FillMethod::None;
  float fillAmount_ = 1;
  int fillOrigin_ = 0;
};

// clang-format off
enum class TextAlign {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
// clang-format on

class Label : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  // Pixels per canvas unit times this is the drawn size; at least 1.
  int fontSize() const { return fontSize_; }
  void setFontSize(int size) { fontSize_ = size < 1 ? 1 : size; }
  TextAlign alignment() const { return alignment_; }
  void setAlignment(TextAlign a) { alignment_ = a; }
  // Lines longer than the rectangle break between words (a word longer than a line breaks
  // between letters); "\n" always breaks. Off: each line runs past the rectangle's edge.
  bool wrap() const { return wrap_; }
  void setWrap(bool on) { wrap_ = on; }

 private:
  std::string text_;
  int fontSize_ = 14;
  TextAlign alignment_ = TextAlign::UpperLeft;
  bool wrap_ = true;
};

}  // namespace engine
