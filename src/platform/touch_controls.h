#pragma once
// The touch-controls rig: on-screen fire, zoom, breath and reload buttons and a look pad that feed
// the input service's virtual buttons and axes, so game code reads touches under the ordinary names
// ("Fire1", "Fire2", "Mouse X", "Mouse Y", ...) it reads for mouse and keyboard.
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
}

namespace platform {

using engine::Vec2;
using engine::Vec4;

// An area of the screen in fractions of its width and height, origin bottom-left.
struct ScreenArea {
  Vec2 min{0};
  Vec2 size{0};
  bool contains(Vec2 fraction) const;
};

// A button: held while a finger that went down inside it stays down.
class TouchButton : public engine::Component {
 public:
  std::string inputName;  // the named button it holds
  ScreenArea area;
  Vec4 color{1, 1, 1, 0.35f};
  bool held() const { return finger_ >= 0; }

 private:
  friend class TouchControls;
  int finger_ = -1;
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
  Vec2 value() const { return value_; }

 private:
  friend class TouchControls;
  int finger_ = -1;
  Vec2 value_{0};
};

class TouchControls : public engine::Component {
 public:
  static constexpr const char* kRigName = "TouchControlsRig";

  // Builds the rig with its default layout (fire, zoom, breath, reload, look pad) and returns it.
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
  void release();
  Vec2 fraction(Vec2 pixels) const;

  bool touchSeen_ = false;
};

}  // namespace platform
