// What a first-generation hunt costs headless on one core (run it pinned: taskset -c 0):
//  - HuntFrame: one 60 Hz frame of the heaviest level (Carni 10: four wild lions on their loops,
//    the rifle live and scoped), the scene built once; goal under 1 ms of CPU per frame.
//  - BulletCameraStretch: a bullet-camera shot from the trigger to the hand-back (Herbi 1), as the
//    scripted player fires it; `realtime_x` is how many times faster than the player sees it the
//    stretch is simulated (its frames at 1/60 s over the CPU time they took); goal 1,000x.
// Both print the frames simulated per second of CPU.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/autoplay.h"
#include "app/hunt_pilot.h"
#include "bench_fixture.h"
#include "content/content.h"
#include "level/LevelManager.h"
#include "rifle/Gun.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Steps frames and the pilot until `until` holds (or the pilot is done); false when it never did.
template <class Until>
bool flyUntil(engine::Engine& e, app::HuntPilot& pilot, Until until, int maxFrames = 60 * 300) {
  for (int f = 0; f < maxFrames; ++f) {
    e.stepFrame(kFrame);
    if (until()) return true;
    if (pilot.afterFrame()) return false;
  }
  return false;
}

void BM_HuntFrame(benchmark::State& state) {
  bench::DataFolderEngine fixture;
  engine::Engine& e = fixture.eng;
  content::registerContent(e);
  app::passStartup(e);
  app::HuntPilot pilot(e, 1, 10, app::Expect::Time);  // holds fire: the lions keep walking
  const bool live = flyUntil(e, pilot, [] {
    return level::LevelManager::levelsActivated && Footsteps::Gun::Instance &&
           Footsteps::Gun::Instance->enabled();
  });
  if (!live) return state.SkipWithError("the level never went live");
  for (int f = 0; f < 120; ++f) e.stepFrame(kFrame);  // settled
  for (auto _ : state) e.stepFrame(kFrame);
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HuntFrame)->Unit(benchmark::kMicrosecond)->MinTime(5);

void BM_BulletCameraStretch(benchmark::State& state) {
  double frames = 0, seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto fixture = std::make_unique<bench::DataFolderEngine>();
    engine::Engine& e = fixture->eng;
    content::registerContent(e);
    app::passStartup(e);
    app::HuntPilot pilot(e, 0, 1, app::Expect::Win);
    const bool flying = flyUntil(e, pilot, [&] { return e.time().scale() < 1; });
    state.ResumeTiming();
    if (!flying) return state.SkipWithError("no bullet-camera shot");
    const auto start = std::chrono::steady_clock::now();
    int n = 0;
    for (; n < 60 * 600 && e.time().scale() < 1; ++n) e.stepFrame(kFrame);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    frames += n;
    state.PauseTiming();
    fixture.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames / static_cast<double>(state.iterations());
  state.counters["frames_per_s"] = frames / seconds;
  state.counters["realtime_x"] = frames / 60.0 / seconds;
}
BENCHMARK(BM_BulletCameraStretch)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
BENCHMARK_MAIN();
