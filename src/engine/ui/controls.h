#pragma once
// The UI's controls: buttons, toggles (optionally grouped) and sliders. A control reacts to the
// pointer only while it is interactable: its own flag, its UI groups' interactable flag, and the
// component enabled and active. It tints its target graphic (an Image or Label, by default the
// first graphic on its own object) with the colour of its state.
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/events.h"
#include "engine/ui/graphic.h"
#include "engine/ui/listeners.h"

namespace engine {

struct ColorBlock {
  Vec4 normal{1, 1, 1, 1};
  Vec4 pressed{0.78f, 0.78f, 0.78f, 1};
  Vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  // The own flag, the groups' flag, and enabled and active.
  bool isInteractable() const;
  bool pressed() const { return pressed_; }

  Graphic* targetGraphic() const;
  void setTargetGraphic(Graphic* g) { target_ = Ref<Component>(g); }
  const ColorBlock& colors() const { return colors_; }
  void setColors(const ColorBlock& c);

  void onPointerDown(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  void onEnable() override { applyTint(); }
  void onDisable() override;
  // Groups can change under the control at any time; the tint follows once per frame.
  void onLateFrame() override { applyTint(); }

 protected:
  void applyTint();

 private:
  Ref<Component> target_;
  ColorBlock colors_;
  bool interactable_ = true;
  bool pressed_ = false;
};

class Button : public Selectable, public PointerClickHandler {
 public:
  Listeners<> onClick;
  // Runs the click listeners when interactable (as a click does); returns whether it did.
  bool click();
  void onPointerClick(const PointerEvent&) override { click(); }
};

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
 public:
  bool isOn() const { return isOn_; }
  // Notifies onValueChanged when the value changes; in a group, turning on turns the others off.
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);
  Listeners<bool> onValueChanged;

  // Shown while on (enabled = isOn); optional.
  Graphic* graphic() const;
  void setGraphic(Graphic* g);
  ToggleGroup* group() const;
  void setGroup(ToggleGroup* group);

  void onPointerClick(const PointerEvent&) override;
  void onDestroy() override;

 private:
  void set(bool on, bool notify);
  void showGraphic();

  Ref<Component> graphic_;
  Ref<Component> group_;
  bool isOn_ = false;
};

// At most one of its toggles is on; with allowSwitchOff false, the one on cannot be clicked off.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff() const { return allowSwitchOff_; }
  void setAllowSwitchOff(bool on) { allowSwitchOff_ = on; }
  std::vector<Toggle*> toggles() const;
  bool anyOn() const;

 private:
  friend class Toggle;
  void add(Toggle& t);
  void remove(Toggle& t);
  void turnedOn(Toggle& t);
  std::vector<Ref<Component>> toggles_;
  bool allowSwitchOff_ = false;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public DragHandler {
 public:
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  // Changing the range re-clamps the value (notifying when it moves).
  void setMinValue(float v);
  void setMaxValue(float v);
  void setRange(float min, float max);
  bool wholeNumbers() const { return wholeNumbers_; }
  void setWholeNumbers(bool on);

  float value() const { return value_; }
  // Clamped to the range (either order of min and max), rounded half to even with whole
  // numbers; notifies onValueChanged when the stored value changes; NaN is ignored. Set again from
  // a listener, the value is stored at once and every listener is told it after the current round.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  // 0..1 along the range (0 when min equals max).
  float normalizedValue() const;
  void setNormalizedValue(float n);
  Listeners<float> onValueChanged;

  SliderDirection direction() const { return direction_; }
  void setDirection(SliderDirection d);
  // The fill rectangle spans the slider up to the value; the handle sits at the value. Both
  // have their anchors set along the slider's axis; either may be absent.
  UIRect* fillRect() const;
  void setFillRect(UIRect* r);
  UIRect* handleRect() const;
  void setHandleRect(UIRect* r);

  // Pressing or dragging sets the value from the pointer's place along the slider's rectangle.
  void onPointerDown(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;

 private:
  static constexpr int kMaxNotifyRounds = 8;
  void set(float v, bool notify);
  float clampRound(float v) const;
  void updateVisuals();
  void valueFromPointer(Vec2 position);

  Ref<Component> fill_;
  Ref<Component> handle_;
  float min_ = 0;
  float max_ = 1;
  float value_ = 0;
  bool wholeNumbers_ = false;
  bool notifying_ = false;
  bool renotify_ = false;
  SliderDirection direction_ = SliderDirection::LeftToRight;
};

}  // namespace engine
