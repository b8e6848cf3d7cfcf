#pragma once
// The UI's layout model: canvases (screen-space roots drawn over the scene in sort order),
// rectangles anchored in their parent's rectangle, and UI groups whose opacity and input flags
// pass down to everything beneath them.
//
// Units: UIRect values are canvas units; a canvas with a reference resolution scales them to
// pixels by its scale factor, without one a canvas unit is a pixel. Screen rectangles are pixels
// with the origin at the bottom-left. A UIRect places its object by its own values; the object's
// Transform position and scale take no part in the layout.
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/rect.h"

namespace engine {

class Graphic;

class Canvas : public Component {
 public:
  void onCreate() override;

  // Higher orders are drawn later (on top) and hit first; equal orders keep creation order.
  int sortOrder() const { return sortOrder_; }
  void setSortOrder(int order) { sortOrder_ = order; }
  // Whether pointer input reaches this canvas (drawing is unaffected).
  bool inputEnabled() const { return inputEnabled_; }
  void setInputEnabled(bool on) { inputEnabled_ = on; }

  // (0, 0): no scaling. Otherwise the scale factor blends width and height ratios
  // geometrically by `match` (0 width only, 1 height only).
  Vec2 referenceResolution() const { return referenceResolution_; }
  void setReferenceResolution(Vec2 resolution, float match = 0.5f);
  float matchWidthOrHeight() const { return match_; }
  // Pixels per canvas unit at the current screen size (the root canvas's for a nested one).
  float scaleFactor() const;

  // A canvas with no canvas above it. Nested canvases draw and hit with their root's order.
  bool isRoot() const;
  Canvas* rootCanvas();
  // Drawn and hit-tested: enabled, active, and not under a disabled canvas.
  bool visible() const;

 private:
  int sortOrder_ = 0;
  bool inputEnabled_ = true;
  Vec2 referenceResolution_{0};
  float match_ = 0.5f;
};

class UIRect : public Component {
 public:
  // Anchors are fractions of the parent's rectangle; the pivot is a fraction of this one.
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  // The pivot's offset from the anchor reference point, in canvas units.
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  // Size minus the anchors' span, in canvas units (the size itself when both anchors agree).
  Vec2 sizeDelta() const { return sizeDelta_; }
  void setAnchorMin(Vec2 a) { anchorMin_ = a; }
  void setAnchorMax(Vec2 a) { anchorMax_ = a; }
  void setAnchors(Vec2 min, Vec2 max) { anchorMin_ = min, anchorMax_ = max; }
  void setPivot(Vec2 p) { pivot_ = p; }
  void setAnchoredPosition(Vec2 p) { anchoredPosition_ = p; }
  void setSizeDelta(Vec2 s) { sizeDelta_ = s; }
  // Places the rectangle in one call (anchors, pivot, position, size delta).
  void set(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta);

  // At the current screen size, in pixels.
  Rect screenRect() const;
  // The pivot point on the screen, in pixels.
  Vec2 screenPosition() const;
  // The size in canvas units.
  Vec2 size() const;

 private:
  Vec2 anchorMin_{0.5f};
  Vec2 anchorMax_{0.5f};
  Vec2 pivot_{0.5f};
  Vec2 anchoredPosition_{0};
  Vec2 sizeDelta_{100, 100};
};

// Opacity and input flags after every UI group from the canvas down to an object.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

class UIGroup : public Component {
 public:
  // 0..1 (clamped; NaN counts as 0).
  float alpha() const { return alpha_; }
  void setAlpha(float a);
  bool interactable() const { return interactable_; }
  void setInteractable(bool on) { interactable_ = on; }
  // When false, pointers pass through everything under the group.
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void setBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
  // Groups above this one do not apply to its objects.
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void setIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

  // The combined state of the enabled groups on `object` and its ancestors.
  static GroupState effective(const SceneObject& object);

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

// The screen rectangle of any object under a canvas: its UIRect placed in its parent's, or the
// parent's rectangle for an object without one; a root canvas covers the whole screen.
Rect uiScreenRect(const SceneObject& object);
// Pixels per canvas unit for an object (its root canvas's scale factor, 1 outside canvases).
float uiScaleFactor(const SceneObject& object);

// One graphic as the UI draws it.
struct UIDrawItem {
  Graphic* graphic;
  Canvas* canvas;  // its root canvas
  Rect rect;       // pixels, origin bottom-left
  GroupState group;
};
// Every enabled graphic on a visible root canvas, in drawing order (bottom first): canvases by
// sort order, then depth first in child order. Pointers are valid until objects change.
std::vector<UIDrawItem> uiDrawList(Engine& engine);

}  // namespace engine
