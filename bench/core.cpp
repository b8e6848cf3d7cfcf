// The frame loop's cost per component, the timer queue's cost with many pending timers, and a
// singleton lookup in a scene of many components.
#include <benchmark/benchmark.h>

#include <vector>

#include "data/Singleton.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

class Spinner : public engine::Component {
 public:
  void onFrame() override { angle += 1.0f; }
  float angle = 0;
};

// A component with no per-frame callback.
class Idle : public engine::Component {
 public:
  void onStart() override { started = true; }
  bool started = false;
};

// A scene of N components that each do a trivial step every frame, and (ten per object) as many
// others that have no per-frame callback at all.
void BM_FramePerComponent(benchmark::State& state) {
  engine::log::setConsoleLevel(engine::log::Level::Error);
  engine::Engine e(1);
  const int n = static_cast<int>(state.range(0));
  e.build([&] {
    for (int i = 0; i < n / 10; ++i) {
      engine::SceneObject& o = e.createObject("o");
      for (int k = 0; k < 10; ++k) {
        o.addComponent<Spinner>();
        o.addComponent<Idle>();
      }
    }
  });
  e.stepFrame(1.0f / 60);
  for (auto _ : state) e.stepFrame(1.0f / 60);
  state.counters["ns_per_component"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FramePerComponent)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The floor for the loop above: a hand-written loop of virtual calls over the same components.
void BM_BareVirtualLoop(benchmark::State& state) {
  engine::log::setConsoleLevel(engine::log::Level::Error);
  engine::Engine e(1);
  const int n = static_cast<int>(state.range(0));
  std::vector<engine::Component*> spinners;
  e.build([&] {
    for (int i = 0; i < n / 10; ++i) {
      engine::SceneObject& o = e.createObject("o");
      for (int k = 0; k < 10; ++k) {
        spinners.push_back(&o.addComponent<Spinner>());
        o.addComponent<Idle>();
      }
    }
  });
  for (auto _ : state) {
    for (engine::Component* c : spinners) c->onFrame();
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_component"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareVirtualLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A frame with N pending timers, a sixtieth of which come due and reschedule every frame.
void BM_TimerQueue(benchmark::State& state) {
  engine::log::setConsoleLevel(engine::log::Level::Error);
  engine::Engine e(1);
  const int n = static_cast<int>(state.range(0));
  engine::SceneObject& o = e.createObject("timers");
  engine::Component& c = o.addComponent<Spinner>();
  long long runs = 0;
  for (int i = 0; i < n; ++i)
    c.invokeRepeating(
        "tick", [&runs] { ++runs; }, static_cast<float>(i) / n, 1.0f);
  for (auto _ : state) e.stepFrame(1.0f / 60);
  state.counters["pending"] = static_cast<double>(e.timers().size());
  state.counters["runs_per_frame"] =
      benchmark::Counter(static_cast<double>(runs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TimerQueue)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Adding and cancelling a timer by name with N pending (ten on each of N/10 components).
void BM_TimerAddCancel(benchmark::State& state) {
  engine::log::setConsoleLevel(engine::log::Level::Error);
  engine::Engine e(1);
  const int n = static_cast<int>(state.range(0));
  std::vector<engine::Component*> owners;
  for (int i = 0; i < n / 10; ++i) owners.push_back(&e.createObject("timers").addComponent<Spinner>());
  for (int i = 0; i < n; ++i)
    owners[static_cast<std::size_t>(i % (n / 10))]->invoke(
        "pending", [] {}, 1000.0f);
  engine::Component& c = *owners.front();
  for (auto _ : state) {
    c.invoke(
        "probe", [] {}, 1.0f);
    c.cancelInvoke("probe");
  }
}
BENCHMARK(BM_TimerAddCancel)->Arg(10000);

class Manager : public VelmorScripts::Singleton<Manager> {};

// Instance() once the instance is known, with N other components in the scene.
void BM_SingletonInstance(benchmark::State& state) {
  engine::log::setConsoleLevel(engine::log::Level::Error);
  engine::Engine e(1);
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n / 10; ++i) {
    engine::SceneObject& o = e.createObject("o");
    for (int k = 0; k < 10; ++k) o.addComponent<Spinner>();
  }
  e.createObject("manager").addComponent<Manager>();
  Manager* first = Manager::Instance();
  for (auto _ : state) {
    Manager* m = Manager::Instance();
    benchmark::DoNotOptimize(m);
  }
  if (Manager::Instance() != first) state.SkipWithError("the instance changed");
}
BENCHMARK(BM_SingletonInstance)->Arg(2000);

}  // namespace

BENCHMARK_MAIN();
