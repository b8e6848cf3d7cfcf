// Physics figures: rays against a crowded world, and the walking scene of many character
// controllers that move and cast two rays every physics step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"

namespace {

using engine::Vec3;

// `center` is the middle of the box, not its base: a box 1 m high at y = -0.5 has its top at y =
// 0.
engine::SceneObject& addBox(engine::Engine& e, Vec3 center, Vec3 size) {
  engine::SceneObject& o = e.createObject("Box");
  o.transform().setPosition(center);
  o.addComponent<engine::BoxCollider>().setSize(size);
  return o;
}

// 2,000 boxes, spheres and capsules scattered over 200 × 200 m; rays of 100 m in random directions.
void BM_Raycast2000Colliders(benchmark::State& state) {
  engine::log::setConsoleLevel(engine::log::Level::Warning);
  engine::Engine e(7);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-100, 100), size(0.5f, 3), unit(-1, 1);
  for (int i = 0; i < 2000; ++i) {
    engine::SceneObject& o = e.createObject("C");
    // Folding the height to positive values and scaling it by 0.1 puts the centres between 0 and
    // 10 m up.
    o.transform().setPosition(Vec3(pos(rng), std::abs(pos(rng)) * 0.1f, pos(rng)));
    if (i % 3 == 0)
      o.addComponent<engine::BoxCollider>().setSize(Vec3(size(rng), size(rng), size(rng)));
    else if (i % 3 == 1)
      o.addComponent<engine::SphereCollider>().setRadius(size(rng) * 0.5f);
    else
      o.addComponent<engine::CapsuleCollider>().setRadius(size(rng) * 0.3f);
  }
  auto& physics = e.service<engine::Physics>();
  // No frame is stepped in this benchmark, so the positions set above are handed to physics here,
  // before the first ray.
  physics.syncTransforms();
  struct Ray {
    Vec3 origin, dir;
  };
  // The count must stay a power of two that matches the mask in the loop: ray 4096 wraps to 4096 &
  // 4095 = 0. Drawing the rays beforehand keeps the random generator out of the timing.
  std::vector<Ray> rays(4096);
  for (Ray& r : rays) r = {Vec3(pos(rng), 2, pos(rng)), Vec3(unit(rng), unit(rng) * 0.2f, unit(rng))};
  size_t i = 0;
  long hits = 0;
  engine::RayHit hit;
  for (auto _ : state) {
    const Ray& r = rays[i++ & 4095];
    hits += physics.raycast(r.origin, r.dir, hit, 100);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast2000Colliders);

// Moves every controller each physics step and casts its two rays.
class Walker : public engine::Component {
 public:
  int index = 0;
  // Points to one counter shared by all walkers; it must be set before the first physics step,
  // which writes through it.
  long long* rayHits = nullptr;
  void onPhysicsStep() override {
    auto* c = object().getComponent<engine::CharacterController>();
    const float dt = engine().time().delta();
    const float f = static_cast<float>(engine().time().physicsStepCount());
    // The two rates differ and `index` shifts the phase, so walkers wander on separate paths.
    // Walker 0 at step 0 gets (0, -9.8, 5). The fall speed is constant, not accumulated, and
    // presses the controller onto the floor.
    const Vec3 v(5 * std::sin(0.01f * f + index), -9.8f, 5 * std::cos(0.013f * f + index));
    c->move(v * dt);
    auto& physics = engine().service<engine::Physics>();
    // Half of the 1.8 m height, so both rays start at the walker's middle.
    const Vec3 p = transform().position() + Vec3(0, 0.9f, 0);
    engine::RayHit hit;
    *rayHits += physics.raycast(p, Vec3(0, -1, 0), hit, 5);
    const Vec3 ahead(v.x, 0, v.z);
    *rayHits += physics.raycast(p, ahead, hit, 4 * glm::length(ahead));
  }
};

void BM_WalkingScene(benchmark::State& state) {
  engine::log::setConsoleLevel(engine::log::Level::Warning);
  const int n = static_cast<int>(state.range(0));
  engine::Engine e(3);
  e.time().setPhysicsStep(1.0f / 60);
  addBox(e, Vec3(0, -0.5f, 0), Vec3(400, 1, 400));
  std::vector<Vec3> boxes;
  for (int j = 0; j < 50; ++j) {
    // Ten columns by five rows, from (-35, -17) to (28, 11). At 4 m high, a centre at y = 2 rests
    // the box on the floor.
    const Vec3 c((j % 10) * 7.0f - 35, 2, (j / 10) * 7.0f - 17);
    boxes.push_back(c);
    addBox(e, c, Vec3(2, 4, 2));
  }
  long long rayHits = 0;
  // Side of the smallest square grid that holds all walkers: 10 for 100, 20 for 400.
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  for (int i = 0; i < n; ++i) {
    Vec3 feet((i % side) * 3.0f - side * 1.5f, 0, (i / side) * 3.0f - side * 1.5f);
    // The 1.5 m is the box's half width of 1 m plus the 0.4 m radius and 0.1 m to spare. Boxes
    // stand 7 m apart, so the shift cannot reach the next one.
    for (const Vec3& b : boxes)  // a grid point inside a box starts beside it
      if (std::abs(feet.x - b.x) < 1.5f && std::abs(feet.z - b.z) < 1.5f) feet.x = b.x + 1.5f;
    engine::SceneObject& o = e.createObject("Walker");
    o.transform().setPosition(feet);
    auto& c = o.addComponent<engine::CharacterController>();
    c.setRadius(0.4f);
    c.setHeight(1.8f);
    // Half the height plus the skin width, which leaves the capsule's bottom one skin width above
    // the feet.
    c.setCenter(Vec3(0, 0.9f + c.skinWidth(), 0));
    auto& w = o.addComponent<Walker>();
    w.index = i;
    w.rayHits = &rayHits;
  }
  e.stepFrame(1.0f / 60);  // onStart and the first step
  const long long first = e.time().physicsStepCount();
  for (auto _ : state) e.stepFrame(1.0f / 60);
  const double steps = static_cast<double>(e.time().physicsStepCount() - first);
  state.counters["steps"] = steps;
  state.counters["controllers"] = n;
  // `rayHits` also holds the warm-up frame's rays, hence the extra step: 100 walkers over 600
  // steps cast 2 * 100 * 601 = 120,200 rays.
  state.counters["ray_hit_ratio"] = static_cast<double>(rayHits) / (2.0 * n * (steps + 1));
  // The inverted rate gives the time for one controller's step, here spread over 600 * 100 =
  // 60,000 of them.
  state.counters["per_controller"] =
      benchmark::Counter(steps * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WalkingScene)->Arg(100)->Arg(400)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
