#include "engine/core/engine.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <unordered_set>

#include "engine/core/content_error.h"
#include "engine/core/log.h"
#include "engine/core/timers.h"

namespace engine {
namespace {
// Engines alive, oldest first; the current one is the newest (they may go in any order).
std::vector<Engine*>& g_engines() {
  static std::vector<Engine*> engines;
  return engines;
}
// Kept equal to the last entry of g_engines(), or null when that list is empty; the constructor
// and destructor must update both together.
Engine* g_current = nullptr;

// A variable that is set but empty counts as unset, so the next choice is tried; the last resort
// is a relative path.
std::string defaultDataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/longshot";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/longshot";
  return "longshot-data";
}
}  // namespace

Engine::Engine(std::uint64_t seed)
    : random_(seed),
      timers_(std::make_unique<TimerQueue>(*this)),
      routines_(std::make_unique<RoutineScheduler>(*this)),
      dataFolder_(defaultDataFolder()) {
  g_engines().push_back(this);
  g_current = this;
}

Engine::~Engine() {
  // Objects go first (their onDestroy may still talk to services), then the services, newest first.
  // Nothing is freed while the onDestroy calls run (they may destroy, add or load more).
  flushing_ = true;
  // Collected from the roots down and marked before the first callback, so a destroy() call on one
  // of these objects from an onDestroy returns early. Each component list is copied because a
  // callback may change it.
  std::vector<SceneObject*> all;
  for (auto& o : objects_)
    if (!o->transform().parent()) collectTree(*o, all);
  for (SceneObject* o : all) o->destroyPending_ = true;
  for (SceneObject* o : all)
    for (auto& c : std::vector<std::shared_ptr<Component>>(o->components_)) destroyComponentNow(*c);
  // Must come before the routines and timers go: destroyComponentNow above uses both, so they have
  // to outlive the component teardown.
  objects_.clear();
  routines_.reset();
  timers_.reset();
  // These are raw pointers into services_, so they are dropped before the services they point at
  // are freed.
  serviceOrder_.clear();
  while (!serviceCreation_.empty()) {
    Service* s = serviceCreation_.back();
    serviceCreation_.pop_back();
    for (auto it = services_.begin(); it != services_.end(); ++it)
      if (it->second.get() == s) {
        services_.erase(it);
        break;
      }
  }
  auto& engines = g_engines();
  engines.erase(std::remove(engines.begin(), engines.end(), this), engines.end());
  // With engines A, B and C alive, destroying B leaves C current, and destroying C then makes A
  // current.
  g_current = engines.empty() ? nullptr : engines.back();
}

Engine* Engine::current() { return g_current; }

Engine& currentEngine() {
  if (!g_current) contentFail("no engine is running");
  return *g_current;
}

// --- objects ---

SceneObject& Engine::createObject(std::string name, Transform* parent) {
  auto o = std::make_shared<SceneObject>(*this, std::move(name));
  // Objects and components draw from this one counter, so a serial is never shared and a larger
  // one means created later.
  o->serial_ = ++serial_;
  SceneObject& ref = *o;
  objects_.push_back(std::move(o));
  // A parent already marked for destruction is ignored and the new object stays a root; otherwise
  // it would join a tree that is about to be torn down.
  if (parent && !parent->object().destroyed())
    ref.transform().setParent(parent, false);
  else
    ref.refreshActive();
  return ref;
}

void Engine::build(const std::function<void()>& body) {
  // A depth rather than a flag, so builds can nest: an inner build returns at the check below and
  // leaves its components for the outermost one. Both catch branches fall through to the
  // decrement, which keeps the count balanced when body throws.
  ++building_;
  try {
    body();
  } catch (const std::exception& e) {
    log::error("building failed: {}", e.what());
  } catch (...) {
    log::error("building failed with an unknown error");
  }
  if (--building_ > 0) return;
  // Components added during the build come alive now, in creation order. Their callbacks may
  // build more; those run at once since the build has ended.
  while (!pendingCreate_.empty()) {
    // The batch is moved out because a callback may run another build, which fills and drains
    // pendingCreate_ itself while this loop is still walking. Entries that died, were destroyed or
    // sit on an inactive object are dropped here, not queued again.
    auto pending = std::move(pendingCreate_);
    pendingCreate_.clear();
    for (auto& w : pending)
      if (auto c = w.lock(); c && !c->destroyPending_ && c->object().activeInHierarchy()) activate(*c);
  }
}

// Lists a parent before its descendants; destroyNow walks the result backwards and relies on this
// order to reach children first.
void Engine::collectTree(SceneObject& root, std::vector<SceneObject*>& out) {
  out.push_back(&root);
  for (Transform* c : root.transform().children()) collectTree(c->object(), out);
}

void Engine::destroy(SceneObject& object, float delay) {
  if (object.destroyPending_) return;
  if (delay > 0) {
    // The timer holds a weak reference, so it does not keep the object alive and does nothing if
    // the object has gone by then. The due time is in game time: a delay of 2 asked for at 10
    // falls due at 12, however long that takes in real time.
    std::weak_ptr<SceneObject> w = object.weakSelf();
    timers_->add(
        nullptr, "destroy",
        [this, w] {
          if (auto o = w.lock()) destroy(*o);
        },
        time_.now() + delay, 0, TimeMode::Game);
    return;
  }
  std::vector<SceneObject*> tree;
  collectTree(object, tree);
  // The whole tree is marked now, so lookups skip it from this moment and a later destroy() of a
  // child returns early. Only the top object needs queueing, since teardown collects the tree
  // again.
  for (SceneObject* o : tree) o->destroyPending_ = true;
  destroyQueue_.push_back(object.weakSelf());
  if (canDestroyNow()) flushDestroyed();
}

void Engine::destroy(Component& component, float delay) {
  if (component.destroyPending_) return;
  if (delay > 0) {
    std::weak_ptr<Component> w = component.weakSelf();
    timers_->add(
        nullptr, "destroy",
        [this, w] {
          if (auto c = w.lock()) destroy(*c);
        },
        time_.now() + delay, 0, TimeMode::Game);
    return;
  }
  component.destroyPending_ = true;
  SceneObject::structureChanged();
  destroyComponentQueue_.push_back(component.weakSelf());
  if (canDestroyNow()) flushDestroyed();
}

void Engine::keepOnLoad(SceneObject& object) { object.transform().root().object().persistent_ = true; }

SceneObject* Engine::find(std::string_view name) const {
  // Scans in creation order, so among objects sharing a name the oldest active one is returned.
  for (auto& o : objects_)
    if (o->activeInHierarchy() && !o->destroyPending_ && o->name() == name) return o.get();
  return nullptr;
}

SceneObject* Engine::findWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (o->activeInHierarchy() && !o->destroyPending_ && o->tag() == tag) return o.get();
  return nullptr;
}

std::vector<SceneObject*> Engine::findAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (o->activeInHierarchy() && !o->destroyPending_ && o->tag() == tag) out.push_back(o.get());
  return out;
}

std::vector<SceneObject*> Engine::rootObjects() const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (!o->transform().parent() && !o->destroyPending_) out.push_back(o.get());
  return out;
}

// --- lifecycle plumbing ---

void Engine::componentAttached(Component& c) {
  c.serial_ = ++serial_;
  allComponents_.push_back(c.weakSelf());
}

void Engine::activate(Component& c) {
  if (c.destroyPending_) return;
  if (building_ > 0) {
    pendingCreate_.push_back(c.weakSelf());
    return;
  }
  // Holds the component alive through its own callbacks, which may drop other references to it.
  auto keep = c.shared_from_this();
  if (!c.created_) {
    c.created_ = true;
    guard(&c, "onCreate", [&] { c.onCreate(); });
  }
  // Everything is checked again because onCreate may have disabled or destroyed the component, or
  // already enabled it through a nested call. A disabled component still gets onCreate, but stops
  // here.
  if (c.destroyPending_ || !c.enabled_ || c.listed_ || !c.object().activeInHierarchy()) return;
  list(c);
  guard(&c, "onEnable", [&] { c.onEnable(); });
  // An onEnable that disables its own component has already cleared listed_, so no start is queued
  // for it.
  if (!c.started_ && c.listed_) pendingStart_.push_back(&c);
}

void Engine::deactivate(Component& c) {
  if (!c.listed_) return;
  // Unlisting comes before the callback, so an onDisable that leads back here returns at the first
  // check instead of running twice.
  unlist(c);
  guard(&c, "onDisable", [&] { c.onDisable(); });
}

void Engine::list(Component& c) {
  c.listed_ = true;
  if (!c.phases_) return;
  // The remembered slot lets unlist clear this entry without searching joining_.
  c.joiningSlot_ = static_cast<int>(joining_.size());
  joining_.push_back(&c);
  phasesChanged_ = true;
}

void Engine::unlist(Component& c) {
  if (!c.listed_) return;
  c.listed_ = false;
  if (c.joiningSlot_ >= 0) {
    joining_[static_cast<std::size_t>(c.joiningSlot_)] = nullptr;
    c.joiningSlot_ = -1;
  } else if (c.inPhases_) {
    // Visits each set bit of the mask, lowest first: a mask of 10 (binary 1010) gives lists 1 and
    // 3, as rest goes 10, 8, 0.
    for (unsigned rest = c.phases_; rest; rest &= rest - 1) {
      PhaseList& l = phaseLists_[std::countr_zero(rest)];
      auto it =
          std::lower_bound(l.entries.begin(), l.entries.end(), c.serial_,
                           [](const PhaseList::Entry& e, unsigned long long s) { return e.serial < s; });
      // The entry is nulled, not erased, because a pass may be walking this list by index. Its
      // serial stays, so the binary search still works across holes.
      if (it != l.entries.end() && it->c == &c) it->c = nullptr;
      l.holes = true;
    }
    phasesChanged_ = true;
  }
  c.inPhases_ = false;
  auto it = std::find(pendingStart_.begin(), pendingStart_.end(), &c);
  if (it != pendingStart_.end()) *it = nullptr;
}

// Repeats until the queue is empty, so a component enabled by another's onStart is started in the
// same call. One that was disabled and enabled again may be in both the batch and the queue;
// started_ keeps its onStart from running twice.
void Engine::runStarts() {
  while (!pendingStart_.empty()) {
    auto starts = std::move(pendingStart_);
    pendingStart_.clear();
    for (Component* c : starts) {
      if (!c || c->started_ || !c->listed_ || c->destroyPending_) continue;
      // Set before the call, so an onStart that throws is logged once and not tried again.
      c->started_ = true;
      guard(c, "onStart", [c] { c->onStart(); });
    }
  }
}

void Engine::handleError(Component* who, const char* what, const char* reason) {
  if (who && who->object_)
    log::error("{} of '{}' ({}) failed: {}", what, who->object_->name(), who->typeName(), reason);
  else
    log::error("{} failed: {}", what, reason);
}

bool Engine::guard(Component* who, const char* what, const std::function<void()>& f) {
  // The destructor lowers the count on every way out, including a throw. While the count is above
  // zero, destroy() only queues and stepFrame refuses to run.
  struct Depth {
    int& d;
    explicit Depth(int& x) : d(x) { ++d; }
    ~Depth() { --d; }
  } depth(callbackDepth_);
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    handleError(who, what, e.what());
  } catch (...) {
    handleError(who, what, "unknown error");
  }
  return false;
}

// Drops the entries of components that left and merges in those that came alive, keeping every
// list in creation order. Only here do the lists change shape, so a pass can walk one by index.
void Engine::joinPhases() {
  if (!phasesChanged_) return;
  phasesChanged_ = false;
  std::vector<Component*> joining;
  joining.swap(joining_);
  std::erase(joining, nullptr);
  for (Component* c : joining) {
    c->joiningSlot_ = -1;
    c->inPhases_ = true;
  }
  const auto bySerial = [](const auto& a, const auto& b) { return a.serial < b.serial; };
  for (unsigned i = 0; i < std::size(phaseLists_); ++i) {
    PhaseList& l = phaseLists_[i];
    if (l.holes) std::erase_if(l.entries, [](const PhaseList::Entry& e) { return e.c == nullptr; });
    l.holes = false;
    const std::size_t old = l.entries.size();
    for (Component* c : joining)
      if (c->phases_ & (1u << i)) l.entries.push_back({c->serial_, c});
    auto mid = l.entries.begin() + static_cast<std::ptrdiff_t>(old);
    std::sort(mid, l.entries.end(), bySerial);
    // Both halves are sorted, so merging is needed only if they overlap. Serials 3, 7, 9 joined by
    // 5, 12 must be merged into 3, 5, 7, 9, 12; joined by 10, 12 they are already in order.
    if (old > 0 && mid != l.entries.end() && mid->serial < (mid - 1)->serial)
      std::inplace_merge(l.entries.begin(), mid, l.entries.end(), bySerial);
  }
}

template <void (Component::*Callback)()>
void Engine::runPhase(unsigned phase, const char* what) {
  joinPhases();
  // Components that come alive during the pass wait for the next one; those that leave read null.
  const std::vector<PhaseList::Entry>& entries = phaseLists_[std::countr_zero(phase)].entries;
  const std::size_t n = entries.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = entries[i].c;
    // A component enabled earlier in this frame whose onStart has not run yet is passed over, so
    // no phase callback comes before onStart.
    if (!c || c->destroyPending_ || !c->started_) continue;
    try {
      (c->*Callback)();
    } catch (const std::exception& e) {
      handleError(c, what, e.what());
    } catch (...) {
      handleError(c, what, "unknown error");
    }
  }
}

void Engine::physicsSteps() {
  int steps = 0;
  // A small tolerance so that frame and step lengths that should divide evenly do.
  while (time_.accumulator_ + 1e-9 >= time_.physicsStep_) {
    // Exactly the maximum number of steps runs; the time still owed is then discarded, so one slow
    // frame does not burden the following ones. Below the limit the remainder carries over: a step
    // of 0.02 and 0.05 accumulated gives two steps and leaves 0.01.
    if (++steps > Time::kMaxPhysicsStepsPerFrame) {
      time_.accumulator_ = 0;  // see Time::kMaxPhysicsStepsPerFrame
      break;
    }
    const float dt = time_.physicsStep_;
    time_.accumulator_ -= dt;
    time_.physicsNow_ += dt;
    time_.inPhysicsStep_ = true;
    runPhase<&Component::onPhysicsStep>(Component::kPhysics, "onPhysicsStep");
    eachService("physicsStep", [dt](Service& s) { s.physicsStep(dt); });
    time_.inPhysicsStep_ = false;
    ++time_.physicsSteps_;
    // The tolerance can admit a step slightly longer than the time left, which would leave a tiny
    // negative remainder.
    if (time_.accumulator_ < 0) time_.accumulator_ = 0;
  }
}

void Engine::stepFrame(float realSeconds) {
  if (inFrame_ || callbackDepth_ > 0) {
    log::error("stepFrame called inside a frame or a callback; ignored");
    return;
  }
  // A load and destruction asked for inside callbacks (or a build) outside a frame come first.
  if (pendingLoad_ >= 0) {
    const int index = pendingLoad_;
    // Cleared before the load runs, so a load requested by a callback during it is kept for later,
    // not overwritten.
    pendingLoad_ = -1;
    performLoad(index);
  }
  flushDestroyed();
  inFrame_ = true;
  if (!(realSeconds >= 0) || !std::isfinite(realSeconds)) realSeconds = 0;  // also NaN
  time_.realDelta_ = realSeconds;
  time_.realNow_ += realSeconds;
  // Only game time is capped and scaled. With a cap of 0.1 and a scale of 0.5, for example, a 2
  // second stall adds 2 to realNow_ but 0.05 to now_.
  const float game = std::min(realSeconds, Time::kMaxFrameDelta) * time_.scale_;
  time_.delta_ = game;
  time_.now_ += game;
  time_.accumulator_ += game;
  ++time_.frameCount_;

  eachService("beginFrame", [](Service& s) { s.beginFrame(); });
  runStarts();
  physicsSteps();
  runStarts();  // components that came alive during the physics steps
  runPhase<&Component::onFrame>(Component::kFrame, "onFrame");
  timers_->run(time_.now_, time_.realNow_);
  routines_->runFramePhase();
  runPhase<&Component::onLateFrame>(Component::kLate, "onLateFrame");
  eachService("draw", [](Service& s) { s.draw(); });
  runPhase<&Component::onOverlay>(Component::kOverlay, "onOverlay");
  routines_->runEndOfFramePhase();
  eachService("endFrame", [](Service& s) { s.endFrame(); });
  flushDestroyed();
  advanceAsyncLoads();
  if (pendingLoad_ >= 0) {
    const int index = pendingLoad_;
    pendingLoad_ = -1;
    performLoad(index);
  }
  inFrame_ = false;
}

void Engine::stepFrames(int count, float realSeconds) {
  for (int i = 0; i < count && !quitRequested_; ++i) stepFrame(realSeconds);
}

void Engine::destroyComponentNow(Component& c) {
  if (c.tornDown_) return;
  auto keep = c.shared_from_this();
  c.tornDown_ = true;
  c.destroyPending_ = true;
  SceneObject::structureChanged();
  deactivate(c);
  routines_->stopAll(&c);
  timers_->cancel(&c, {});
  if (c.created_) guard(&c, "onDestroy", [&] { c.onDestroy(); });
}

void Engine::destroyNow(SceneObject& object) {
  std::vector<SceneObject*> tree;
  // Collected afresh, so children attached after the destroy request are marked and torn down too.
  collectTree(object, tree);
  for (SceneObject* o : tree) o->destroyPending_ = true;
  // Children first, as they were built after their parents.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it)
    for (auto& c : std::vector<std::shared_ptr<Component>>((*it)->components_)) destroyComponentNow(*c);
}

void Engine::tearDownQueued() {
  // Callbacks may destroy more; loop until nothing is queued.
  while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
    auto comps = std::move(destroyComponentQueue_);
    destroyComponentQueue_.clear();
    for (auto& w : comps)
      if (auto c = w.lock()) {
        destroyComponentNow(*c);
        if (!c->object_) continue;
        auto& list = c->object_->components_;
        list.erase(std::remove(list.begin(), list.end(), c), list.end());
      }
    auto objs = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& w : objs)
      if (auto o = w.lock()) destroyNow(*o);
  }
}

void Engine::flushDestroyed() {
  if (flushing_ || (destroyQueue_.empty() && destroyComponentQueue_.empty())) return;
  flushing_ = true;
  for (;;) {
    tearDownQueued();
    // An object moved out of a destroyed tree before the flush is still destroyed, but its root's
    // teardown no longer reaches it: tear its components down here before it is freed.
    bool more = false;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
      SceneObject* o = objects_[i].get();  // nothing is freed before the sweep ends
      if (!o->destroyPending_) continue;
      for (auto& c : std::vector<std::shared_ptr<Component>>(o->components_))
        if (!c->tornDown_) {
          destroyComponentNow(*c);
          more = true;
        }
    }
    if (!more && destroyQueue_.empty() && destroyComponentQueue_.empty()) break;
  }
  flushing_ = false;
  // Unlink and free: the objects' last owners are here, so their references read empty now.
  std::vector<std::shared_ptr<SceneObject>> dead;
  for (auto& o : objects_)
    if (o->destroyPending_) dead.push_back(o);
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyPending_; }),
                 objects_.end());
  for (auto& o : dead) {
    Transform& t = o->transform();
    if (Transform* p = t.parent(); p && !p->object().destroyPending_) {
      auto& sib = p->children_;
      sib.erase(std::remove(sib.begin(), sib.end(), &t), sib.end());
      t.parent_ = nullptr;
      t.markChanged();
      SceneObject::structureChanged();
    }
  }
  // Children before parents, so no child ever points at a freed parent.
  for (auto it = dead.rbegin(); it != dead.rend(); ++it) it->reset();
  const std::size_t before = allComponents_.size();
  allComponents_.erase(
      std::remove_if(allComponents_.begin(), allComponents_.end(), [](auto& w) { return w.expired(); }),
      allComponents_.end());
  if (allComponents_.size() != before) ++compactions_;
}

void Engine::forEachLive(const std::function<void(Component&)>& f) {
  // A snapshot of owning pointers, so callbacks may add or destroy components freely; one
  // destroyed by an earlier callback is skipped below. Disabled components on active objects are
  // included.
  std::vector<std::shared_ptr<Component>> targets;
  for (auto& w : allComponents_)
    if (auto c = w.lock(); c && c->created_ && !c->destroyPending_ && c->object().activeInHierarchy())
      targets.push_back(c);
  for (auto& c : targets)
    if (!c->destroyPending_) f(*c);
}

// --- services ---

void Engine::addService(std::type_index type, std::unique_ptr<Service> s) {
  Service* added = s.get();
  const int rank = added->rank();
  // Finds the first higher rank, so equal ranks stay in creation order: adding 200 to 100, 200,
  // 200, 700 places it just before 700.
  auto at = std::upper_bound(serviceOrder_.begin(), serviceOrder_.end(), rank,
                             [](int r, const Service* other) { return r < other->rank(); });
  serviceOrder_.insert(at, added);
  serviceCreation_.push_back(added);
  services_.emplace(type, std::move(s));
}

void Engine::eachService(const char* what, const std::function<void(Service&)>& hook) {
  // A copy: a hook may create a service, which may land anywhere in the order.
  const std::vector<Service*> order = serviceOrder_;
  // A hook that throws is logged like a callback; the frame goes on.
  for (Service* s : order) guard(nullptr, what, [&] { hook(*s); });
}

// --- application moments ---

void Engine::focus(bool hasFocus) {
  forEachLive([&](Component& c) { guard(&c, "onFocus", [&] { c.onFocus(hasFocus); }); });
}

void Engine::pause(bool paused) {
  forEachLive([&](Component& c) { guard(&c, "onPause", [&] { c.onPause(paused); }); });
}

void Engine::quit() {
  if (quitDone_) return;
  // Set first, so an onQuit that calls quit() returns at once. It is separate from quitRequested_,
  // so quit() still runs the onQuit callbacks after an earlier requestQuit().
  quitDone_ = true;
  forEachLive([&](Component& c) { guard(&c, "onQuit", [&] { c.onQuit(); }); });
  quitRequested_ = true;
}

}  // namespace engine
