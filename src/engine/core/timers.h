#pragma once
// The timer queue: operations run after a delay, once or repeating, in game or real time.
// Timers due in the same frame run in the order of their due time, then of scheduling.
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class Engine;
enum class TimeMode;

class TimerQueue {
 public:
  explicit TimerQueue(Engine& engine) : engine_(engine) {}
  // period <= 0: once. An owner that is destroyed cancels its timers.
  void add(Component* owner, std::string name, std::function<void()> fn, double due, double period,
           TimeMode mode);
  void cancel(const Component* owner, std::string_view name);  // empty name: all of the owner's
  bool pending(const Component* owner, std::string_view name) const;
  // Runs every timer due at game time `gameNow` / real time `realNow`.
  void run(double gameNow, double realNow);
  std::size_t size() const { return live_; }

 private:
  struct Timer {
    std::weak_ptr<Component> owner;
    const Component* ownerKey = nullptr;
    std::string name;
    std::function<void()> fn;
    double period = 0;
    bool cancelled = false;
  };
  struct Entry {
    double due;
    unsigned long long seq;
    std::shared_ptr<Timer> timer;
    bool operator>(const Entry& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };
  using Heap = std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>>;
  void runHeap(Heap& heap, double now);

  Engine& engine_;
  Heap game_, real_;
  // Each owner's timers, for cancel and pending lookups by name (finished ones dropped lazily).
  std::unordered_map<const Component*, std::vector<std::shared_ptr<Timer>>> byOwner_;
  unsigned long long seq_ = 0;
  std::size_t live_ = 0;
};

// Runs the routines of every component.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(Engine& engine);
  ~RoutineScheduler();
  unsigned long long start(Component& owner, class Routine routine);
  void stop(unsigned long long id);
  void stopAll(const Component* owner);
  // The routine phase (after onFrame) and the end-of-frame phase.
  void runFramePhase();
  void runEndOfFramePhase();
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry;
  void resume(Entry& e);
  void compact();
  Engine& engine_;
  std::vector<std::unique_ptr<Entry>> entries_;
  unsigned long long nextId_ = 1;
  bool dirty_ = false;
};

}  // namespace engine
