// The cost of hit-testing the pointer and of a frame with a held pointer, in a menu-sized UI:
// panels of buttons with a caption each, a few levels deep.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace {

// `buttons` buttons in rows of 10 inside panels of 50, each with a caption: 2 graphics a button.
void buildMenu(engine::Engine& e, int buttons) {
  e.build([&] {
    engine::SceneObject& root = e.createObject("Canvas");
    root.addComponent<engine::Canvas>();
    engine::SceneObject* panel = nullptr;
    for (int i = 0; i < buttons; ++i) {
      if (i % 50 == 0) {
        panel = &e.createObject("Panel", &root.transform());
        panel->addComponent<engine::UIRect>().set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
      }
      engine::SceneObject& b = e.createObject("Button", &panel->transform());
      b.addComponent<engine::UIRect>().set({0, 0}, {0, 0}, {0, 0}, {(i % 10) * 120.0f, (i / 10 % 5) * 130.0f},
                                           {110, 120});
      b.addComponent<engine::Image>();
      b.addComponent<engine::Button>();
      engine::SceneObject& caption = e.createObject("Caption", &b.transform());
      caption.addComponent<engine::UIRect>().set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
      caption.addComponent<engine::Label>();
    }
  });
  e.stepFrame(1.0f / 60);
}

void BM_HitList(benchmark::State& state) {
  engine::log::setConsoleLevel(engine::log::Level::Error);
  engine::Engine e(1);
  buildMenu(e, static_cast<int>(state.range(0)));
  auto& events = e.service<engine::EventSystem>();
  for (auto _ : state) benchmark::DoNotOptimize(events.hitList({615, 395}));
  state.counters["graphics"] = static_cast<double>(state.range(0) * 2);
}
BENCHMARK(BM_HitList)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);

// A whole frame while the pointer is held and moving (a drag over the menu).
void BM_FrameWithHeldPointer(benchmark::State& state) {
  engine::log::setConsoleLevel(engine::log::Level::Error);
  engine::Engine e(1);
  buildMenu(e, static_cast<int>(state.range(0)));
  auto& script = e.service<engine::Input>().script();
  script.movePointer({615, 395}).pressMouse(0);
  e.stepFrame(1.0f / 60);
  float x = 615;
  for (auto _ : state) {
    x = x > 900 ? 615 : x + 1;
    script.movePointer({x, 395});
    e.stepFrame(1.0f / 60);
  }
}
BENCHMARK(BM_FrameWithHeldPointer)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
