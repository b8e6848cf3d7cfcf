// What a frame of the hunt's opening cutscene costs headless: the hunting grounds, the twenty level
// groups and the opening, through its first 10 s (the jeep drives to the stand on its wheel
// colliders, stops, the hunter climbs out and walks on the navigation mesh, the camera flies)
// (goal: under 1 ms of CPU per frame), beside the same frames of the scene without the opening (what
// the grounds alone cost). Each iteration builds a fresh scene (untimed) and times its 600 frames;
// "frame" is the time per frame.
#include <benchmark/benchmark.h>

#include "bench_fixture.h"
#include "content/content.h"
#include "content/cutscenes/hunt_opening.h"
#include "content/landscapes/landscape.h"
#include "content/vehicles/cutscene_drive.h"
#include "level/DeactiveObjAccordingToLevel.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kFrames = 600;  // the walk's hand-over comes 11 s in at the earliest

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
  const bool withOpening = state.range(0) != 0;
  state.SetLabel(withOpening ? "opening" : "grounds only");
  bool drove = !withOpening;
  for (auto _ : state) {
    state.PauseTiming();
    {
      bench::DataFolderEngine fixture;
      engine::Engine& e = fixture.eng;
      const content::HuntOpeningParts parts = huntGrounds(e);
      level::DeactiveObjAccordingToLevel* opening =
          withOpening ? &content::addHuntOpening(e, parts) : nullptr;
      // The first frame builds the navigation mesh over both grounds (684 ms); the jeep comes in it.
      e.stepFrame(kFrame);
      state.ResumeTiming();
      for (int f = 1; f < kFrames; ++f) e.stepFrame(kFrame);
      state.PauseTiming();
      if (opening) {
        auto* drive = opening->Cutscenes.front()->getComponentInChildren<content::CutsceneDrive>();
        drove =
            drive && drive->jeep() && drive->jeep()->activeInHierarchy() && opening->object().activeSelf();
      }
    }
    state.ResumeTiming();
  }
  if (!drove) state.SkipWithError("the opening was not playing its drive at the end");
  state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * (kFrames - 1),
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CutsceneFrame)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
