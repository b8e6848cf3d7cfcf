#pragma once
// Simple automatic layout: a layout group places its active children (those with a UIRect) in a
// row or a column from its top-left corner; a layout element states a child's sizes.
//
// Sizes are canvas units; a negative size means "not set". The group lays out once per frame
// (after onFrame) and on layoutNow().
#include "engine/ui/canvas.h"

namespace engine {

class LayoutElement : public Component {
 public:
  float minWidth = -1;
  float minHeight = -1;
  float preferredWidth = -1;
  float preferredHeight = -1;
  // Shares of the space left after preferred sizes (0 or negative: none).
  float flexibleWidth = -1;
  float flexibleHeight = -1;
  // Left where it is by the group.
  bool ignoreLayout = false;
};

enum class LayoutDirection { Horizontal, Vertical };

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
 public:
  LayoutDirection direction = LayoutDirection::Vertical;
  Padding padding;
  float spacing = 0;
  // Children take the group's inner size across the layout direction.
  bool expandAcross = false;
  // The group's own size along the direction becomes what its children need (for the content
  // of a scroll view); its anchors should not stretch on that axis.
  bool fitContent = false;

  // Places the children now. A child's size along the direction: its element's preferred size,
  // else its minimum, else its current size; never below the minimum; the space left is shared
  // by flexible weight.
  void layoutNow();
  void onLateFrame() override { layoutNow(); }
};

}  // namespace engine
