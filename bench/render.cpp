// What the render model costs per frame: building the per-camera draw lists (layer mask and
// frustum test for every renderer), and a full-screen frame capture to PNG.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"

namespace {

using namespace engine;

// N boxes scattered around two cameras (the player's view and a scope view on fewer layers).
void BM_BuildPasses(benchmark::State& state) {
  log::setConsoleLevel(log::Level::Error);
  Engine e(1);
  const int n = static_cast<int>(state.range(0));
  auto mesh = Mesh::box();
  auto material = std::make_shared<Material>("Shared");
  for (int i = 0; i < n; ++i) {
    SceneObject& o = e.createObject("box");
    o.transform().setPosition(Vec3(e.random().range(-200.0f, 200.0f), 0, e.random().range(-200.0f, 200.0f)));
    o.setLayer(i % 4);
    o.addComponent<MeshRenderer>(mesh, material);
  }
  e.createObject("view").addComponent<Camera>();
  Camera& scope = e.createObject("scope").addComponent<Camera>();
  scope.setCullingMask(layerBit(0) | layerBit(1));
  scope.setDepth(1);
  Renderer& r = e.service<Renderer>();
  for (auto _ : state) benchmark::DoNotOptimize(r.buildPasses());
  state.counters["ns_per_renderer"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildPasses)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

// A 1280 x 720 capture (the headless picture) written as PNG.
void BM_CaptureFrame(benchmark::State& state) {
  log::setConsoleLevel(log::Level::Error);
  Engine e(1);
  e.createObject("view").addComponent<Camera>();
  const std::string path = (std::filesystem::temp_directory_path() / "longshot-bench-capture.png").string();
  for (auto _ : state) benchmark::DoNotOptimize(e.service<Renderer>().captureFrame(path));
  std::remove(path.c_str());
}
BENCHMARK(BM_CaptureFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
