#pragma once
// The touch-controls rig: on-screen fire, zoom, breath, reload and jump buttons, zoom step buttons,
// a look pad and a move stick that feed the input service's virtual buttons and axes, so game code
// reads touches under the ordinary names ("Fire1", "Fire2", "Jump", "Mouse X", "Mouse Y",
// "Horizontal", "Vertical", "Mouse ScrollWheel") it reads for mouse and keyboard.
//
// Layout: a root object named kRigName carrying TouchControls, a child "Canvas", and under it the
// child "Controls" with the UI group whose opacity the game sets to hide or show the overlay; each
// control is an object under "Controls", found by its name. Areas are fractions of the screen with
// the origin at the bottom-left (as touch positions are). The rig shows itself once a touch screen
// is used, or from the start when forced on (the --touch flag).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace engine {
class Engine;
struct Touch;
}  // namespace engine

namespace platform {

using engine::Vec2;
using engine::Vec4;

// An area of the screen in fractions of its width and height, origin bottom-left.
struct ScreenArea {
  Vec2 min{0};
  Vec2 size{0};
  bool contains(Vec2 fraction) const;
};

// A button: held while a finger that went down inside it stays down. With `axisName` set it also
// steps that axis: the frame after a finger goes down on it the axis reads `axisStep`, for one
// frame, as one turn of the mouse wheel does.
class TouchButton : public engine::Component {
 public:
  std::string inputName;  // the named button it holds (empty: none)
  std::string axisName;   // the named axis it steps (empty: none)
  float axisStep = 0;
  ScreenArea area;
  Vec4 color{1, 1, 1, 0.35f};
  bool drawn = true;  // false: the scene draws this control's picture itself; the rig only tracks it
  bool held() const { return finger_ >= 0; }

 private:
  friend class TouchControls;
  int finger_ = -1;
  bool stepping_ = false;  // the axis holds a step that must end next frame
};

// A stick: a finger that went down inside it drives two axes by how far it has moved from where
// it went down, `radius` pixels giving full deflection (the vector is kept within length 1); both
// read 0 once the finger lifts.
class TouchStick : public engine::Component {
 public:
  std::string axisX = "Horizontal";
  std::string axisY = "Vertical";
  float radius = 80;  // pixels
  ScreenArea area;
  Vec4 color{1, 1, 1, 0.12f};
  bool drawn = true;  // as TouchButton::drawn
  Vec2 value() const { return value_; }

 private:
  friend class TouchControls;
  int finger_ = -1;
  Vec2 origin_{0};
  Vec2 value_{0};
};

// A drag area: a finger that went down inside it drives two axes by its motion each frame
// (pixels times `scale`, the same scale the pointer has), and leaves them at 0 when still.
class TouchPad : public engine::Component {
 public:
  std::string axisX = "Mouse X";
  std::string axisY = "Mouse Y";
  float scale = 0.1f;
  ScreenArea area;
  Vec4 color{1, 1, 1, 0.12f};
  bool drawn = true;  // as TouchButton::drawn
  Vec2 value() const { return value_; }

 private:
  friend class TouchControls;
  int finger_ = -1;
  Vec2 value_{0};
};

class TouchControls : public engine::Component {
 public:
  static constexpr const char* kRigName = "TouchControlsRig";

  // Builds the rig with its default layout (fire, zoom, breath, reload, jump, zoom in and out,
  // look pad, move stick) and returns it.
  static TouchControls& create(engine::Engine& engine);
  // The rig of the scene, found by its object's name (nullptr when there is none).
  static TouchControls* find(engine::Engine& engine);
  // Shows the rig from the start, before any touch (the --touch flag). Program-wide.
  static void setForced(bool on);
  static bool forced();

  // Shown: forced, or a touch has been seen since the rig was created.
  bool shown() const { return forced() || touchSeen_; }
  // The object of a control under "Controls" by name (nullptr when missing).
  engine::SceneObject* control(std::string_view name) const;
  // The object whose UI group fades the overlay ("Controls").
  engine::SceneObject* controls() const;

  void onCreate() override;
  void onFrame() override;
  void onOverlay() override;
  void onDisable() override;

 private:
  void track(TouchButton& button);
  void track(TouchPad& pad);
  void track(TouchStick& stick);
  bool ownedByAnother(int fingerId) const;
  // The touch of a pad's or stick's finger this frame: the one it follows, or a finger that began
  // in `area` this frame (then `began`); nullptr once it lifts.
  const engine::Touch* follow(int& finger, const ScreenArea& area, bool& began) const;
  void release();
  Vec2 fraction(Vec2 pixels) const;

  bool touchSeen_ = false;
};

}  // namespace platform
