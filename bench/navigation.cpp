// Navigation costs: building the mesh of a 100 × 100 m floor with obstacles, and the per-frame cost
// of N agents walking to random points on it (each picks a new point on arrival).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/navigation.h"

namespace {

using engine::Vec3;

// Three consecutive indices make one triangle, each pointing into `vertices`; boxes share the two
// lists but no corners.
struct Triangles {
  std::vector<Vec3> vertices;
  std::vector<int> indices;
};

// Bits 0, 1 and 2 of a corner's number choose the high x, y and z, so corner 5 is (hi.x, lo.y,
// hi.z). `lo` must lie below `hi` on each axis for the winding to face outward.
void addBox(Triangles& t, Vec3 lo, Vec3 hi) {
  // Taken before the corners are added, so it offsets this box's indices: the second box starts at
  // 8, and its triangle {0, 2, 3} is stored as {8, 10, 11}.
  const int base = static_cast<int>(t.vertices.size());
  for (int i = 0; i < 8; ++i)
    t.vertices.emplace_back(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
  // Outward winding, two triangles a face.
  const int tris[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                           {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
  for (const auto& tri : tris)
    for (int k : tri) t.indices.push_back(base + k);
}

// A 100 × 100 m floor (top at y = 0) with 36 boxes of 3 × 3 × 3 m on a 15 m grid.
Triangles field() {
  Triangles t;
  addBox(t, Vec3(-50, -1, -50), Vec3(50, 0, 50));
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      // Centres run from -37.5 to 37.5 on both axes, which leaves the outer boxes 11 m short of
      // the floor's edge.
      const Vec3 c(-37.5f + 15 * i, 0, -37.5f + 15 * j);
      addBox(t, c + Vec3(-1.5f, 0, -1.5f), c + Vec3(1.5f, 3, 1.5f));
    }
  return t;
}

// Draws points until one lands on the mesh, keeping 2 m off the floor's edge. It would loop
// forever without a mesh, so one must be built first.
Vec3 randomPoint(engine::Navigation& nav, std::mt19937& rng) {
  std::uniform_real_distribution<float> d(-48, 48);
  Vec3 out;
  while (!nav.samplePosition(Vec3(d(rng), 0, d(rng)), 2, out)) {
  }
  return out;
}

void BM_BuildMesh(benchmark::State& state) {
  engine::log::setConsoleLevel(engine::log::Level::Warning);
  engine::Engine eng(1);
  auto& nav = eng.service<engine::Navigation>();
  const Triangles t = field();
  engine::NavSettings s = nav.settings();
  // Benchmark arguments are whole numbers, so the cell size is passed in hundredths: 25 gives
  // 0.25.
  s.cellSize = static_cast<float>(state.range(0)) / 100.0f;
  nav.setSettings(s);
  for (auto _ : state) benchmark::DoNotOptimize(nav.buildFrom(t.vertices, t.indices));
  state.counters["polygons"] = nav.polygonCount();
}
BENCHMARK(BM_BuildMesh)->Arg(20)->Arg(25)->Arg(30)->Unit(benchmark::kMillisecond);

void BM_AgentsFrame(benchmark::State& state) {
  engine::log::setConsoleLevel(engine::log::Level::Warning);
  engine::Engine eng(1);
  auto& nav = eng.service<engine::Navigation>();
  const Triangles t = field();
  // This has to succeed before the first randomPoint call, which has no other way out of its loop.
  if (!nav.buildFrom(t.vertices, t.indices)) {
    state.SkipWithError("no mesh");
    return;
  }
  std::mt19937 rng(7);
  std::vector<engine::NavAgent*> agents;
  for (int i = 0; i < state.range(0); ++i) {
    engine::SceneObject& o = eng.createObject("agent");
    o.transform().setPosition(randomPoint(nav, rng));
    agents.push_back(&o.addComponent<engine::NavAgent>());
  }
  long long arrivals = 0;
  // Agents without a path get a new target before the step, so the cost of drawing points and
  // requesting paths is part of the timed frame.
  auto frame = [&] {
    for (engine::NavAgent* a : agents)
      if (!a->hasPath()) {
        a->setDestination(randomPoint(nav, rng));
        ++arrivals;
      }
    eng.stepFrame(1.0f / 60.0f);
  };
  for (int i = 0; i < 120; ++i) frame();  // past the first burst of path requests
  // Drops the requests of the 120 warm-up frames, leaving `retargets` as the total over the timed
  // frames, not a rate.
  arrivals = 0;
  for (auto _ : state) frame();
  state.counters["agents"] = static_cast<double>(nav.crowdSize());
  state.counters["retargets"] = static_cast<double>(arrivals);
}
BENCHMARK(BM_AgentsFrame)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
