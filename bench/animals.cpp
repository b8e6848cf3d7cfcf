// What the animals cost headless on one core (run it pinned: taskset -c 0):
//  - BusiestLevelFrame: one 60 Hz frame of the busiest hunts, the scene built once and the level
//    live with the scripted player holding fire: Carni 9 (four lions on their predator loops, the
//    countdown running) and Herbi 7 (two bears stalking the grazing prey); goal under 2 ms of CPU.
//  - AnimalsOnOneGround/N: N animals on the forest ground, each on its own loop, a third each with
//    the general locomotion, the predator locomotion and the deer locomotion, the player far off;
//    goal under 8 ms of CPU per frame at 300. The series shows how the cost grows with N.
// Both print the frames simulated per second of CPU.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "actors/WaypointGroup.h"
#include "app/autoplay.h"
#include "app/hunt_pilot.h"
#include "bench_fixture.h"
#include "content/animals/locomotion.h"
#include "content/animals/predators.h"
#include "content/animals/prey.h"
#include "content/content.h"
#include "content/landscapes/landscape.h"
#include "level/LevelManager.h"
#include "rifle/Gun.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void framesPerSecond(benchmark::State& state) {
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_BusiestLevelFrame(benchmark::State& state) {
  bench::DataFolderEngine fixture;
  engine::Engine& e = fixture.eng;
  content::registerContent(e);
  app::passStartup(e);
  const bool carni = state.range(0) != 0;
  state.SetLabel(carni ? "Carni 9" : "Herbi 7");
  // Both hold fire: the countdown (Carni 9) and the prey (Herbi 7) end the hunt long after.
  app::HuntPilot pilot(e, carni ? 1 : 0, carni ? 9 : 7, carni ? app::Expect::Time : app::Expect::Prey);
  bool live = false;
  for (int f = 0; f < 60 * 300 && !live; ++f) {
    e.stepFrame(kFrame);
    live = level::LevelManager::levelsActivated && Footsteps::Gun::Instance &&
           Footsteps::Gun::Instance->enabled();
    if (!live && pilot.afterFrame()) break;
  }
  if (!live) return state.SkipWithError("the level never went live");
  for (int f = 0; f < 120; ++f) e.stepFrame(kFrame);  // settled
  for (auto _ : state) e.stepFrame(kFrame);
  framesPerSecond(state);
}
BENCHMARK(BM_BusiestLevelFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(3);

// A loop of four waypoints 4 m about `at`.
actors::WaypointGroup& loopAbout(engine::Engine& e, const content::Landscape& land, const engine::Vec3& at,
                                 int n) {
  engine::SceneObject& route = e.createObject("Route" + std::to_string(n));
  const float dx[4] = {-4, 0, 4, 0}, dz[4] = {0, 4, 0, -4};
  for (int i = 0; i < 4; ++i) {
    engine::SceneObject& w = e.createObject("Waypoint" + std::to_string(i), &route.transform());
    const float x = at.x + dx[i], z = at.z + dz[i];
    w.transform().setPosition(engine::Vec3(x, land.groundHeight(x, z), z));
  }
  return route.addComponent<actors::WaypointGroup>();
}

void BM_AnimalsOnOneGround(benchmark::State& state) {
  bench::DataFolderEngine fixture;
  engine::Engine& e = fixture.eng;
  content::registerContent(e);
  engine::SceneObject* ground = e.instantiate(content::kForestGround);
  const auto* land = ground ? ground->getComponent<content::Landscape>() : nullptr;
  if (!land) return state.SkipWithError("no forest ground");
  // The player stands well outside every chase distance.
  engine::SceneObject& player = e.createObject("Player");
  player.setTag("Player");
  player.transform().setPosition(engine::Vec3(0, land->groundHeight(0, -150), -150));
  e.createObject("Eyes", &player.transform());
  const char* species[3] = {"Buffalo", "Lion", "Deer"};
  const int count = static_cast<int>(state.range(0));
  for (int n = 0; n < count; ++n) {
    // Rows of 20, 10 m apart, about the middle of the ground.
    const float x = -95.0f + 10.0f * static_cast<float>(n % 20),
                z = -40.0f + 10.0f * static_cast<float>(n / 20);
    const engine::Vec3 at(x, land->groundHeight(x, z), z);
    actors::WaypointGroup& route = loopAbout(e, *land, at, n);
    engine::SceneObject* animal = e.instantiate(species[n % 3], at + engine::Vec3(-4, 0, 0));
    if (!animal) return state.SkipWithError("no animal template");
    if (n % 3 == 0) content::addLocomotion(*animal, &route);
    if (n % 3 == 1) content::addPredator(*animal, &route);
    if (n % 3 == 2) content::addDeer(*animal, &route);
  }
  // The first frames build the navigation mesh and start every component; then the herd settles.
  e.stepFrames(120, kFrame);
  for (auto _ : state) e.stepFrame(kFrame);
  framesPerSecond(state);
}
BENCHMARK(BM_AnimalsOnOneGround)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);

}  // namespace
BENCHMARK_MAIN();
