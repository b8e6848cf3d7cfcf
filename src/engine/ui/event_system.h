#pragma once
// The UI event system: at the start of each frame, after input is sampled, it hit-tests the mouse
// and every touch against the visible canvases and routes down, up, click and drag events to the
// topmost target (see events.h).
//
// Hit order: canvases by sort order, highest first (equal orders: the later canvas first), then
// within a canvas the later-drawn graphic first (depth first, children in order). Only enabled,
// raycast-target graphics count; a UI group that does not block raycasts lets pointers through
// everything under it; a canvas with input disabled is skipped. A non-interactable group still
// takes the hit: its controls ignore it (see controls.h).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/events.h"

namespace engine {

class Canvas;
class Graphic;
class Input;

struct UIHit {
  SceneObject* object;  // valid until objects change
  std::string name;     // the object's name
  Graphic* graphic;
  Canvas* canvas;  // the root canvas
};

class EventSystem : public Service {
 public:
  explicit EventSystem(Engine& engine);
  int rank() const override { return kUI; }
  ~EventSystem() override;

  // Targets under `point` (pixels, origin bottom-left), topmost first.
  std::vector<UIHit> hitList(Vec2 point) const;
  // The topmost target's object, or nullptr.
  SceneObject* topmost(Vec2 point) const;
  bool overUI(Vec2 point) const { return topmost(point) != nullptr; }
  // Whether the pointer (-1 mouse, else a finger id) is down on a UI target now.
  bool pointerCaptured(int pointerId = -1) const;

  // Pixels a held pointer moves before a drag starts (default 10).
  float dragThreshold() const { return dragThreshold_; }
  void setDragThreshold(float pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }
  // When off, no events are routed (hit lists still answer).
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);

  void beginFrame() override;
  void sceneUnloading() override;

 private:
  struct Pointer;
  void press(int id, Vec2 position);
  void move(int id, Vec2 position);
  void release(int id, Vec2 position, bool canceled);
  PointerEvent eventFor(const Pointer& p, Vec2 position, Vec2 delta) const;

  Engine& engine_;
  Input& input_;
  // Shared so that a move keeps its pointer while handlers may drop it (routing off, scene load).
  std::map<int, std::shared_ptr<Pointer>> pointers_;
  float dragThreshold_ = 10;
  bool enabled_ = true;
};

}  // namespace engine
