#include "engine/core/timers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"

namespace engine {
namespace {

// Game and real time are sums of single-precision frame lengths, and delays are single precision
// too, so a due time that the frames reach exactly in decimal can lie a few units of the last place
// beyond their binary sum. Whatever is due within that rounding is due now: it must not slip a
// frame. The slack grows with the clock because the rounding of each frame adds up.
bool reached(double due, double now) { return due <= now + 1e-6 + 2e-7 * std::abs(now); }

}  // namespace

// --- TimerQueue ---

void TimerQueue::add(Component* owner, std::string name, std::function<void()> fn, double due, double period,
                     TimeMode mode) {
  auto t = std::make_shared<Timer>();
  if (owner) t->owner = owner->weakSelf();
  t->ownerKey = owner;
  t->name = std::move(name);
  t->fn = std::move(fn);
  t->period = period;
  (mode == TimeMode::Game ? game_ : real_).push(Entry{due, seq_++, t});
  auto& mine = byOwner_[owner];
  if (mine.size() >= 16 && (mine.size() & (mine.size() - 1)) == 0)  // at powers of two
    mine.erase(std::remove_if(mine.begin(), mine.end(), [](auto& x) { return x->cancelled; }), mine.end());
  mine.push_back(t);
  ++live_;
}

void TimerQueue::cancel(const Component* owner, std::string_view name) {
  auto it = byOwner_.find(owner);
  if (it == byOwner_.end()) return;
  for (auto& t : it->second)
    if (!t->cancelled && t->ownerKey == owner && (name.empty() || t->name == name)) {
      t->cancelled = true;
      --live_;
    }
  if (name.empty()) byOwner_.erase(it);
}

bool TimerQueue::pending(const Component* owner, std::string_view name) const {
  auto it = byOwner_.find(owner);
  if (it == byOwner_.end()) return false;
  for (auto& t : it->second)
    if (!t->cancelled && t->ownerKey == owner && (name.empty() || t->name == name)) return true;
  return false;
}

void TimerQueue::run(double gameNow, double realNow) {
  runHeap(game_, gameNow);
  runHeap(real_, realNow);
}

void TimerQueue::runHeap(Heap& heap, double now) {
  // Take every timer due now first: a timer scheduled by a callback runs in a later frame at the
  // earliest, and a repeating timer runs at most once per frame.
  std::vector<Entry> due;
  while (!heap.empty() && reached(heap.top().due, now)) {
    due.push_back(heap.top());
    heap.pop();
  }
  for (Entry& e : due) {
    Timer& t = *e.timer;
    if (t.cancelled) continue;
    std::shared_ptr<Component> owner = t.owner.lock();
    if (t.ownerKey && (!owner || owner->destroyed())) {
      t.cancelled = true;
      --live_;
      continue;
    }
    const bool repeat = t.period > 0;
    if (!repeat) {
      t.cancelled = true;
      --live_;
    }
    auto fn = t.fn;  // the callback may cancel (and so clear) its own timer
    engine_.guard(owner.get(), t.name.empty() ? "timer" : t.name.c_str(), fn);
    if (repeat && !t.cancelled) {
      double next = e.due + t.period;
      if (reached(next, now)) next = now + t.period;  // behind by more than a period: skip, don't burst
      heap.push(Entry{next, seq_++, e.timer});
    }
  }
}

// --- RoutineScheduler ---

struct RoutineScheduler::Entry {
  RoutineId id = 0;
  std::weak_ptr<Component> owner;
  const Component* ownerKey = nullptr;
  Routine::Handle handle;
  long long suspendedFrame = 0;
  double wakeAt = 0;
  bool running = false;
  bool finished = false;
};

RoutineScheduler::RoutineScheduler(Engine& engine) : engine_(engine) {}

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_)
    if (e->handle) e->handle.destroy();
}

unsigned long long RoutineScheduler::start(Component& owner, Routine routine) {
  auto e = std::make_unique<Entry>();
  e->id = nextId_++;
  e->owner = owner.weakSelf();
  e->ownerKey = &owner;
  e->handle = routine.release();
  if (!e->handle) return 0;
  Entry& ref = *e;
  entries_.push_back(std::move(e));
  resume(ref);
  return ref.id;
}

void RoutineScheduler::stop(unsigned long long id) {
  for (auto& e : entries_)
    if (e->id == id && !e->finished) {
      e->finished = true;
      dirty_ = true;
    }
}

void RoutineScheduler::stopAll(const Component* owner) {
  for (auto& e : entries_)
    if (e->ownerKey == owner && !e->finished) {
      e->finished = true;
      dirty_ = true;
    }
}

void RoutineScheduler::resume(Entry& e) {
  std::shared_ptr<Component> owner = e.owner.lock();
  if (!owner || owner->destroyed()) {
    e.finished = true;
    dirty_ = true;
    return;
  }
  auto& promise = e.handle.promise();
  promise.wait = {};
  e.running = true;
  engine_.guard(owner.get(), "routine", [&] { e.handle.resume(); });
  e.running = false;
  if (promise.error) {
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& ex) {
      log::error("routine of '{}' ({}) ended: {}", owner->name(), owner->typeName(), ex.what());
    } catch (...) {
      log::error("routine of '{}' ({}) ended with an unknown error", owner->name(), owner->typeName());
    }
    e.finished = true;
  }
  if (e.handle.done()) e.finished = true;
  if (e.finished) {
    dirty_ = true;
    return;
  }
  const Time& t = engine_.time();
  e.suspendedFrame = t.frameCount();
  // A NaN wait is no wait (as a NaN timer delay), rather than one that never ends.
  const double seconds = promise.wait.seconds == promise.wait.seconds ? promise.wait.seconds : 0.0;
  switch (promise.wait.kind) {
    case RoutineWait::GameSeconds: e.wakeAt = t.now() + seconds; break;
    case RoutineWait::RealSeconds: e.wakeAt = t.realNow() + seconds; break;
    default: e.wakeAt = 0; break;
  }
}

void RoutineScheduler::runFramePhase() {
  const Time& t = engine_.time();
  const std::size_t n = entries_.size();  // routines started now wait for a later phase
  for (std::size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    if (e.finished || e.running || e.suspendedFrame >= t.frameCount()) continue;
    const RoutineWait& w = e.handle.promise().wait;
    bool ready = false;
    switch (w.kind) {
      case RoutineWait::GameSeconds: ready = reached(e.wakeAt, t.now()); break;
      case RoutineWait::RealSeconds: ready = reached(e.wakeAt, t.realNow()); break;
      case RoutineWait::NextFrame:
      case RoutineWait::None: ready = true; break;
      case RoutineWait::EndOfFrame: ready = false; break;
      case RoutineWait::Until: {
        std::shared_ptr<Component> owner = e.owner.lock();
        engine_.guard(owner.get(), "routine condition", [&] { ready = !w.until || w.until(); });
        break;
      }
    }
    if (ready) resume(e);
  }
  compact();
}

void RoutineScheduler::runEndOfFramePhase() {
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    if (e.finished || e.running) continue;
    if (e.handle.promise().wait.kind == RoutineWait::EndOfFrame) resume(e);
  }
  compact();
}

void RoutineScheduler::compact() {
  if (!dirty_) return;
  dirty_ = false;
  // Never free a frame that is on the stack (a routine that stopped itself). Destroying a frame runs
  // its locals' destructors, which may start routines: walk a list of our own.
  std::vector<std::unique_ptr<Entry>> old = std::move(entries_);
  entries_.clear();
  std::vector<std::unique_ptr<Entry>> keep;
  keep.reserve(old.size());
  for (auto& e : old) {
    if (e->finished && !e->running) {
      if (e->handle) e->handle.destroy();
    } else {
      if (e->finished) dirty_ = true;
      keep.push_back(std::move(e));
    }
  }
  for (auto& e : entries_) keep.push_back(std::move(e));
  entries_ = std::move(keep);
}

}  // namespace engine
