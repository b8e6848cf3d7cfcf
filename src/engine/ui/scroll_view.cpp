/*
 * Slides a content rectangle against a viewport, comparing both in screen pixels. Drags and
 * normalized positions each become a bounded pixel shift per axis, which is divided by the UI
 * scale and added to the content's anchored position. No scroll offset is stored; it is derived
 * from the two rectangles on each call.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>

namespace engine {

namespace {

UIRect* rectOf(const Ref<Component>& r) {
  Component* c = r.get();
  // A destroyed component reads as unset, so callers need only a null check.
  return c && !c->destroyed() ? dynamic_cast<UIRect*>(c) : nullptr;
}

}  // namespace

UIRect* ScrollView::content() const { return rectOf(content_); }
void ScrollView::setContent(UIRect* r) { content_ = Ref<Component>(r); }

UIRect* ScrollView::viewport() const {
  if (UIRect* v = rectOf(viewport_)) return v;
  return object().getComponent<UIRect>();
}
void ScrollView::setViewport(UIRect* r) { viewport_ = Ref<Component>(r); }

Rect ScrollView::viewRect() const {
  UIRect* v = viewport();
  return v ? v->screenRect() : uiScreenRect(object());
}

Vec2 ScrollView::normalizedPosition() const {
  UIRect* c = content();
  if (!c) return Vec2(0);
  Rect view = viewRect(), r = c->screenRect();
  Vec2 n(0);
  for (int axis = 0; axis < 2; ++axis) {
    float hidden = r.size()[axis] - view.size()[axis];
    // Content 300 wide at x -50, in a view 100 wide at x 0, hides 200 and reads 50 / 200 = 0.25.
    if (hidden > 0) n[axis] = std::clamp((view.position()[axis] - r.position()[axis]) / hidden, 0.0f, 1.0f);
  }
  return n;
}

void ScrollView::setNormalizedPosition(Vec2 n) {
  UIRect* c = content();
  if (!c) return;
  Rect view = viewRect(), r = c->screenRect();
  Vec2 move(0);
  for (int axis = 0; axis < 2; ++axis) {
    bool scrolls = axis == 0 ? horizontal_ : vertical_;
    float hidden = r.size()[axis] - view.size()[axis];
    if (!scrolls || hidden <= 0) continue;
    // The inverse of normalizedPosition(): 0.25 with 200 hidden and the view at 0 puts the content
    // at -50.
    float wanted = view.position()[axis] - std::clamp(n[axis], 0.0f, 1.0f) * hidden;
    move[axis] = wanted - r.position()[axis];
  }
  if (move == Vec2(0)) return;
  float scale = uiScaleFactor(c->object());
  c->setAnchoredPosition(c->anchoredPosition() + move / scale);
  onValueChanged.invoke(normalizedPosition());
}

void ScrollView::scrollBy(Vec2 pixels) {
  UIRect* c = content();
  if (!c) return;
  if (!horizontal_) pixels.x = 0;
  if (!vertical_) pixels.y = 0;
  Rect view = viewRect(), r = c->screenRect();
  // Content smaller than the viewport stays where its layout put it.
  for (int axis = 0; axis < 2; ++axis) {
    float hidden = r.size()[axis] - view.size()[axis];
    if (hidden <= 0) {
      pixels[axis] = 0;
      continue;
    }
    // At lo the upper edges of content and viewport meet, at hi the lower ones: 200 hidden with
    // the view at 0 allows -200 to 0.
    float lo = view.position()[axis] - hidden, hi = view.position()[axis];
    float next = std::clamp(r.position()[axis] + pixels[axis], lo, hi);
    pixels[axis] = next - r.position()[axis];
  }
  // A drag against a bound is cut to zero, so listeners are not called.
  if (pixels == Vec2(0)) return;
  float scale = uiScaleFactor(c->object());
  // Anchored positions are in canvas units: at scale 2, 40 pixels are 20 units.
  c->setAnchoredPosition(c->anchoredPosition() + pixels / scale);
  onValueChanged.invoke(normalizedPosition());
}

void ScrollView::onDrag(const PointerEvent& e) { scrollBy(e.delta); }

}  // namespace engine
