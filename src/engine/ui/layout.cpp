/*
 * Arranges a group's children along one axis. It gathers a starting size and flexible weight for
 * each child, totals the space needed, resizes the group if asked, then shares out what is left
 * and writes anchors, size and position. Axis 0 is x and 1 is y, so the same code serves rows and
 * columns.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

struct Item {
  UIRect* rect;
  float min, size, flex, across;
};

float pick(float preferred, float min, float current) {
  // Preferred 50 with minimum 80 gives 80; with both at -1 the current size stays.
  float size = preferred >= 0 ? preferred : min >= 0 ? min : current;
  return std::max(size, min);
}

}  // namespace

void LayoutGroup::layoutNow() {
  UIRect* own = object().getComponent<UIRect>();
  if (!own) return;
  int axis = direction == LayoutDirection::Horizontal ? 0 : 1;
  int cross = 1 - axis;

  std::vector<Item> items;
  for (Transform* t : transform().children()) {
    SceneObject& child = t->object();
    UIRect* r = child.getComponent<UIRect>();
    if (!child.activeInHierarchy() || !r) continue;
    LayoutElement* e = child.getComponent<LayoutElement>();
    if (e && e->enabled() && e->ignoreLayout) continue;
    Vec2 current = r->size();
    Item item{r, -1, 0, 0, current[cross]};
    if (e && e->enabled()) {
      float pref = axis == 0 ? e->preferredWidth : e->preferredHeight;
      item.min = axis == 0 ? e->minWidth : e->minHeight;
      item.size = pick(pref, item.min, current[axis]);
      item.flex = std::max(0.0f, axis == 0 ? e->flexibleWidth : e->flexibleHeight);
      float prefAcross = cross == 0 ? e->preferredWidth : e->preferredHeight;
      float minAcross = cross == 0 ? e->minWidth : e->minHeight;
      item.across = pick(prefAcross, minAcross, current[cross]);
    } else {
      item.size = current[axis];
    }
    items.push_back(item);
  }

  float lead = axis == 0 ? padding.left : padding.top;
  float trail = axis == 0 ? padding.right : padding.bottom;
  // The cast to int comes before the subtraction, so an empty group gives -1, raised to 0, not a
  // wrapped unsigned value.
  float needed = lead + trail + spacing * std::max(0, static_cast<int>(items.size()) - 1);
  for (const Item& i : items) needed += i.size;
  if (fitContent) {
    Vec2 delta = own->sizeDelta();
    delta[axis] = needed;
    own->setSizeDelta(delta);
  }

  // Read after the fit above, so that the spare space is measured on the resized group.
  Vec2 inner = own->size();
  float crossLead = cross == 0 ? padding.left : padding.top;
  float crossInner = inner[cross] - crossLead - (cross == 0 ? padding.right : padding.bottom);
  float spare = inner[axis] - needed;
  float flexTotal = 0;
  for (const Item& i : items) flexTotal += i.flex;

  float at = lead;
  for (Item& i : items) {
    // Spare 60 with weights 1 and 2 adds 20 and 40. When space is short nothing shrinks, and
    // children run past the group's end.
    if (spare > 0 && flexTotal > 0) i.size += spare * i.flex / flexTotal;
    Vec2 size(0), offset(0);  // offset from the group's top-left, growing right and down
    size[axis] = i.size;
    size[cross] = expandAcross ? crossInner : i.across;
    offset[axis] = at;
    offset[cross] = crossLead;
    Vec2 pivot = i.rect->pivot();
    i.rect->setAnchors({0, 1}, {0, 1});
    i.rect->setSizeDelta(size);
    // The anchors are at the top-left and y grows upwards, so the downward offset is negated.
    // Pivot y counts from the bottom: offset 10, height 40, pivot 0.5 gives -30.
    i.rect->setAnchoredPosition({offset.x + size.x * pivot.x, -(offset.y + size.y * (1 - pivot.y))});
    at += i.size + spacing;
  }
}

}  // namespace engine
