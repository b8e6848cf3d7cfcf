#pragma once
// The input service: samples its sources once at the start of every frame and answers what game
// code asks of keys, pointer buttons, named buttons and axes, touches and the back key.
//
// Edges ("down", "up") are true for exactly the one frame in which the held state changed.
// Names are case-sensitive ("Fire1", "Mouse X"); an unknown name reads as false / 0 with one
// warning per name. Positions are in pixels with the origin at the bottom-left of the screen.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input_state.h"

namespace engine {

class ScriptedInput;

// Something that reports raw input (the window's devices, on-screen controls, a script).
// `sample` merges this frame's state into `state`; it is called once per frame.
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual void sample(InputState& state) = 0;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0};       // pixels, origin bottom-left
  Vec2 deltaPosition{0};  // pixels moved since the last frame
  TouchPhase phase = TouchPhase::Began;
};

enum class CursorLock { None, Locked, Confined };

// A named button: held while any of its keys or pointer buttons is held (or a source holds the
// name itself).
struct ButtonBinding {
  std::string name;
  std::vector<Key> keys;
  std::vector<int> mouseButtons;
};

// What beyond keys feeds an axis.
enum class AxisDevice { None, PointerX, PointerY, ScrollWheel };

// A named axis: keys give -1 / +1 (both held: 0), the device adds its motion times `scale`
// (pointer pixels or wheel steps), and values a source sets under the name are added (NaN values
// are dropped). Key-only
// axes are clamped to [-1, 1]; device axes are not.
struct AxisBinding {
  std::string name;
  std::vector<Key> negative;
  std::vector<Key> positive;
  AxisDevice device = AxisDevice::None;
  float scale = 1;
};

class Input : public Service {
 public:
  explicit Input(Engine& engine);
  int rank() const override { return kInput; }
  ~Input() override;

  // Pixel motion to "Mouse X"/"Mouse Y" and wheel steps to "Mouse ScrollWheel".
  static constexpr float kPointerAxisScale = 0.1f;
  static constexpr float kScrollAxisScale = 0.1f;

  // --- sources ---
  void addSource(std::shared_ptr<InputSource> source);
  void removeSource(const InputSource* source);
  // The scripted source, created and added on first use.
  ScriptedInput& script();
  // A raw state merged into the next sampled frame only (for sources that push, not poll).
  void pushState(const InputState& state);
  // Named buttons and axes that on-screen controls hold until they change them; merged into
  // every sampled frame from the next one. A value of 0 drops the axis.
  void setVirtualButton(std::string_view name, bool held);
  void setVirtualAxis(std::string_view name, float value);

  // --- keys ---
  bool getKey(Key key) const;
  bool getKeyDown(Key key) const;
  bool getKeyUp(Key key) const;
  bool anyKey() const;
  bool anyKeyDown() const;
  // The back key went down this frame: Escape, or another back key a source reports (the phone's
  // back button, a gamepad's Start or B).
  bool backPressed() const { return getKeyDown(Key::Escape) || (current_.back && !previous_.back); }
  // Text typed this frame (UTF-8), for fields that take typing; empty when nothing was typed.
  const std::string& inputString() const { return current_.text; }

  // --- named buttons and axes ---
  bool getButton(std::string_view name) const;
  bool getButtonDown(std::string_view name) const;
  bool getButtonUp(std::string_view name) const;
  float getAxis(std::string_view name) const;
  // Axes are not smoothed, so the raw value is the same.
  float getAxisRaw(std::string_view name) const { return getAxis(name); }
  // Replaces (or adds) a binding by name; effective from the next sampled frame.
  void bindButton(ButtonBinding binding);
  void bindAxis(AxisBinding binding);
  bool hasButton(std::string_view name) const;
  bool hasAxis(std::string_view name) const;
  // Back to the default table: Fire1 (left button, left Ctrl), Fire2 (right button, left Alt),
  // Fire3 (middle button, left Shift), Jump (Space), Submit (Return), Cancel (Escape);
  // Horizontal (A/D, arrows), Vertical (S/W, arrows), Mouse X, Mouse Y, Mouse ScrollWheel.
  void resetBindings();

  // --- pointer ---
  Vec2 mousePosition() const { return pointer_; }
  Vec2 mouseDelta() const { return pointerDelta_; }
  float scrollDelta() const { return scroll_; }
  bool mousePresent() const { return hasPointer_; }
  // Buttons outside [0, 3) read as not held.
  bool getMouseButton(int button) const;
  bool getMouseButtonDown(int button) const;
  bool getMouseButtonUp(int button) const;

  // --- touches (this frame, in the order fingers first touched) ---
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // An index outside [0, touchCount()) is a content error.
  const Touch& touch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }

  // --- cursor (state only; the window applies it) ---
  CursorLock cursorLock() const { return cursorLock_; }
  void setCursorLock(CursorLock lock) { cursorLock_ = lock; }
  bool cursorVisible() const { return cursorVisible_; }
  void setCursorVisible(bool visible) { cursorVisible_ = visible; }

  // The raw state of this frame and of the previous one.
  const InputState& state() const { return current_; }
  const InputState& previousState() const { return previous_; }
  // Samples every source now (the engine calls it at the start of each frame).
  void beginFrame() override;

 private:
  struct Impl;
  bool buttonHeld(const InputState& s, std::string_view name) const;
  float axisValue(const InputState& s, std::string_view name) const;
  bool knownButton(std::string_view name) const;
  bool knownAxis(std::string_view name) const;
  void updateTouches();

  std::unique_ptr<Impl> impl_;
  InputState current_;
  InputState previous_;
  std::vector<Touch> touches_;
  Vec2 pointer_{0};
  Vec2 pointerDelta_{0};
  float scroll_ = 0;
  bool hasPointer_ = false;
  CursorLock cursorLock_ = CursorLock::None;
  bool cursorVisible_ = true;
};

}  // namespace engine
