// The developer overlay as a windowed run wires it: closed at start, F1 toggles it, closed it
// takes nothing from the game, open it takes only the pointer over its own windows and never a
// release; its scene tree, frame times (GPU ones too) and log tail.
#include "engine/window/dev_overlay.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include <array>

#include "app/window_devices.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/window/window.h"
#include "support/engine_test.h"

namespace {

using engine::DevOverlay;
using engine::Input;
using engine::Key;

class DevOverlayTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    setenv("ALSOFT_DRIVERS", "null", 0);  // the sound device opens, silent (unless one is asked for)
    engine::WindowOptions options;
    options.width = 800;
    options.height = 600;
    options.vsync = false;
    window_ = &eng().service<engine::Window>();
    std::string why;
    if (!window_->open(options, &why)) GTEST_SKIP() << "no window can be made here: " << why;
    app::startWindowDevices(eng(), *window_);
    if (!overlay().attached()) GTEST_SKIP() << "the overlay cannot start in this window";
    eng().createObject("Eye").addComponent<engine::Camera>();
  }
  DevOverlay& overlay() { return eng().service<DevOverlay>(); }
  Input& input() { return eng().service<Input>(); }
  void frame(int count = 1) {
    for (int i = 0; i < count; ++i) {
      window_->pumpEvents();
      eng().stepFrame(kFrame);
      window_->present();
    }
  }
  void push(SDL_Event e) {
    e.key.windowID = SDL_GetWindowID(window_->sdlWindow());  // the same place in every event kind
    SDL_PushEvent(&e);
  }
  void key(SDL_Keycode sym, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    push(e);
  }
  void mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x, e.motion.y = y, e.motion.xrel = 1;
    } else {
      e.button.button = SDL_BUTTON_LEFT, e.button.x = x, e.button.y = y;
    }
    push(e);
  }

  engine::Window* window_ = nullptr;
};

TEST_F(DevOverlayTest, ClosedAtStartF1TogglesAndClosedItTakesNothingFromTheGame) {
  frame();
  EXPECT_FALSE(overlay().isOpen());
  key(SDLK_w, true);
  mouse(SDL_MOUSEBUTTONDOWN, 30, 30);  // where the overlay's window would be
  frame();
  EXPECT_TRUE(input().getKeyDown(Key::W));
  EXPECT_TRUE(input().getMouseButtonDown(0));

  key(SDLK_F1, true);
  frame();
  EXPECT_TRUE(overlay().isOpen());
  EXPECT_FALSE(input().getKey(Key::F1)) << "F1 belongs to the overlay";
  key(SDLK_F1, false);
  key(SDLK_F1, true);
  frame();
  EXPECT_FALSE(overlay().isOpen());
}

TEST_F(DevOverlayTest, OpenItTakesThePointerOverItsWindowsButNeverARelease) {
  mouse(SDL_MOUSEBUTTONDOWN, 700, 500);  // held by the game before the overlay opens
  overlay().setOpen(true);
  frame(2);  // lays its windows out

  mouse(SDL_MOUSEMOTION, 30, 30);
  mouse(SDL_MOUSEBUTTONUP, 30, 30);
  frame();
  EXPECT_EQ(input().mouseDelta(), engine::Vec2(0)) << "motion over the overlay is the overlay's";
  EXPECT_TRUE(input().getMouseButtonUp(0)) << "a release always reaches the game";

  mouse(SDL_MOUSEBUTTONDOWN, 30, 30);
  frame();
  EXPECT_FALSE(input().getMouseButton(0));
  mouse(SDL_MOUSEBUTTONUP, 30, 30);
  mouse(SDL_MOUSEMOTION, 700, 500);
  mouse(SDL_MOUSEBUTTONDOWN, 700, 500);  // away from its windows: the game's
  frame();
  EXPECT_TRUE(input().getMouseButtonDown(0));
  EXPECT_NE(input().mouseDelta(), engine::Vec2(0));
}

TEST_F(DevOverlayTest, DrawsOverTheSceneOnlyWhileOpen) {
  auto& camera = *eng().findFirst<engine::Camera>();
  camera.setClearMode(engine::ClearMode::SolidColor);
  camera.setBackgroundColor(engine::Vec4(1, 0, 0, 1));
  // After the overlay's hook: what the window is about to show, where the overlay's first window sits.
  std::array<GLubyte, 4> seen{};
  window_->addPostDrawHook([&] {
    glReadPixels(40, window_->drawableHeight() - 40, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, seen.data());
  });
  frame();
  EXPECT_EQ(seen[0], 255);
  EXPECT_EQ(seen[1], 0);
  overlay().setOpen(true);
  frame(2);
  EXPECT_LT(seen[0], 200) << "the overlay's window covers the red scene";
  overlay().setOpen(false);
  frame();
  EXPECT_EQ(seen[0], 255);
  EXPECT_TRUE(eng().service<engine::Renderer>().readFrame().rgb[0] == 255)
      << "captures never hold the overlay";
}

TEST_F(DevOverlayTest, RecordsFrameTimesWithTheGpuAndKeepsABoundedLogTail) {
  overlay().setOpen(true);
  for (int i = 0; i < DevOverlay::kLogLines + 20; ++i) engine::log::info("line {}", i);
  frame(8);
  ASSERT_EQ(overlay().frameTimes().size(), 8u);
  EXPECT_GT(overlay().frameTimes().back().cpuMs, 0);
  EXPECT_GE(overlay().frameTimes().back().gpuMs, 0) << "its drawing step comes before the renderer's";
  ASSERT_EQ(overlay().logTail().size(), static_cast<std::size_t>(DevOverlay::kLogLines));
  EXPECT_EQ(overlay().logTail().back().text, "line " + std::to_string(DevOverlay::kLogLines + 19));
  overlay().setOpen(false);  // closed, it goes on timing frames (and draws faster)
  frame(DevOverlay::kHistory);
  EXPECT_EQ(overlay().frameTimes().size(), static_cast<std::size_t>(DevOverlay::kHistory));
}

// The tree needs no window: it is read from the engine.
class DevOverlayTreeTest : public testsupport::EngineTest {};

TEST_F(DevOverlayTreeTest, SceneTreeShowsHierarchyComponentsAndFlags) {
  auto& rifle = eng().createObject("Rifle");
  auto& scope = eng().createObject("Scope", &rifle.transform());
  auto& lens = eng().createObject("Lens", &scope.transform());
  eng().createObject("Sun");
  scope.addComponent<engine::Camera>().setEnabled(false);
  scope.setActive(false);
  eng().stepFrame(kFrame);

  const auto rows = eng().service<DevOverlay>().sceneTree();
  ASSERT_EQ(rows.size(), 4u);
  struct Want {
    const char* name;
    int depth;
    bool activeSelf, activeInHierarchy;
  };
  const Want want[] = {
      {"Rifle", 0, true, true}, {"Scope", 1, false, false}, {"Lens", 2, true, false}, {"Sun", 0, true, true}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(want[i].name);
    EXPECT_EQ(rows[i].name, want[i].name);
    EXPECT_EQ(rows[i].depth, want[i].depth);
    EXPECT_EQ(rows[i].activeSelf, want[i].activeSelf);
    EXPECT_EQ(rows[i].activeInHierarchy, want[i].activeInHierarchy);
  }
  ASSERT_EQ(rows[1].components.size(), 1u);
  EXPECT_NE(rows[1].components[0].type.find("Camera"), std::string::npos);
  EXPECT_FALSE(rows[1].components[0].enabled);
  (void)lens;
}

}  // namespace
