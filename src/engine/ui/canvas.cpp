/*
 * Works out where UI objects lie on the screen, how many pixels a canvas unit takes, and in which
 * order graphics are drawn. Single queries climb the Transform parents to the topmost canvas and
 * compute rectangles back down from the screen, while uiDrawList walks each visible root canvas
 * downwards, carrying the rectangle and group state along. Both ways share placeIn and combine, so
 * a change there affects queries and drawing alike. Nothing is cached: results follow the screen
 * size and hierarchy at the time of the call.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/engine.h"
#include "engine/render/screen.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {

Canvas* canvasOn(const SceneObject& o) { return o.getComponent<Canvas>(); }

// The root canvas at or above `object` (nullptr outside canvases).
Canvas* rootCanvasOf(const SceneObject& object) {
  // Overwritten on the way up, so the topmost canvas wins, not the nearest. Disabled canvases
  // count too.
  Canvas* root = nullptr;
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (Canvas* c = canvasOn(t->object())) root = c;
  return root;
}

Rect screenRectOf(Engine& engine) {
  auto& screen = engine.service<Screen>();
  return {0, 0, static_cast<float>(screen.width()), static_cast<float>(screen.height())};
}

// Anchors span a box in the parent, the size delta grows it, and the pivot fixes which point of
// the result sits at the anchored position. In a 1920x1080 parent at scale 2, with anchors and
// pivot at 0.5, position (10, 0) and delta (100, 100), the size is 200x200, the pivot lands at
// (980, 540) and the lower corner at (880, 440).
Rect placeIn(const Rect& parent, const UIRect& r, float scale) {
  Vec2 origin = parent.position();
  Vec2 size = parent.size();
  Vec2 a0 = origin + r.anchorMin() * size;
  Vec2 a1 = origin + r.anchorMax() * size;
  Vec2 own = (a1 - a0) + r.sizeDelta() * scale;
  Vec2 pivotAt = a0 + (a1 - a0) * r.pivot() + r.anchoredPosition() * scale;
  Vec2 lower = pivotAt - own * r.pivot();
  return {lower.x, lower.y, own.x, own.y};
}

// Recursion ends at the root canvas, which takes the whole screen whatever its own UIRect says, or
// at an object without a parent. The same scale serves every level, so it must be the root's
// factor.
Rect rectOf(const SceneObject& object, float scale) {
  const Transform* parent = object.transform().parent();
  Canvas* canvas = canvasOn(object);
  if (canvas && (!parent || !rootCanvasOf(parent->object()))) return screenRectOf(object.engine());
  Rect base = parent ? rectOf(parent->object(), scale) : screenRectOf(object.engine());
  const UIRect* r = object.getComponent<UIRect>();
  return r ? placeIn(base, *r, scale) : base;
}

// Alpha multiplies and the flags are ANDed, so a lower group can only restrict further, unless it
// ignores its parents. That reset also drops groups met earlier on the same object, so component
// order matters.
GroupState combine(GroupState above, const SceneObject& o) {
  for (const auto& c : o.components()) {
    auto* g = dynamic_cast<const UIGroup*>(c.get());
    if (!g || !g->enabled() || g->destroyed()) continue;
    if (g->ignoreParentGroups()) above = GroupState{};
    above.alpha *= g->alpha();
    above.interactable = above.interactable && g->interactable();
    above.blocksRaycasts = above.blocksRaycasts && g->blocksRaycasts();
  }
  return above;
}

}  // namespace

// --- Canvas ---

void Canvas::onCreate() {
  // Pointer routing exists wherever there is a canvas.
  engine().service<EventSystem>();
}

void Canvas::setReferenceResolution(Vec2 resolution, float match) {
  referenceResolution_ = resolution;
  match_ = std::clamp(match, 0.0f, 1.0f);
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvasOf(object());
  if (root && root != this) return root->scaleFactor();
  // An unset or non-positive reference would break the division and logarithm below, so it means
  // no scaling.
  if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0) return 1;
  Rect screen = screenRectOf(engine());
  float wx = std::log2(screen.width / referenceResolution_.x);
  float hy = std::log2(screen.height / referenceResolution_.y);
  // Blending in log space averages ratios geometrically: a reference of 800x600 on a 1600x600
  // screen gives wx = 1 and hy = 0, and a match of 0.5 yields 2^0.5, about 1.41.
  return std::exp2(wx + (hy - wx) * match_);
}

bool Canvas::isRoot() const { return rootCanvasOf(object()) == this; }

Canvas* Canvas::rootCanvas() { return rootCanvasOf(object()); }

bool Canvas::visible() const {
  if (!activeAndEnabled()) return false;
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (Canvas* c = canvasOn(t->object()); c && !c->enabled()) return false;
  return true;
}

// --- UIRect ---

void UIRect::set(Vec2 aMin, Vec2 aMax, Vec2 p, Vec2 pos, Vec2 delta) {
  anchorMin_ = aMin;
  anchorMax_ = aMax;
  pivot_ = p;
  anchoredPosition_ = pos;
  sizeDelta_ = delta;
}

Rect UIRect::screenRect() const { return uiScreenRect(object()); }

Vec2 UIRect::screenPosition() const {
  Rect r = screenRect();
  return r.position() + r.size() * pivot_;
}

Vec2 UIRect::size() const { return screenRect().size() / uiScaleFactor(object()); }

// --- UIGroup ---

void UIGroup::setAlpha(float a) { alpha_ = std::isnan(a) ? 0 : std::clamp(a, 0.0f, 1.0f); }

GroupState UIGroup::effective(const SceneObject& object) {
  std::vector<const SceneObject*> chain;
  for (const Transform* t = &object.transform(); t; t = t->parent()) chain.push_back(&t->object());
  GroupState state;
  // The chain was gathered from the object upwards; it is folded in reverse because
  // ignoreParentGroups must discard what came from above.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) state = combine(state, **it);
  return state;
}

// --- free functions ---

float uiScaleFactor(const SceneObject& object) {
  const Canvas* root = rootCanvasOf(object);
  return root ? root->scaleFactor() : 1.0f;
}

Rect uiScreenRect(const SceneObject& object) { return rectOf(object, uiScaleFactor(object)); }

namespace {

// Depth first under a root canvas, parents before children, skipping inactive objects and
// disabled nested canvases. Rectangles are placed on the way down.
void collect(SceneObject& o, Canvas* root, float scale, GroupState above, const Rect& parentRect,
             std::vector<UIDrawItem>& out) {
  if (!o.activeInHierarchy()) return;
  Rect rect = parentRect;
  for (const auto& c : o.components()) {
    if (c->destroyed()) continue;
    if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && !canvas->enabled()) return;
    // The root's own UIRect is skipped, as in rectOf, so its children are laid out against the
    // full screen.
    if (auto* r = dynamic_cast<UIRect*>(c.get()); r && &o != &root->object())
      rect = placeIn(parentRect, *r, scale);
  }
  GroupState state = combine(above, o);
  for (const auto& c : o.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled() && !g->destroyed())
      out.push_back({g, root, rect, state});
  for (Transform* child : o.transform().children()) collect(child->object(), root, scale, state, rect, out);
}

}  // namespace

std::vector<UIDrawItem> uiDrawList(Engine& engine) {
  std::vector<Canvas*> roots;
  for (Canvas* c : engine.findAll<Canvas>())
    if (c->isRoot() && c->visible()) roots.push_back(c);
  // The stable sort keeps equal orders in the order findAll gave them.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder() < b->sortOrder(); });
  std::vector<UIDrawItem> out;
  for (Canvas* root : roots) {
    GroupState above;
    // A root canvas can sit below plain objects that carry UI groups; collect starts at the canvas
    // and would miss those.
    if (const Transform* p = root->transform().parent()) above = UIGroup::effective(p->object());
    collect(root->object(), root, root->scaleFactor(), above, screenRectOf(engine), out);
  }
  return out;
}

}  // namespace engine
