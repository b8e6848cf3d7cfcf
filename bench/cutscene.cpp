// What a frame of the hunt's opening cutscene costs headless: the hunting grounds, the twenty level
// groups and the opening, with the first camera flight in the air (goal: under 1 ms of CPU).
#include <benchmark/benchmark.h>

#include "bench_fixture.h"
#include "content/content.h"
#include "content/cutscenes/camera_path.h"
#include "content/cutscenes/hunt_opening.h"
#include "content/landscapes/landscape.h"
#include "level/DeactiveObjAccordingToLevel.h"

namespace {

void BM_CutsceneFrame(benchmark::State& state) {
  bench::DataFolderEngine fixture;
  engine::Engine& e = fixture.eng;
  content::registerContent(e);
  content::HuntOpeningParts parts;
  parts.forest = e.instantiate(content::kForestGround);
  parts.snow = e.instantiate(content::kSnowGround, engine::Vec3(700, 0, 0));
  parts.levelManager = &e.createObject("GUI_Level");
  parts.gameManager = &e.createObject("GUI_Manager");
  parts.levelManager->setActive(false);
  parts.gameManager->setActive(false);
  for (int mode = 0; mode < 2; ++mode)
    for (int level = 1; level <= 10; ++level)
      e.createObject(content::levelGroupName(mode, level)).setActive(false);
  level::DeactiveObjAccordingToLevel& opening = content::addHuntOpening(e, parts);
  engine::SceneObject& cutscene = *opening.Cutscenes.front();
  auto* path = cutscene.getComponentInChildren<content::CameraPath>(true);
  constexpr float kFrame = 1.0f / 60;
  for (auto _ : state) {
    if (path->elapsed() + 2 * kFrame >= path->duration()) {
      // Fly again from the start instead of handing over.
      state.PauseTiming();
      cutscene.setActive(false);
      cutscene.setActive(true);
      state.ResumeTiming();
    }
    e.stepFrame(kFrame);
  }
  state.counters["flight_s"] = path->duration();
}
BENCHMARK(BM_CutsceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
