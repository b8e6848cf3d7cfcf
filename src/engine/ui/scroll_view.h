#pragma once
// A scroll view: a viewport rectangle through which a larger content rectangle is seen; dragging
// moves the content, kept within the viewport's bounds on each scrolling axis.
//
// Normalized position: (0, 0) shows the content's lower-left corner, (1, 1) its upper-right;
// an axis along which the content is not larger than the viewport reads 0.
#include "engine/ui/canvas.h"
#include "engine/ui/events.h"
#include "engine/ui/listeners.h"

namespace engine {

class ScrollView : public Component, public DragHandler {
 public:
  UIRect* content() const;
  void setContent(UIRect* r);
  // The scroll view's own rectangle when none is set.
  UIRect* viewport() const;
  void setViewport(UIRect* r);
  bool horizontal() const { return horizontal_; }
  bool vertical() const { return vertical_; }
  void setHorizontal(bool on) { horizontal_ = on; }
  void setVertical(bool on) { vertical_ = on; }

  Vec2 normalizedPosition() const;
  // Clamped to 0..1; moves the content on the scrolling axes only.
  void setNormalizedPosition(Vec2 n);
  // Notified with the normalized position whenever a drag or a set moves the content.
  Listeners<Vec2> onValueChanged;

  void onDrag(const PointerEvent& e) override;

 private:
  Rect viewRect() const;
  // Moves the content by `pixels` on the scrolling axes, kept in bounds.
  void scrollBy(Vec2 pixels);

  Ref<Component> content_;
  Ref<Component> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
};

}  // namespace engine
