#pragma once
// A rectangle on the screen in pixels: x, y is the lower-left corner when the origin is at the
// bottom-left (the UI), the upper-left corner when it is at the top-left (the overlay).
#include "engine/core/math.h"

namespace engine {

struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 position() const { return {x, y}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges inclusive at the minimum, exclusive at the maximum.
  bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
