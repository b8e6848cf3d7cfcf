// What a frame of the hunt's opening cutscene costs headless: the hunting grounds, the twenty level
// groups and the opening, with the first camera flight in the air (goal: under 1 ms of CPU), beside
// the same scene without the opening (what the grounds alone cost per frame).
#include <benchmark/benchmark.h>

#include "bench_fixture.h"
#include "content/content.h"
#include "content/cutscenes/camera_path.h"
#include "content/cutscenes/hunt_opening.h"
#include "content/landscapes/landscape.h"
#include "level/DeactiveObjAccordingToLevel.h"

namespace {

constexpr float kFrame = 1.0f / 60;

content::HuntOpeningParts huntGrounds(engine::Engine& e) {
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
  return parts;
}

void BM_CutsceneFrame(benchmark::State& state) {
  bench::DataFolderEngine fixture;
  engine::Engine& e = fixture.eng;
  const content::HuntOpeningParts parts = huntGrounds(e);
  const bool withOpening = state.range(0) != 0;
  state.SetLabel(withOpening ? "opening" : "grounds only");
  content::CameraPath* path = nullptr;
  engine::SceneObject* cutscene = nullptr;
  if (withOpening) {
    level::DeactiveObjAccordingToLevel& opening = content::addHuntOpening(e, parts);
    cutscene = opening.Cutscenes.front().get();
    path = cutscene->getComponentInChildren<content::CameraPath>(true);
  }
  // The first frames build the navigation mesh over both grounds and start every component.
  e.stepFrames(5, kFrame);
  for (auto _ : state) {
    if (path && path->elapsed() + 2 * kFrame >= path->duration()) {
      // Fly again from the start instead of handing over.
      state.PauseTiming();
      cutscene->setActive(false);
      cutscene->setActive(true);
      state.ResumeTiming();
    }
    e.stepFrame(kFrame);
  }
}
BENCHMARK(BM_CutsceneFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
