/*
 * Keeps the state of buttons, toggles and sliders and mirrors it into graphics and rectangles.
 * Pointer handlers check isInteractable before changing a value, then go through the same setters
 * that code uses, so clicks, drags and direct calls share one path for storing, redrawing and
 * notifying. Listeners run last and may call back into the control or destroy it, so state is
 * stored before they are invoked.
 */
#include "engine/ui/controls.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Turns a handle into a live component of type T; an empty handle, a destroyed component or
// another type all give nullptr, so callers need a single test.
template <class T>
T* as(const Ref<Component>& r) {
  Component* c = r.get();
  return c && !c->destroyed() ? dynamic_cast<T*>(c) : nullptr;
}

}  // namespace

// --- Selectable ---

void Selectable::setInteractable(bool on) {
  interactable_ = on;
  if (!on) pressed_ = false;
  applyTint();
}

bool Selectable::isInteractable() const {
  return interactable_ && activeAndEnabled() && UIGroup::effective(object()).interactable;
}

Graphic* Selectable::targetGraphic() const {
  if (Graphic* g = as<Graphic>(target_)) return g;
  // Falls back to the object's own graphic only when no target is held; a held target that yields
  // no live Graphic leaves nothing to tint.
  return target_ ? nullptr : object().getComponent<Graphic>();
}

void Selectable::setColors(const ColorBlock& c) {
  colors_ = c;
  applyTint();
}

void Selectable::onPointerDown(const PointerEvent&) {
  if (!isInteractable()) return;
  pressed_ = true;
  applyTint();
}

void Selectable::onPointerUp(const PointerEvent&) {
  // Not gated by isInteractable, so a control switched off while held still loses its pressed
  // state.
  pressed_ = false;
  applyTint();
}

void Selectable::onDisable() {
  pressed_ = false;
  applyTint();
}

void Selectable::applyTint() {
  Graphic* g = targetGraphic();
  if (!g) return;
  bool usable = interactable_ && enabled() && UIGroup::effective(object()).interactable;
  // Disabled outranks pressed, so a control whose group goes non-interactable during a press shows
  // the disabled colour.
  g->setTint(!usable ? colors_.disabled : pressed_ ? colors_.pressed : colors_.normal);
}

// --- Button ---

bool Button::click() {
  if (!isInteractable()) return false;
  onClick.invoke();
  return true;
}

// --- Toggle ---

void Toggle::setIsOn(bool on) { set(on, true); }
// Silences this toggle only: others in its group that get turned off still notify, since turnedOn
// uses setIsOn.
void Toggle::setIsOnWithoutNotify(bool on) { set(on, false); }

void Toggle::set(bool on, bool notify) {
  // Ends the recursion when a listener sets the same value again.
  if (isOn_ == on) return;
  const auto alive = weakSelf().lock();  // a listener run from here may destroy this toggle
  isOn_ = on;
  showGraphic();
  // The rest of the group is switched off before this toggle's own listeners run, so they already
  // see the others off.
  if (on)
    if (ToggleGroup* g = group()) g->turnedOn(*this);
  if (notify && !destroyed()) onValueChanged.invoke(on);
}

Graphic* Toggle::graphic() const { return as<Graphic>(graphic_); }

void Toggle::setGraphic(Graphic* g) {
  graphic_ = Ref<Component>(g);
  showGraphic();
}

void Toggle::showGraphic() {
  if (Graphic* g = graphic()) g->setEnabled(isOn_);
}

ToggleGroup* Toggle::group() const { return as<ToggleGroup>(group_); }

void Toggle::setGroup(ToggleGroup* group) {
  // Leaving first also covers joining the same group again, which would otherwise list the toggle
  // twice. A toggle that arrives switched on wins over the one already on.
  if (ToggleGroup* old = this->group()) old->remove(*this);
  group_ = Ref<Component>(group);
  if (group) {
    group->add(*this);
    if (isOn_) group->turnedOn(*this);
  }
}

void Toggle::onPointerClick(const PointerEvent&) {
  if (!isInteractable()) return;
  ToggleGroup* g = group();
  // Blocks only clicks; code can still turn the last toggle off through setIsOn.
  if (isOn_ && g && !g->allowSwitchOff()) return;
  setIsOn(!isOn_);
}

void Toggle::onDestroy() {
  if (ToggleGroup* g = group()) g->remove(*this);
}

// --- ToggleGroup ---

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  for (const auto& r : toggles_)
    if (Toggle* t = as<Toggle>(r)) out.push_back(t);
  return out;
}

bool ToggleGroup::anyOn() const {
  auto all = toggles();
  return std::any_of(all.begin(), all.end(), [](Toggle* t) { return t->isOn(); });
}

void ToggleGroup::add(Toggle& t) { toggles_.push_back(Ref<Component>(&t)); }

void ToggleGroup::remove(Toggle& t) {
  // Also sweeps out handles that have become empty, so the list does not grow with dead toggles.
  std::erase_if(toggles_, [&](const Ref<Component>& r) { return r.empty() || r.get() == &t; });
}

void ToggleGroup::turnedOn(Toggle& on) {
  // By handle: a listener may destroy toggles of the group (at once, outside a frame).
  const auto handles = toggles_;
  for (const auto& r : handles)
    if (Toggle* t = as<Toggle>(r); t && t != &on) t->setIsOn(false);
}

// --- Slider ---

void Slider::setMinValue(float v) { setRange(v, max_); }
void Slider::setMaxValue(float v) { setRange(min_, v); }

// Visuals are refreshed even when the value stays put, because its fraction changes: 0.5 is
// halfway in 0..1 but a quarter of the way in 0..2.
void Slider::setRange(float min, float max) {
  min_ = min;
  max_ = max;
  set(value_, true);
  updateVisuals();
}

void Slider::setWholeNumbers(bool on) {
  wholeNumbers_ = on;
  setRange(min_, max_);
}

float Slider::clampRound(float v) const {
  // The range may be given backwards, while std::clamp needs lo <= hi. With min 10 and max 0, a
  // value of 12 becomes 10.
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  return wholeNumbers_ ? std::nearbyint(v) : v;
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

void Slider::set(float v, bool notify) {
  if (std::isnan(v)) return;
  float next = clampRound(v);
  // Compared after clamping, so pushing past an end the slider already rests on notifies nobody.
  if (next == value_) return;
  value_ = next;
  updateVisuals();
  if (!notify) return;
  // A listener that sets the value again does not recurse: the running notification tells every
  // listener the newest value once more, for a bounded number of rounds (listeners that disagree
  // would otherwise never stop).
  if (notifying_) {
    renotify_ = true;
    return;
  }
  const auto alive = weakSelf().lock();  // a listener may destroy the slider
  notifying_ = true;
  for (int round = 0; round < kMaxNotifyRounds; ++round) {
    renotify_ = false;
    onValueChanged.invoke(value_);
    // Only a notifying set from inside a listener raises renotify_. After kMaxNotifyRounds the
    // newest value stays stored but is not announced again.
    if (!renotify_ || destroyed()) break;
  }
  notifying_ = false;
}

float Slider::normalizedValue() const {
  if (max_ == min_) return 0;
  // Also holds for a backwards range: min 10, max 0 and value 2.5 give -7.5 / -10 = 0.75.
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float n) { setValue(min_ + (max_ - min_) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::setDirection(SliderDirection d) {
  direction_ = d;
  updateVisuals();
}

UIRect* Slider::fillRect() const { return as<UIRect>(fill_); }
UIRect* Slider::handleRect() const { return as<UIRect>(handle_); }

void Slider::setFillRect(UIRect* r) {
  fill_ = Ref<Component>(r);
  updateVisuals();
}

void Slider::setHandleRect(UIRect* r) {
  handle_ = Ref<Component>(r);
  updateVisuals();
}

// Touches only the anchors along the slider's axis, leaving the cross axis as laid out. At a
// fraction of 0.3 from right to left, the fill spans 0.7 to 1 and the handle sits at 0.7.
void Slider::updateVisuals() {
  float n = normalizedValue();
  bool reversed = direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
  int axis = direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft ? 0 : 1;
  if (UIRect* fill = fillRect()) {
    Vec2 lo = fill->anchorMin(), hi = fill->anchorMax();
    lo[axis] = reversed ? 1 - n : 0;
    hi[axis] = reversed ? 1 : n;
    fill->setAnchors(lo, hi);
  }
  if (UIRect* handle = handleRect()) {
    Vec2 lo = handle->anchorMin(), hi = handle->anchorMax();
    lo[axis] = hi[axis] = reversed ? 1 - n : n;
    handle->setAnchors(lo, hi);
  }
}

void Slider::valueFromPointer(Vec2 position) {
  Rect r = uiScreenRect(object());
  int axis = direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft ? 0 : 1;
  float length = axis == 0 ? r.width : r.height;
  // A collapsed rectangle has no usable fraction, and dividing by its length would give infinity
  // or NaN.
  if (length <= 0) return;
  // For a slider starting at x = 100 and 200 wide, a pointer at 150 gives 0.25, or 0.75 when
  // reversed. Positions beyond the ends are clamped by setNormalizedValue.
  float n = ((axis == 0 ? position.x - r.x : position.y - r.y)) / length;
  if (direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom) n = 1 - n;
  setNormalizedValue(n);
}

void Slider::onPointerDown(const PointerEvent& e) {
  Selectable::onPointerDown(e);
  if (isInteractable()) valueFromPointer(e.position);
}

void Slider::onDrag(const PointerEvent& e) {
  if (isInteractable()) valueFromPointer(e.position);
}

}  // namespace engine
