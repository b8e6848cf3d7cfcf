#pragma once
// Heads-up markers: a small marker drawn over each animal that carries a HudMarker, on the
// marker system's own canvas object (named kCanvasName, so game code can recognise and hide it).
// Removing an animal's HudMarker component removes its marker; disabling the canvas component or
// switching its object off hides them all. Markers are drawn with the immediate-mode overlay at the
// main camera's projection of the animal's position plus `offset`; markers behind the camera or
// farther than `maxDistance` are not drawn.
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {
class Engine;
}

namespace platform {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

class HudMarker : public engine::Component {
 public:
  Vec3 offset{0, 2, 0};  // world metres above the object's origin
  Vec4 color{1, 0.8f, 0.2f, 0.9f};
  float size = 14;    // pixels
  std::string label;  // drawn under the marker when not empty
  void fields(engine::Fields& f) override;
};

// One marker as drawn this frame (for tests and the developer overlay).
struct DrawnMarker {
  const HudMarker* marker;
  Vec2 screen;  // pixels, origin bottom-left
  float distance;
};

class HudMarkers : public engine::Component {
 public:
  static constexpr const char* kCanvasName = "HUDNavigationCanvas";
  float maxDistance = 1000;  // metres

  // Builds the marker canvas object with its canvas and this component.
  static HudMarkers& create(engine::Engine& engine);

  // The markers drawn in the last overlay pass.
  const std::vector<DrawnMarker>& drawn() const { return drawn_; }

  void onOverlay() override;
  void onDisable() override { drawn_.clear(); }
  void fields(engine::Fields& f) override;

 private:
  std::vector<DrawnMarker> drawn_;
};

}  // namespace platform
