/*
 * Narrows an object's screen rectangle to the part an image's fill shows.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"

namespace engine {

Rect Graphic::screenRect() const { return uiScreenRect(object()); }

void Image::setFillAmount(float amount) {
  // std::clamp would return NaN unchanged, so it is tested first.
  fillAmount_ = std::isnan(amount) ? 0 : std::clamp(amount, 0.0f, 1.0f);
}

Rect Image::filledRect() const {
  Rect r = screenRect();
  if (fillMethod_ == FillMethod::Horizontal) {
    float w = r.width * fillAmount_;
    // Origin 1 keeps the right edge: x 100, width 200, amount 0.25 gives x 250.
    return {fillOrigin_ == 1 ? r.xMax() - w : r.x, r.y, w, r.height};
  }
  if (fillMethod_ == FillMethod::Vertical) {
    float h = r.height * fillAmount_;
    return {r.x, fillOrigin_ == 1 ? r.yMax() - h : r.y, r.width, h};
  }
  return r;
}

}  // namespace engine
