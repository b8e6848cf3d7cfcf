#pragma once
// Pointer events and the handler interfaces a component derives from (besides Component) to
// receive them. The event system calls every enabled component that implements the interface on
// the nearest object, from the hit object up through its parents, that has one.
#include "engine/core/object.h"
#include "engine/ui/listeners.h"

namespace engine {

struct PointerEvent {
  // -1 for the mouse, the finger id for a touch.
  int pointerId = -1;
  Vec2 position{0};       // pixels, origin bottom-left
  Vec2 delta{0};          // pixels moved since the last frame
  Vec2 pressPosition{0};  // where the pointer went down
  // The topmost UI target under the pointer now, and the one it went down on. Valid only for the
  // call; either may be null.
  SceneObject* target = nullptr;
  SceneObject* pressTarget = nullptr;
  bool dragging = false;
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void onPointerDown(const PointerEvent& e) = 0;
};

// Sent to the object that received the down (wherever the pointer is released).
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void onPointerUp(const PointerEvent& e) = 0;
};

// Released over the same handler it went down on, without a drag of another object in between.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void onPointerClick(const PointerEvent& e) = 0;
};

// Dragging starts when a held pointer has moved the drag threshold from where it went down; the
// handler is found from the press target. onDrag comes in every frame the pointer moves.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void onBeginDrag(const PointerEvent&) {}
  virtual void onDrag(const PointerEvent& e) = 0;
  virtual void onEndDrag(const PointerEvent&) {}
};

// Turns pointer events on its object into listener lists, so code binds to them without a class.
class EventTrigger : public Component,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public DragHandler {
 public:
  Listeners<const PointerEvent&> pointerDown, pointerUp, click, beginDrag, drag, endDrag;

  void onPointerDown(const PointerEvent& e) override { pointerDown.invoke(e); }
  void onPointerUp(const PointerEvent& e) override { pointerUp.invoke(e); }
  void onPointerClick(const PointerEvent& e) override { click.invoke(e); }
  void onBeginDrag(const PointerEvent& e) override { beginDrag.invoke(e); }
  void onDrag(const PointerEvent& e) override { drag.invoke(e); }
  void onEndDrag(const PointerEvent& e) override { endDrag.invoke(e); }
};

}  // namespace engine
