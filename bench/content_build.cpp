// What the game's content costs: building all of it at start-up (meshes, pictures, sounds, the
// landscapes' terrain), the memory it keeps, instantiating a landscape, what a hunter's view of one
// hands the renderer (draw calls and triangles), and the navigation mesh over a whole ground.
#include <benchmark/benchmark.h>

#include "content/content.h"
#include "content/landscapes/landscape.h"
#include "content/pictures/pictures.h"
#include "content/sounds/game_sounds.h"
#include "content/toolkit/art_library.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/navigation/navigation.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace {

using namespace engine;

// Adds up what the game sounds and the five named clips take once loaded, at one float a sample,
// so 44,100 samples count as 176,400 bytes. A name that yields no clip adds nothing, and a name
// listed twice would be counted twice.
std::size_t clipBytes(Engine& e) {
  std::vector<std::string> names = content::gameSoundNames();
  for (const char* n :
       {"MenuMusic", "ButtonClick", "WeaponButtonClick", "TransactionComplete", "RewardCoins"})
    names.push_back(n);
  std::size_t bytes = 0;
  for (const auto& n : names)
    if (auto c = e.assets().load<AudioClip>(n)) bytes += c->samples().size() * sizeof(float);
  return bytes;
}

void BM_BuildAllContent(benchmark::State& state) {
  log::setConsoleLevel(log::Level::Error);
  std::size_t art = 0, audio = 0;
  for (auto _ : state) {
    // A new engine for each iteration makes registration start from nothing. Its construction is
    // timed too, and so is its destruction, because timing has resumed by the time the loop body
    // ends.
    Engine e(1);
    content::registerContent(e);
    // Measuring loads every clip, which is not part of the build, so it stays outside the timed
    // stretch. The figures left after the loop are those of the last iteration.
    state.PauseTiming();
    art = e.service<content::kit::ArtLibrary>().memoryBytes();
    audio = clipBytes(e);
    state.ResumeTiming();
  }
  state.counters["art_MiB"] = static_cast<double>(art) / (1 << 20);
  state.counters["audio_MiB"] = static_cast<double>(audio) / (1 << 20);
}
BENCHMARK(BM_BuildAllContent)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_InstantiateLandscape(benchmark::State& state) {
  log::setConsoleLevel(log::Level::Error);
  Engine e(1);
  content::registerContent(e);
  const char* name = state.range(0) == 0 ? content::kForestGround : content::kSnowGround;
  for (auto _ : state) {
    SceneObject* root = e.instantiate(name);
    // Tearing the ground down, with the frame after it, is untimed, so the result covers the
    // instantiation alone and grounds do not pile up from one iteration to the next.
    state.PauseTiming();
    e.destroy(*root);
    e.stepFrame(1.0f / 60);
    state.ResumeTiming();
  }
  state.SetLabel(name);
}
BENCHMARK(BM_InstantiateLandscape)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The hunter on a stand looking out across the ground, as wide (60 degrees) and through a scope
// (6 degrees).
void BM_HuntView(benchmark::State& state) {
  log::setConsoleLevel(log::Level::Error);
  Engine e(1);
  content::registerContent(e);
  SceneObject* root = e.instantiate(state.range(1) == 0 ? content::kForestGround : content::kSnowGround);
  // Both grounds must hold a child at this path, since the result is used at once.
  const Vec3 stand = root->transform().find("Stands/Stand 1")->position();
  Camera& cam = e.createObject("view").addComponent<Camera>();
  cam.transform().setPosition(stand + Vec3(0, 1.6f, 0));
  cam.transform().setEuler({5, 20, 0});
  cam.setFieldOfView(static_cast<float>(state.range(0)));
  cam.setFarClip(800);
  e.stepFrame(1.0f / 60);
  Renderer& r = e.service<Renderer>();
  std::vector<CameraPass> passes;
  // Only building the passes is timed. The last result outlives the loop, and the counts below are
  // read from it.
  for (auto _ : state) passes = r.buildPasses();
  long long triangles = 0;
  for (const auto& ref : passes.front().renderers)
    if (auto* mr = ref.get(); mr && mr->mesh()) triangles += mr->mesh()->triangleCount();
  // Counts every entry of the first pass, while the triangle sum above leaves out entries that are
  // gone or have no mesh.
  state.counters["draw_calls"] = static_cast<double>(passes.front().renderers.size());
  state.counters["triangles"] = static_cast<double>(triangles);
}
// The first number is the field of view, the second the ground: forest wide, forest through the
// scope, then snow wide.
BENCHMARK(BM_HuntView)->Args({60, 0})->Args({6, 0})->Args({60, 1})->Unit(benchmark::kMicrosecond);

void BM_GroundNavigationMesh(benchmark::State& state) {
  log::setConsoleLevel(log::Level::Error);
  Engine e(1);
  content::registerContent(e);
  e.instantiate(content::kForestGround);
  e.stepFrame(1.0f / 60);
  auto& nav = e.service<Navigation>();
  // Each pass rebuilds the mesh over the same unchanged ground, so the polygon count read
  // afterwards describes the last build.
  for (auto _ : state) benchmark::DoNotOptimize(nav.build());
  state.counters["polygons"] = nav.polygonCount();
}
BENCHMARK(BM_GroundNavigationMesh)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
