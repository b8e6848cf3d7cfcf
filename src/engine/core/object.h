#pragma once
// Scene objects and components: the object model every game class is built on.
//
// A scene object has a name, a tag, a layer (0-31), an active flag, a transform and components.
// A component is a piece of behaviour on one scene object with an enabled flag; it receives the
// lifecycle callbacks below only while it is enabled and its object is active in the hierarchy.
// Objects and components are owned by the engine; hold them through Ref<T>.
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/message.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"

namespace engine {

class Engine;
class Component;
class Collider;
struct ControllerHit;
struct Collision;

enum class TimeMode { Game, Real };

namespace detail {
// The per-frame phases whose callback T overrides anywhere between Component and T.
template <class T>
constexpr unsigned phasesOf();
}  // namespace detail

class SceneObject : public std::enable_shared_from_this<SceneObject> {
 public:
  SceneObject(Engine& engine, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  Engine& engine() const { return *engine_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  // 0-31; a value outside is clamped with a warning.
  int layer() const { return layer_; }
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  // Adds a component. Its onCreate/onEnable run at once when the object is active, or when it
  // next becomes active; inside Engine::build they run when the build ends.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c), detail::phasesOf<T>());
    return ref;
  }

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !isDying(*c)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !isDying(*c)) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth first in child order.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    visit(includeInactive, [&](const SceneObject& o) {
      if (!found) found = o.getComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    visit(includeInactive, [&](const SceneObject& o) {
      for (T* t : o.getComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  // This object first, then its ancestors.
  template <class T>
  T* getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->object().getComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  // Sends a message by name to every component of this object whose class handles it.
  // Returns whether any component handled it. Skipped when the object is inactive.
  bool sendMessage(std::string_view name, const MessageArg& arg = {});

  bool destroyed() const { return destroyPending_; }
  std::weak_ptr<SceneObject> weakSelf() { return weak_from_this(); }
  // Creation order: unique within the engine, larger for later objects (event lists sort by it).
  unsigned long long serial() const { return serial_; }

  // Moves on whenever, anywhere, a component joins an object or starts to go, a transform gets
  // or loses a parent, or an object changes layer: while it stands still, a lookup up the hierarchy
  // (getComponentInParent) gives what it gave before, so callers asking for every event may keep the answer.
  static unsigned long long structureVersion();

 private:
  friend class Engine;
  friend class Component;
  friend class Transform;
  static void structureChanged();
  void attach(std::shared_ptr<Component> c, unsigned phases);
  static bool isDying(const Component& c);
  void visit(bool includeInactive, const std::function<bool(const SceneObject&)>& f) const;
  bool visitImpl(bool includeInactive, const std::function<bool(const SceneObject&)>& f) const;
  void refreshActive();

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  bool persistent_ = false;
  unsigned long long serial_ = 0;
  Transform transform_;
  std::vector<std::shared_ptr<Component>> components_;
};

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  SceneObject& object() const { return *object_; }
  Transform& transform() const { return object_->transform(); }
  Engine& engine() const { return object_->engine(); }
  const std::string& name() const { return object_->name(); }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool activeAndEnabled() const;
  bool destroyed() const { return destroyPending_; }
  // Creation order: unique within the engine (shared with objects), larger for later components.
  unsigned long long serial() const { return serial_; }

  // The class name used in log lines (demangled type name unless overridden).
  virtual std::string typeName() const;

  // Lifecycle (see the engine model). Each default does nothing. The frame loop calls the per-frame
  // callbacks (onPhysicsStep, onFrame, onLateFrame, onOverlay) only on classes that override them,
  // as addComponent<T> learns from T; an override may call its base class's freely.
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void onPhysicsStep() {}
  virtual void onFrame() {}
  virtual void onLateFrame() {}
  virtual void onOverlay() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onFocus(bool) {}
  virtual void onPause(bool) {}
  virtual void onQuit() {}
  // Contact hooks.
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onControllerHit(const ControllerHit&) {}
  virtual void onHandPlacement(int /*layer*/) {}

  // The component's fields (see fields.h): its JSON form in the scene dump, overrides and the
  // inspector's listing. The default lists none.
  virtual void fields(Fields&) {}

  // The class's table of named operations, for messages and timed calls by name (see message.h);
  // nullptr when it has none.
  virtual const MessageTableBase* messageTable() const { return nullptr; }

  // Timers: run an operation after `delay` seconds, once or every `period` seconds. They keep
  // running while the component is disabled or its object inactive, and stop when it is destroyed.
  // A negative or NaN delay is none; a period that is not positive (or NaN) runs once; a timer runs
  // at most once per frame.
  // By name: the operation `name` of messageTable(). A name the table lacks is a warning (once per
  // class and name) and schedules nothing.
  void invoke(std::string_view name, float delay, TimeMode mode = TimeMode::Game);
  void invokeRepeating(std::string_view name, float delay, float period, TimeMode mode = TimeMode::Game);
  // A closure, under a name that lets a caller cancel or test it.
  void invoke(std::string name, std::function<void()> fn, float delay, TimeMode mode = TimeMode::Game);
  void invokeRepeating(std::string name, std::function<void()> fn, float delay, float period,
                       TimeMode mode = TimeMode::Game);
  void cancelInvoke(std::string_view name);
  void cancelInvoke();
  bool isInvoking(std::string_view name) const;
  bool isInvoking() const;

  // Routines: start runs the routine at once up to its first wait. Routines stop when the
  // component is destroyed or its object becomes inactive (not when only the component is
  // disabled). Starting on an inactive object is refused with a warning.
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  std::weak_ptr<Component> weakSelf() { return weak_from_this(); }

 private:
  friend class SceneObject;
  friend class Engine;
  template <class T>
  friend constexpr unsigned detail::phasesOf();
  enum Phase : unsigned { kPhysics = 1, kFrame = 2, kLate = 4, kOverlay = 8 };

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool listed_ = false;  // in the engine's live list
  bool destroyPending_ = false;
  bool tornDown_ = false;  // onDisable/onDestroy done, timers and routines stopped
  bool inPhases_ = false;  // in the engine's per-phase lists
  unsigned phases_ = 0;    // per-frame callbacks the class overrides (Phase bits)
  int joiningSlot_ = -1;   // index in the engine's list of components waiting to join the phases
  unsigned long long serial_ = 0;
};

namespace detail {
// A callback is overridden unless &T::name is exactly Component's. One declared non-public further
// down is out of reach here (the requirement fails), so it counts as overridden too.
template <class T>
constexpr unsigned phasesOf() {
  using Step = void (Component::*)();
  unsigned phases = 0;
  if constexpr (!requires {
                  { &T::onPhysicsStep } -> std::same_as<Step>;
                })
    phases |= Component::kPhysics;
  if constexpr (!requires {
                  { &T::onFrame } -> std::same_as<Step>;
                })
    phases |= Component::kFrame;
  if constexpr (!requires {
                  { &T::onLateFrame } -> std::same_as<Step>;
                })
    phases |= Component::kLate;
  if constexpr (!requires {
                  { &T::onOverlay } -> std::same_as<Step>;
                })
    phases |= Component::kOverlay;
  return phases;
}
}  // namespace detail

}  // namespace engine
