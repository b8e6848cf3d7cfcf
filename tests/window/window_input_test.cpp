// Input in a real window, wired as the game runs it: events taken by the window's pump before a
// frame act on that same frame's drawing (no frame of latency), with positions in the window's
// pixels from the bottom-left.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/window_devices.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "window_fixture.h"

namespace {

// Turns its object about the vertical axis by "Mouse X" degrees each frame, as a look script does.
class TurnByMouse : public engine::Component {
 public:
  void onFrame() override {
    transform().rotate(engine::Vec3(0, engine().service<engine::Input>().getAxis("Mouse X"), 0));
  }
};

class WindowInputTest : public windowtest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    setenv("ALSOFT_DRIVERS", "null", 0);  // the sound device opens, silent (unless one is asked for)
    if (IsSkipped()) return;
    app::startWindowDevices(eng(), window());
  }
  void pushMotion(int x, int y, int dx) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(window().sdlWindow());
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    SDL_PushEvent(&e);
  }
};

TEST_F(WindowInputTest, MouseMotionTurnsTheCameraInTheSameFrame) {
  auto& camera = eng().createObject("Eye").addComponent<engine::Camera>();
  camera.object().addComponent<TurnByMouse>();
  frame(2);
  EXPECT_NEAR(camera.transform().euler().y, 0, 1e-4);

  pushMotion(40, 30, 50);  // 50 px to the right: 5 degrees
  const long long before = eng().service<engine::Renderer>().framesDrawn();
  frame();
  EXPECT_EQ(eng().service<engine::Renderer>().framesDrawn(), before + 1);
  EXPECT_NEAR(camera.transform().euler().y, 50 * engine::Input::kPointerAxisScale, 1e-3);
  const engine::Vec2 at = eng().service<engine::Input>().mousePosition();
  EXPECT_EQ(at, engine::Vec2(40.0f * window().drawableWidth() / kWidth,
                             window().drawableHeight() - 30.0f * window().drawableHeight() / kHeight));

  frame();  // no motion, no turn
  EXPECT_NEAR(camera.transform().euler().y, 50 * engine::Input::kPointerAxisScale, 1e-3);
}

}  // namespace

namespace {

TEST_F(WindowInputTest, TheGamesCursorLockIsAppliedAndTheOverlayFreesItWhileOpen) {
  auto& input = eng().service<engine::Input>();
  input.setCursorLock(engine::CursorLock::Locked);
  input.setCursorVisible(false);
  frame();
  if (!SDL_GetRelativeMouseMode()) GTEST_SKIP() << "this display gives no relative mouse mode";
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);

  SDL_Event f1{};
  f1.type = SDL_KEYDOWN;
  f1.key.keysym.sym = SDLK_F1;
  SDL_PushEvent(&f1);
  frame();
  EXPECT_FALSE(SDL_GetRelativeMouseMode()) << "the open overlay needs the pointer";
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  SDL_PushEvent(&f1);
  frame();
  EXPECT_TRUE(SDL_GetRelativeMouseMode());
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  input.setCursorLock(engine::CursorLock::None);
  frame();
  EXPECT_FALSE(SDL_GetRelativeMouseMode());
}

}  // namespace
