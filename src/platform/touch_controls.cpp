/*
 * Turns touches into virtual buttons and axes of the input service. Each control remembers the id
 * of the finger it follows, and onFrame hands the controls to the track overloads, which renew or
 * drop that finger and write the resulting values. Buttons go first, because pads and sticks then
 * refuse a finger that a button has claimed. onOverlay only draws this state, and release clears
 * it along with the inputs being driven when the rig is disabled.
 */
#include "platform/touch_controls.h"

#include <atomic>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/overlay.h"

namespace platform {

namespace {

// One flag for the whole program and not a member, so it can be set before a rig exists.
std::atomic<bool> gForced{false};

const engine::Touch* findTouch(const engine::Input& input, int fingerId) {
  for (const engine::Touch& t : input.touches())
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

// A finger missing from the list counts as lifted too, so a control lets go even when no Ended
// phase was seen.
bool lifted(const engine::Touch* t) {
  return !t || t->phase == engine::TouchPhase::Ended || t->phase == engine::TouchPhase::Canceled;
}

engine::SceneObject& child(engine::Engine& e, const char* name, engine::SceneObject& parent) {
  return e.createObject(name, &parent.transform());
}

void addButton(engine::Engine& e, engine::SceneObject& parent, const char* name, const char* input,
               ScreenArea area) {
  auto& b = child(e, name, parent).addComponent<TouchButton>();
  b.inputName = input;
  b.area = area;
}

// Leaves inputName empty, so a step button moves the axis without holding any named button.
void addStep(engine::Engine& e, engine::SceneObject& parent, const char* name, float step, ScreenArea area) {
  auto& b = child(e, name, parent).addComponent<TouchButton>();
  b.axisName = "Mouse ScrollWheel";
  b.axisStep = step;
  b.area = area;
}

// Pixels of an area in the overlay's frame (origin top-left).
engine::Rect overlayRect(const ScreenArea& a, float w, float h) {
  // Flips the vertical axis: the fire button, with min.y 0.08 and height 0.22, gets its top edge
  // at 1 - 0.08 - 0.22 = 0.70 of the screen height.
  return engine::Rect{a.min.x * w, (1 - a.min.y - a.size.y) * h, a.size.x * w, a.size.y * h};
}

}  // namespace

// All four edges count as inside, so a point on an edge shared by two areas is in both.
bool ScreenArea::contains(Vec2 f) const {
  return f.x >= min.x && f.y >= min.y && f.x <= min.x + size.x && f.y <= min.y + size.y;
}

void TouchControls::setForced(bool on) { gForced = on; }
bool TouchControls::forced() { return gForced; }

TouchControls& TouchControls::create(engine::Engine& e) {
  TouchControls* rig = nullptr;
  e.build([&] {
    auto& root = e.createObject(kRigName);
    rig = &root.addComponent<TouchControls>();
    auto& canvas = child(e, "Canvas", root);
    canvas.addComponent<engine::Canvas>();
    auto& controls = child(e, "Controls", canvas);
    controls.addComponent<engine::UIGroup>();
    // The look pad takes the right half; the buttons sit at its edges under the thumbs.
    auto& pad = child(e, "LookPad", controls).addComponent<TouchPad>();
    pad.area = {{0.5f, 0.0f}, {0.5f, 1.0f}};
    addButton(e, controls, "Fire", "Fire1", {{0.84f, 0.08f}, {0.13f, 0.22f}});
    addButton(e, controls, "Zoom", "Fire2", {{0.84f, 0.34f}, {0.13f, 0.16f}});
    addButton(e, controls, "Breath", "Breath", {{0.03f, 0.08f}, {0.13f, 0.18f}});
    addButton(e, controls, "Reload", "Reload", {{0.03f, 0.30f}, {0.11f, 0.14f}});
    addButton(e, controls, "Jump", "Jump", {{0.70f, 0.08f}, {0.12f, 0.14f}});
    // One wheel step per tap, so the zoom steps as the mouse wheel steps it.
    addStep(e, controls, "ZoomOut", -engine::Input::kScrollAxisScale, {{0.86f, 0.53f}, {0.11f, 0.10f}});
    addStep(e, controls, "ZoomIn", engine::Input::kScrollAxisScale, {{0.86f, 0.65f}, {0.11f, 0.10f}});
    auto& stick = child(e, "MoveStick", controls).addComponent<TouchStick>();
    stick.area = {{0.18f, 0.05f}, {0.28f, 0.50f}};
  });
  return *rig;
}

TouchControls* TouchControls::find(engine::Engine& e) {
  engine::SceneObject* o = e.find(kRigName);
  return o ? o->getComponent<TouchControls>() : nullptr;
}

engine::SceneObject* TouchControls::controls() const {
  engine::Transform* t = transform().find("Canvas/Controls");
  return t ? &t->object() : nullptr;
}

engine::SceneObject* TouchControls::control(std::string_view name) const {
  engine::SceneObject* c = controls();
  if (!c) return nullptr;
  engine::Transform* t = c->transform().find(name);
  return t ? &t->object() : nullptr;
}

void TouchControls::onCreate() {
  // The buttons the rig adds get keyboard keys too, so both devices share the names.
  auto& input = engine().service<engine::Input>();
  // A name that is already bound keeps its binding.
  if (!input.hasButton("Breath")) input.bindButton({"Breath", {engine::Key::LeftShift}, {}});
  if (!input.hasButton("Reload")) input.bindButton({"Reload", {engine::Key::R}, {}});
}

Vec2 TouchControls::fraction(Vec2 pixels) const {
  auto& screen = engine().service<engine::Screen>();
  return pixels / Vec2(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
}

void TouchControls::onFrame() {
  auto& input = engine().service<engine::Input>();
  // Comes before the shown() test, so the very touch that reveals the rig can already press a
  // control in the same frame.
  if (input.touchCount() > 0) touchSeen_ = true;
  engine::SceneObject* c = controls();
  if (!shown() || !c) return;
  // Buttons must be tracked before pads and sticks. The fire button lies on the look pad, and
  // ownedByAnother can only see a finger claimed earlier in this frame.
  for (TouchButton* b : c->getComponentsInChildren<TouchButton>()) track(*b);
  for (TouchPad* p : c->getComponentsInChildren<TouchPad>()) track(*p);
  for (TouchStick* s : c->getComponentsInChildren<TouchStick>()) track(*s);
}

void TouchControls::track(TouchButton& b) {
  auto& input = engine().service<engine::Input>();
  // Letting go comes before the search for a new finger, so a button released and pressed again by
  // another finger in one frame stays held.
  if (b.finger_ >= 0 && lifted(findTouch(input, b.finger_))) b.finger_ = -1;
  bool pressed = false;
  // While a finger holds the button, others landing on it are ignored. If several begin in the
  // same frame, the last one listed is kept.
  if (b.finger_ < 0) {
    for (const engine::Touch& t : input.touches())
      if (t.phase == engine::TouchPhase::Began && b.area.contains(fraction(t.position))) {
        b.finger_ = t.fingerId;
        pressed = true;
      }
  }
  if (!b.inputName.empty()) input.setVirtualButton(b.inputName, b.held());
  if (b.axisName.empty()) return;
  // A step lasts one frame: the press writes axisStep, and the next pass writes 0. stepping_
  // limits that 0 to a button that has stepped; an idle zoom button writing it every frame could
  // wipe out the step of the other one, which shares the axis.
  if (pressed) {
    input.setVirtualAxis(b.axisName, b.axisStep);
    b.stepping_ = true;
  } else if (b.stepping_) {
    input.setVirtualAxis(b.axisName, 0);
    b.stepping_ = false;
  }
}

// Needs controls() to be non-null, which onFrame has checked before any tracking. Only buttons are
// consulted, so a pad and a stick whose areas overlapped could both follow one finger.
bool TouchControls::ownedByAnother(int fingerId) const {
  // A finger that began on a button belongs to the button, not to the pad or stick beneath it.
  for (TouchButton* btn : controls()->getComponentsInChildren<TouchButton>())
    if (btn->finger_ == fingerId) return true;
  return false;
}

// Drops a lifted finger first and then looks for a new one, so a replacement can take over in the
// same frame. Only a touch in its Began phase is accepted; a finger sliding into the area from
// outside never takes the control.
const engine::Touch* TouchControls::follow(int& finger, const ScreenArea& area, bool& began) const {
  auto& input = engine().service<engine::Input>();
  began = false;
  const engine::Touch* t = finger >= 0 ? findTouch(input, finger) : nullptr;
  if (finger >= 0 && lifted(t)) {
    finger = -1;
    t = nullptr;
  }
  if (finger < 0) {
    for (const engine::Touch& b : input.touches())
      if (b.phase == engine::TouchPhase::Began && area.contains(fraction(b.position)) &&
          !ownedByAnother(b.fingerId)) {
        finger = b.fingerId;
        t = &b;
        began = true;
      }
  }
  return t;
}

void TouchControls::track(TouchStick& s) {
  bool began = false;
  const engine::Touch* t = follow(s.finger_, s.area, began);
  // The stick's centre is wherever the finger landed, so a touch anywhere in the area starts from
  // zero deflection.
  if (began) s.origin_ = t->position;
  // With radius 80, a drag of 40 pixels gives 0.5. A drag of (120, 160) gives (1.5, 2), of length
  // 2.5, which the next step scales to (0.6, 0.8). A radius of 0 or less reads as centred.
  Vec2 v = t && s.radius > 0 ? (t->position - s.origin_) / s.radius : Vec2(0);
  float len = std::sqrt(v.x * v.x + v.y * v.y);
  if (!(len <= 1)) v = len > 1 ? v / len : Vec2(0);  // beyond the rim, or not a number
  s.value_ = v;
  auto& input = engine().service<engine::Input>();
  if (!s.axisX.empty()) input.setVirtualAxis(s.axisX, v.x);
  if (!s.axisY.empty()) input.setVirtualAxis(s.axisY, v.y);
}

void TouchControls::track(TouchPad& p) {
  bool began = false;
  const engine::Touch* t = follow(p.finger_, p.area, began);
  // Uses the motion of this frame and not the distance from the start: 20 pixels at scale 0.1 give
  // 2. With no finger the axes are written as 0, so the last motion does not keep turning the
  // view.
  p.value_ = t ? t->deltaPosition * p.scale : Vec2(0);
  auto& input = engine().service<engine::Input>();
  if (!p.axisX.empty()) input.setVirtualAxis(p.axisX, p.value_.x);
  if (!p.axisY.empty()) input.setVirtualAxis(p.axisY, p.value_.y);
}

// Undoes only what the controls are driving now: held buttons, unfinished steps and the axes of a
// pad or stick with a finger on it. Input from elsewhere under the same names is left alone when
// the rig was idle.
void TouchControls::release() {
  auto* input = engine().findService<engine::Input>();
  engine::SceneObject* c = controls();
  if (!input || !c) return;
  for (TouchButton* b : c->getComponentsInChildren<TouchButton>(true)) {
    if (b->held() && !b->inputName.empty()) input->setVirtualButton(b->inputName, false);
    if (b->stepping_) input->setVirtualAxis(b->axisName, 0);
    b->finger_ = -1;
    b->stepping_ = false;
  }
  for (TouchStick* s : c->getComponentsInChildren<TouchStick>(true)) {
    if (s->finger_ >= 0) {
      input->setVirtualAxis(s->axisX, 0);
      input->setVirtualAxis(s->axisY, 0);
    }
    s->finger_ = -1;
    s->value_ = Vec2(0);
  }
  for (TouchPad* p : c->getComponentsInChildren<TouchPad>(true)) {
    if (p->finger_ >= 0) {
      input->setVirtualAxis(p->axisX, 0);
      input->setVirtualAxis(p->axisY, 0);
    }
    p->finger_ = -1;
    p->value_ = Vec2(0);
  }
}

// Once tracking stops, no later frame would write the released values, and a held fire button
// would stay down.
void TouchControls::onDisable() { release(); }

void TouchControls::onOverlay() {
  engine::SceneObject* c = controls();
  if (!shown() || !c || !c->activeInHierarchy()) return;
  float alpha = engine::UIGroup::effective(*c).alpha;
  // Only the drawing stops at zero opacity; onFrame does not look at it and goes on tracking.
  if (alpha <= 0) return;
  auto& screen = engine().service<engine::Screen>();
  float w = static_cast<float>(screen.width()), h = static_cast<float>(screen.height());
  auto& overlay = engine().service<engine::Overlay>();
  // Pads and sticks are drawn before buttons, so that the buttons lying on the look pad appear on
  // top of it.
  for (TouchPad* p : c->getComponentsInChildren<TouchPad>()) {
    if (!p->drawn) continue;
    Vec4 col = p->color;
    overlay.drawRect(overlayRect(p->area, w, h), Vec4(col.x, col.y, col.z, col.w * alpha));
  }
  for (TouchStick* s : c->getComponentsInChildren<TouchStick>()) {
    if (!s->drawn) continue;
    Vec4 col = s->color;
    overlay.drawRect(overlayRect(s->area, w, h), Vec4(col.x, col.y, col.z, col.w * alpha));
  }
  for (TouchButton* b : c->getComponentsInChildren<TouchButton>()) {
    if (!b->drawn) continue;
    Vec4 col = b->color;
    // A held button is drawn at twice its opacity, by default 0.7 instead of 0.35; its label fades
    // only with the group.
    float a = col.w * alpha * (b->held() ? 2.0f : 1.0f);
    engine::Rect r = overlayRect(b->area, w, h);
    overlay.drawRect(r, Vec4(col.x, col.y, col.z, a));
    overlay.drawText(r, b->object().name(), Vec4(1, 1, 1, alpha), 18);
  }
}

}  // namespace platform
