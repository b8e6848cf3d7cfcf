// Frames drawn in a real 1280 x 720 window (vsync off): 100 lit meshes of about 1,000 triangles
// with a floor, a sky and fog; 2,000 instanced trees of about 300 triangles; and the forest hunt
// view (the forest ground from its first stand with a herd of animals in front), which also
// reports the content's memory against its budgets. Each frame is the game loop's (events,
// frame, interface and swap) through to glFinish. Reports the mean and 99th percentile frame time
// and, from the renderer's own counters, the draw calls and triangles of a frame after culling,
// instancing and the simpler meshes of far models. Under Xvfb on Mesa's software renderer:
//   xvfb-run -a -s "-screen 0 1920x1080x24" taskset -c 0,1 build-bench/bench/bench_window
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

#include "content/content.h"
#include "content/landscapes/landscape.h"
#include "content/sounds/game_sounds.h"
#include "content/toolkit/art_library.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/window/window.h"

namespace {

using namespace engine;

constexpr int kFrames = 600;

MaterialPtr lit(const char* name, Vec4 colour) {
  auto m = std::make_shared<Material>(name);
  m->setColor(colour);
  return m;
}

void buildWorld(Engine& eng) {
  auto& rs = eng.service<RenderSettings>();
  rs.setSkyGradient({0.2f, 0.4f, 0.85f, 1}, {0.6f, 0.75f, 0.9f, 1}, {0.35f, 0.35f, 0.3f, 1});
  rs.setFog(true);
  rs.setFogMode(FogMode::ExponentialSquared);
  rs.setFogDensity(0.012f);
  rs.setFogColor({0.6f, 0.72f, 0.85f, 1});
  auto& cam = eng.createObject("Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 6, -30});
  cam.transform().lookAt(Vec3(0, 0, 20));
  cam.addComponent<Camera>().setFarClip(400);
  auto& sun = eng.createObject("Sun");
  sun.transform().setForward(glm::normalize(Vec3(0.4f, -1, 0.5f)));
  sun.addComponent<Light>(LightType::Directional);
  eng.createObject("Floor").addComponent<MeshRenderer>(Mesh::plane(400, 400, 4),
                                                       lit("Ground", {0.35f, 0.5f, 0.25f, 1}));
}

// 100 separate meshes of ~1,000 triangles (spheres), five shared materials.
void buildMeshes(Engine& eng) {
  const MaterialPtr materials[] = {lit("A", {0.8f, 0.2f, 0.2f, 1}), lit("B", {0.2f, 0.7f, 0.3f, 1}),
                                   lit("C", {0.3f, 0.4f, 0.9f, 1}), lit("D", {0.9f, 0.8f, 0.3f, 1}),
                                   lit("E", {0.7f, 0.7f, 0.7f, 1})};
  for (int i = 0; i < 100; ++i) {
    auto& o = eng.createObject("Ball");
    o.transform().setPosition({(i % 10) * 4.0f - 18, 1.5f, (i / 10) * 4.0f});
    o.addComponent<MeshRenderer>(Mesh::sphere(1.5f, 32, 17), materials[i % 5]);
  }
}

// 2,000 copies of one ~300-triangle tree (a stretched sphere) and one material.
void buildTrees(Engine& eng) {
  auto tree = Mesh::sphere(1, 12, 14);
  auto leaves = lit("Leaves", {0.15f, 0.45f, 0.2f, 1});
  Random& random = eng.random();
  for (int i = 0; i < 2000; ++i) {
    auto& o = eng.createObject("Tree");
    o.transform().setPosition({random.range(-120.0f, 120.0f), 3, random.range(0.0f, 240.0f)});
    o.transform().setLocalScale({1.2f, 3, 1.2f});
    o.addComponent<MeshRenderer>(tree, leaves);
  }
}

// The forest ground seen from its first stand, 60 degrees wide, with six deer grazing in front.
void buildHuntView(Engine& eng) {
  content::registerContent(eng);
  SceneObject* root = eng.instantiate(content::kForestGround);
  if (!root) return;
  const Vec3 stand = root->transform().find("Stands/Stand 1")->position();
  auto& cam = *eng.find("Camera");
  cam.transform().setPosition(stand + Vec3(0, 1.6f, 0));
  cam.transform().setEuler({5, 20, 0});
  cam.getComponent<Camera>()->setFieldOfView(60);
  cam.getComponent<Camera>()->setFarClip(800);
  for (int i = 0; i < 6; ++i) {
    const Vec3 ahead = cam.transform().forward() * (40.0f + 15.0f * i) +
                       cam.transform().right() * (static_cast<float>(i % 3 - 1) * 8.0f);
    eng.instantiate("Deer", Vec3(stand.x + ahead.x, stand.y, stand.z + ahead.z));
  }
}

// Pictures and meshes the content library keeps, and the samples of the game's sounds.
double contentMiB(Engine& eng) {
  std::size_t bytes = eng.service<content::kit::ArtLibrary>().memoryBytes();
  for (const std::string& n : content::gameSoundNames())
    if (auto c = eng.assets().load<AudioClip>(n)) bytes += c->samples().size() * sizeof(float);
  return static_cast<double>(bytes) / (1 << 20);
}

// The process's resident memory.
double residentMiB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

void runFrames(benchmark::State& state, const std::function<void(Engine&)>& build) {
  log::setConsoleLevel(log::Level::Error);
  Engine eng(1);
  auto& window = eng.service<Window>();
  WindowOptions options;
  options.vsync = false;
  std::string why;
  if (!window.open(options, &why)) {
    state.SkipWithError(("no window: " + why).c_str());
    return;
  }
  const bool huntView = build == nullptr;
  if (huntView) {
    buildWorld(eng);
    eng.find("Floor")->setActive(false);
    eng.find("Sun")->setActive(false);  // the landscape brings its own
    buildHuntView(eng);
  } else {
    buildWorld(eng);
    build(eng);
  }
  auto frame = [&] {
    window.pumpEvents();
    eng.stepFrame(1.0f / 60);
    window.present();
    glFinish();
  };
  for (int i = 0; i < 10; ++i) frame();  // uploads and program builds happen here
  std::vector<double> ms;
  ms.reserve(kFrames);
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    frame();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    ms.push_back(s * 1000);
  }
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  state.counters["mean_ms"] = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
  state.counters["p99_ms"] =
      sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(sorted.size() * 0.99))];
  state.counters["draw_calls"] = window.frameStats().drawCalls;
  state.counters["triangles"] = window.frameStats().triangles;
  if (huntView) {
    state.counters["culled"] = window.frameStats().culled;
    state.counters["content_MiB"] = contentMiB(eng);
    state.counters["resident_MiB"] = residentMiB();
  }
}

void BM_LitMeshesFloorSkyFog(benchmark::State& state) { runFrames(state, buildMeshes); }
void BM_InstancedTrees(benchmark::State& state) { runFrames(state, buildTrees); }
// Budgets: under 150,000 triangles and 300 draw calls; content under 150 MB.
void BM_ForestHuntView(benchmark::State& state) { runFrames(state, nullptr); }

BENCHMARK(BM_LitMeshesFloorSkyFog)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InstancedTrees)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ForestHuntView)->Iterations(kFrames / 2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
