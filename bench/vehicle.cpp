// The self-driving jeep's cost: one physics step of the cutscene jeep (its CarEngine steering,
// driving and braking, four suspended wheels, the body) while it laps a loop of nodes on flat
// ground. The frame the step runs in is counted too, so the figure is what one jeep adds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "actors/CarEngine.h"
#include "bench_fixture.h"
#include "content/content.h"
#include "content/vehicles/cutscene_drive.h"
#include "engine/physics/colliders.h"

namespace {

using engine::Vec3;

void BM_JeepPhysicsStep(benchmark::State& state) {
  bench::DataFolderEngine fixture;
  engine::Engine& e = fixture.eng;
  content::registerContent(e);
  engine::SceneObject& ground = e.createObject("Ground");
  ground.transform().setPosition(Vec3(0, -0.5f, 0));
  ground.addComponent<engine::BoxCollider>().setSize(Vec3(400, 1, 400));
  engine::SceneObject& loop = e.createObject("Loop");
  for (int i = 0; i < 12; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 12;
    e.createObject("Node" + std::to_string(i), &loop.transform())
        .transform()
        .setPosition(Vec3(40 * std::sin(a), 0, 40 * std::cos(a) - 40));
  }
  engine::SceneObject* jeep = e.instantiate(content::kCutsceneJeep, Vec3(0, 0.2f, 0));
  auto* car = jeep->getComponent<actors::CarEngine>();
  car->path = engine::Ref<engine::SceneObject>(&loop);
  const float dt = e.time().physicsStep();
  e.stepFrames(60 * 5, dt);  // under way
  for (auto _ : state) e.stepFrames(1, dt);
  state.counters["km_per_h"] = car->currentSpeed;
  state.counters["node"] = car->currentNode();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JeepPhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
