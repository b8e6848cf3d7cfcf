#include "engine/core/object.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/timers.h"
#include "engine/core/type_name.h"

namespace engine {

// --- SceneObject ---

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

namespace {
unsigned long long g_structureVersion = 0;
}

unsigned long long SceneObject::structureVersion() { return g_structureVersion; }
void SceneObject::structureChanged() { ++g_structureVersion; }

SceneObject::~SceneObject() {
  // Children are destroyed before their parent (see Engine::destroyNow); the last links go here.
  if (auto* p = transform_.parent_) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &transform_), sib.end());
  }
  for (Transform* c : transform_.children_) {
    c->parent_ = nullptr;
    c->markChanged();
    structureChanged();
  }
}

void SceneObject::setLayer(int layer) {
  if (layer < 0 || layer > 31) {
    log::warning("layer {} of '{}' is outside 0-31; clamped", layer, name_);
    layer = std::clamp(layer, 0, 31);
  }
  // Colliders take up their layer when their transform changes.
  if (layer != layer_) {
    transform_.markChanged();
    structureChanged();
  }
  layer_ = layer;
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActive();
}

// With an inactive parent, setActive(true) changes only the object's own flag; its components wake
// later, when the parent's refresh recurses down to here.
void SceneObject::refreshActive() {
  if (destroyPending_) return;
  const Transform* p = transform_.parent();
  const bool now = activeSelf_ && (p == nullptr || p->object().activeInHierarchy_);
  if (now != activeInHierarchy_) {
    // Set before the callbacks run, so that a nested call compares against the new state and does
    // not repeat the work.
    activeInHierarchy_ = now;
    // Copies: a callback may add or remove components.
    auto comps = components_;
    for (auto& c : comps) {
      if (c->destroyPending_) continue;
      if (now) {
        engine_->activate(*c);
      } else {
        engine_->deactivate(*c);
        // Stopped here and not in setEnabled, because routines outlast a disabled component but
        // not an inactive object.
        engine_->routines().stopAll(c.get());
      }
      // A callback may have flipped this object again; the later call has done the rest.
      if (activeInHierarchy_ != now) return;
    }
  }
  // Children are visited even when this flag stayed the same; the copy keeps the loop valid if a
  // callback relinks one.
  auto children = transform_.children();
  for (Transform* c : children) c->object().refreshActive();
}

void SceneObject::attach(std::shared_ptr<Component> c, unsigned phases) {
  c->object_ = this;
  c->phases_ = phases;
  components_.push_back(c);
  structureChanged();
  engine_->componentAttached(*c);
  if (activeInHierarchy_ && !destroyPending_) engine_->activate(*c);
}

bool SceneObject::isDying(const Component& c) { return c.destroyPending_; }

void SceneObject::visit(bool includeInactive, const std::function<bool(const SceneObject&)>& f) const {
  visitImpl(includeInactive, f);
}

// True means go on, false ends the whole walk, as every level passes it up. A dying or skipped
// inactive object returns true: its subtree is left out, but its siblings are still visited.
bool SceneObject::visitImpl(bool includeInactive, const std::function<bool(const SceneObject&)>& f) const {
  if (destroyPending_) return true;
  if (!includeInactive && !activeInHierarchy_) return true;
  if (!f(*this)) return false;
  for (const Transform* c : transform_.children())
    if (!c->object().visitImpl(includeInactive, f)) return false;
  return true;
}

bool SceneObject::sendMessage(std::string_view name, const MessageArg& arg) {
  if (!activeInHierarchy_ || destroyPending_) return false;
  bool handled = false;
  auto comps = components_;
  for (auto& c : comps) {
    if (c->destroyPending_) continue;
    const MessageTableBase* table = c->messageTable();
    if (!table) continue;
    const std::string what = "message " + std::string(name);
    // dispatch stands first in the `||` so that it runs even when an earlier component has handled
    // the message.
    engine_->guard(c.get(), what.c_str(), [&] { handled = table->dispatch(*c, name, arg) || handled; });
  }
  return handled;
}

// --- Component ---

Component::~Component() = default;

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Without an active object only the flag is stored; refreshActive calls the engine when the
  // object wakes.
  if (!object_ || destroyPending_ || !object_->activeInHierarchy()) return;
  if (enabled)
    engine().activate(*this);
  else
    engine().deactivate(*this);
}

bool Component::activeAndEnabled() const {
  return enabled_ && !destroyPending_ && object_ && object_->activeInHierarchy();
}

std::string Component::typeName() const { return demangledName(typeid(*this)); }

void Component::invoke(std::string_view name, float delay, TimeMode mode) {
  invokeRepeating(name, delay, 0, mode);
}

void Component::invokeRepeating(std::string_view name, float delay, float period, TimeMode mode) {
  const MessageTableBase* table = messageTable();
  // Looked up once, here: the timer keeps the handler's address, which relies on the table being
  // static. It later runs with an empty argument, so an operation taking an int gets 0.
  const MessageTableBase::Handler* op = table ? table->find(name) : nullptr;
  if (!op) {
    const std::string type = typeName();
    log::warningOnce(fmt::format("invoke:{}.{}", type, name),
                     fmt::format("'{}' ({}) has no operation '{}' to invoke", object_ ? object_->name() : "?",
                                 type, name));
    return;
  }
  // The timer runs only while this component lives (the queue checks its owner).
  invokeRepeating(
      std::string(name), [this, op] { (*op)(*this, MessageArg()); }, delay, period, mode);
}

void Component::invoke(std::string name, std::function<void()> fn, float delay, TimeMode mode) {
  invokeRepeating(std::move(name), std::move(fn), delay, 0, mode);
}

// The other invoke forms all end here; a period of 0 stands for a single run.
void Component::invokeRepeating(std::string name, std::function<void()> fn, float delay, float period,
                                TimeMode mode) {
  if (destroyPending_ || !object_) return;
  const Time& t = engine().time();
  const double now = mode == TimeMode::Game ? t.now() : t.realNow();
  // The order inside std::max matters: it returns its first argument when the comparison fails, so
  // a NaN delay becomes 0 like a negative one. At time 12.0 a delay of 1.5 is due at 13.5.
  engine().timers().add(this, std::move(name), std::move(fn), now + std::max(0.0f, delay), period, mode);
}

void Component::cancelInvoke(std::string_view name) {
  if (object_) engine().timers().cancel(this, name);
}
void Component::cancelInvoke() { cancelInvoke(std::string_view()); }
bool Component::isInvoking(std::string_view name) const {
  return object_ && engine().timers().pending(this, name);
}
bool Component::isInvoking() const { return isInvoking(std::string_view()); }

RoutineId Component::startRoutine(Routine routine) {
  // The component's own enabled flag is not tested. On refusal the routine, held by value, is
  // destroyed on return, and 0 serves as the id.
  if (!object_ || destroyPending_ || !object_->activeInHierarchy()) {
    log::warning("routine not started: '{}' ({}) is inactive", object_ ? object_->name() : "?", typeName());
    return 0;
  }
  return engine().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) {
  if (object_) engine().routines().stop(id);
}
void Component::stopAllRoutines() {
  if (object_) engine().routines().stopAll(this);
}

}  // namespace engine
