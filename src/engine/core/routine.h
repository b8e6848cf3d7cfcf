#pragma once
// Routines: C++20 coroutines that a component starts and that wait for game seconds, real
// seconds, the next frame or the end of the frame.
//
//   engine::Routine Blink() {
//     for (int i = 0; i < 4; ++i) {
//       label->setEnabled(true);
//       co_await engine::waitSeconds(1.0f);
//       label->setEnabled(false);
//       co_await engine::waitSeconds(0.5f);
//     }
//   }
//   startRoutine(Blink());
//
// A routine's body runs on the main thread inside the frame's routine phase (after onFrame), or in
// the end-of-frame phase after `co_await endOfFrame()`. A routine that throws ends with a logged
// content error.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

using RoutineId = unsigned long long;

struct RoutineWait {
  enum Kind { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, Until } kind = None;
  float seconds = 0;
  std::function<bool()> until;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle release() { return std::exchange(h_, {}); }
  explicit operator bool() const { return static_cast<bool>(h_); }

 private:
  Handle h_;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Waits `seconds` of game time (stretched by the time scale; frozen at scale 0). A NaN wait is none.
inline detail::WaitAwaiter waitSeconds(float seconds) { return {{RoutineWait::GameSeconds, seconds, {}}}; }
// Waits `seconds` of real time, whatever the time scale.
inline detail::WaitAwaiter waitRealSeconds(float seconds) {
  return {{RoutineWait::RealSeconds, seconds, {}}};
}
inline detail::WaitAwaiter nextFrame() { return {{RoutineWait::NextFrame, 0, {}}}; }
inline detail::WaitAwaiter endOfFrame() { return {{RoutineWait::EndOfFrame, 0, {}}}; }
// Checks `condition` once per frame in the routine phase and resumes when it holds.
inline detail::WaitAwaiter waitUntil(std::function<bool()> condition) {
  return {{RoutineWait::Until, 0, std::move(condition)}};
}

}  // namespace engine
