// What the models cost: triangles and renderers of each animal as instantiated, and the gallery
// scene's build time with its triangle and renderer totals (the budgets are per view, so these
// are the figures a level's placements add up).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench_fixture.h"
#include "content/animals/animals.h"
#include "content/content.h"
#include "content/gallery.h"
#include "engine/render/mesh_renderer.h"

namespace {

struct Figures {
  int triangles = 0, renderers = 0;
};

// Visible renderers under `root` (organs are hidden until the X-ray view).
Figures figuresOf(const std::vector<engine::MeshRenderer*>& renderers) {
  Figures f;
  for (auto* r : renderers)
    if (r->visible()) {
      f.triangles += r->mesh()->triangleCount();
      ++f.renderers;
    }
  return f;
}

void BM_AnimalInstance(benchmark::State& state) {
  bench::DataFolderEngine fixture;
  content::registerContent(fixture.eng);
  const char* name = content::kAnimalTemplates[state.range(0)];
  state.SetLabel(name);
  Figures f;
  for (auto _ : state) {
    engine::SceneObject* animal = fixture.eng.instantiate(name);
    f = figuresOf(animal->getComponentsInChildren<engine::MeshRenderer>());
    fixture.eng.destroy(*animal);
  }
  state.counters["triangles"] = f.triangles;
  state.counters["renderers"] = f.renderers;
}
BENCHMARK(BM_AnimalInstance)->DenseRange(0, static_cast<int>(std::size(content::kAnimalTemplates)) - 1);

void BM_GalleryScene(benchmark::State& state) {
  bench::DataFolderEngine fixture;
  content::registerContent(fixture.eng);
  Figures f;
  for (auto _ : state) {
    fixture.eng.loadScene(content::kGalleryScene);
    state.PauseTiming();
    f = figuresOf(fixture.eng.findAll<engine::MeshRenderer>());
    fixture.eng.loadScene(content::kStartupScene);
    state.ResumeTiming();
  }
  state.counters["triangles"] = f.triangles;
  state.counters["renderers"] = f.renderers;
}
BENCHMARK(BM_GalleryScene)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
