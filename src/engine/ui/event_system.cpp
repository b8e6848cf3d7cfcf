/*
 * Turns mouse and touch input into press, drag, release and click calls on UI components.
 * beginFrame feeds each pointer to press, move or release; press raycasts the draw list and
 * records which objects will receive the later events, so a drag keeps going to the same object
 * even after the pointer leaves it. Handlers may destroy objects, disable routing or drop
 * pointers, so targets are held weakly and looked up again after handlers have run.
 */
#include "engine/ui/event_system.h"

#include <glm/geometric.hpp>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {

// The nearest object, from `from` up through its parents, with an enabled component that
// implements H.
template <class H>
SceneObject* findHandler(SceneObject* from) {
  // The search climbs parents, so pressing a label inside a button finds the button. Components
  // that are disabled or inactive are passed over.
  for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent())
    for (const auto& c : t->object().components())
      if (!c->destroyed() && c->activeAndEnabled() && dynamic_cast<H*>(c.get())) return &t->object();
  return nullptr;
}

// Calls `f` on every enabled component of `object` that implements H, each guarded.
template <class H, class F>
void send(Engine& engine, SceneObject* object, const char* what, F f) {
  if (!object) return;
  auto components = object->components();  // a handler may add or remove components
  for (const auto& c : components) {
    if (c->destroyed() || !c->activeAndEnabled()) continue;
    if (auto* h = dynamic_cast<H*>(c.get())) engine.guard(c.get(), what, [&] { f(*h); });
  }
}

// Objects marked destroyed may still be referenced elsewhere, so an unexpired pointer alone does
// not mean the object is usable.
SceneObject* lock(const std::weak_ptr<SceneObject>& w) {
  auto p = w.lock();
  return p && !p->destroyed() ? p.get() : nullptr;
}

std::weak_ptr<SceneObject> weak(SceneObject* o) { return o ? o->weakSelf() : std::weak_ptr<SceneObject>(); }

}  // namespace

// One held pointer, from press to release. The handler objects are chosen at the press and not
// searched for again during the gesture.
struct EventSystem::Pointer {
  int id = -1;
  std::weak_ptr<SceneObject> pressTarget;  // the raycast target at the press
  std::weak_ptr<SceneObject> upObject;     // receives pointer up
  std::weak_ptr<SceneObject> clickObject;  // the click handler at the press
  std::weak_ptr<SceneObject> dragObject;   // the drag handler at the press
  Vec2 pressPosition{0};
  Vec2 lastPosition{0};
  bool dragging = false;
  bool eligibleForClick = false;
};

EventSystem::EventSystem(Engine& engine) : engine_(engine), input_(engine.service<Input>()) {}

EventSystem::~EventSystem() = default;

std::vector<UIHit> EventSystem::hitList(Vec2 point) const {
  std::vector<UIHit> hits;
  auto items = uiDrawList(engine_);
  // The draw list runs bottom to top, so walking it backwards puts the topmost graphic first,
  // which topmost relies on.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->canvas->inputEnabled() || !it->graphic->raycastTarget() || !it->group.blocksRaycasts) continue;
    if (!it->rect.contains(point)) continue;
    SceneObject& o = it->graphic->object();
    hits.push_back({&o, o.name(), it->graphic, it->canvas});
  }
  return hits;
}

SceneObject* EventSystem::topmost(Vec2 point) const {
  auto hits = hitList(point);
  return hits.empty() ? nullptr : hits.front().object;
}

bool EventSystem::pointerCaptured(int pointerId) const {
  auto it = pointers_.find(pointerId);
  // A press that landed on no UI object is tracked as well, but does not count as captured; nor
  // does one whose target has since been destroyed.
  return it != pointers_.end() && lock(it->second->pressTarget);
}

void EventSystem::setEnabled(bool on) {
  enabled_ = on;
  // Held pointers are forgotten without up, click or end-drag calls; later moves and releases for
  // them find no entry and do nothing.
  if (!on) pointers_.clear();
}

void EventSystem::sceneUnloading() { pointers_.clear(); }

PointerEvent EventSystem::eventFor(const Pointer& p, Vec2 position, Vec2 delta) const {
  PointerEvent e;
  e.pointerId = p.id;
  e.position = position;
  e.delta = delta;
  e.pressPosition = p.pressPosition;
  // The target is what lies under the pointer now, and may differ from pressTarget once the
  // pointer has moved.
  e.target = topmost(position);
  e.pressTarget = lock(p.pressTarget);
  e.dragging = p.dragging;
  return e;
}

void EventSystem::beginFrame() {
  if (!enabled_) return;
  if (input_.mousePresent()) {
    Vec2 at = input_.mousePosition();
    // The mouse uses pointer id -1 and touches use their finger id. The button-down test comes
    // first so that the frame of the press starts the gesture before any move.
    if (input_.getMouseButtonDown(0))
      press(-1, at);
    else if (input_.getMouseButton(0))
      move(-1, at);
    else if (input_.getMouseButtonUp(0))
      release(-1, at, false);
  }
  for (const Touch& t : input_.touches()) {
    if (!enabled_) return;  // a handler switched routing off
    switch (t.phase) {
      case TouchPhase::Began: press(t.fingerId, t.position); break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary: move(t.fingerId, t.position); break;
      case TouchPhase::Ended: release(t.fingerId, t.position, false); break;
      case TouchPhase::Canceled: release(t.fingerId, t.position, true); break;
    }
  }
}

void EventSystem::press(int id, Vec2 position) {
  // A second press with an id still held means its release was never seen; ending the old gesture
  // as canceled gives its handlers their up and end-drag calls without a click.
  if (pointers_.count(id)) release(id, position, true);
  auto p = std::make_shared<Pointer>();
  p->id = id;
  p->pressPosition = p->lastPosition = position;
  SceneObject* target = topmost(position);
  p->pressTarget = weak(target);
  SceneObject* down = findHandler<PointerDownHandler>(target);
  SceneObject* click = findHandler<PointerClickHandler>(target);
  // Without a press handler, the click handler's object gets the pointer-up call instead.
  p->upObject = weak(down ? down : click);
  p->clickObject = weak(click);
  p->dragObject = weak(findHandler<DragHandler>(target));
  p->eligibleForClick = click != nullptr;
  Pointer& ref = *p;
  pointers_[id] = std::move(p);
  // Built before any handler runs, since a handler may clear pointers_ and with it the Pointer
  // that ref names.
  PointerEvent e = eventFor(ref, position, Vec2(0));
  send<PointerDownHandler>(engine_, down, "onPointerDown",
                           [&](PointerDownHandler& h) { h.onPointerDown(e); });
}

void EventSystem::move(int id, Vec2 position) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  // Shares ownership so the Pointer outlives its map entry if a drag handler clears pointers_.
  const std::shared_ptr<Pointer> held = it->second;
  Pointer& p = *held;
  Vec2 delta = position - p.lastPosition;
  p.lastPosition = position;
  SceneObject* drag = lock(p.dragObject);
  if (!drag) return;
  // Measured from the press, not the last position, so slow movement adds up. With a threshold of
  // 10, two moves of 6 the same way start the drag on the second, whose delta is 6, not 12.
  if (!p.dragging && glm::length(position - p.pressPosition) >= dragThreshold_) {
    p.dragging = true;
    // Dragging something other than what would be clicked (a list under a button) cancels it.
    if (drag != lock(p.clickObject)) p.eligibleForClick = false;
    PointerEvent e = eventFor(p, position, delta);
    send<DragHandler>(engine_, drag, "onBeginDrag", [&](DragHandler& h) { h.onBeginDrag(e); });
    // A handler may have switched routing off or dropped the pointer.
    auto now = pointers_.find(id);
    // Comparing the Pointer itself, not just the id, also catches a new press that reused the id.
    if (now == pointers_.end() || now->second != held) return;
  }
  // The move that starts a drag sends onDrag right after onBeginDrag with the same delta; a
  // pointer at rest sends nothing.
  if (p.dragging && delta != Vec2(0)) {
    PointerEvent e = eventFor(p, position, delta);
    // Locked again because onBeginDrag may have destroyed the object.
    send<DragHandler>(engine_, lock(p.dragObject), "onDrag", [&](DragHandler& h) { h.onDrag(e); });
  }
}

void EventSystem::release(int id, Vec2 position, bool canceled) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  std::shared_ptr<Pointer> p = std::move(it->second);
  // Removed before any handler runs, so pointerCaptured is already false for this id in the up,
  // click and end-drag calls.
  pointers_.erase(it);
  Vec2 delta = position - p->lastPosition;
  PointerEvent e = eventFor(*p, position, delta);
  send<PointerUpHandler>(engine_, lock(p->upObject), "onPointerUp",
                         [&](PointerUpHandler& h) { h.onPointerUp(e); });
  // Looked up after the up handlers, which may have destroyed the click object.
  SceneObject* click = lock(p->clickObject);
  // The release must resolve to the same click handler as the press, not the same graphic:
  // pressing a button's label and releasing on its background still clicks. A canceled release
  // skips only the click.
  if (!canceled && p->eligibleForClick && click && findHandler<PointerClickHandler>(e.target) == click)
    send<PointerClickHandler>(engine_, click, "onPointerClick",
                              [&](PointerClickHandler& h) { h.onPointerClick(e); });
  if (p->dragging)
    send<DragHandler>(engine_, lock(p->dragObject), "onEndDrag", [&](DragHandler& h) { h.onEndDrag(e); });
}

}  // namespace engine
