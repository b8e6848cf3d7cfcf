// The window: camera clears read back from the real frame, the event pump's handlers and the
// post-draw hook, the application moments from window events, and the refusal without a display.
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "window_fixture.h"

namespace {

using engine::Vec3;
using engine::Vec4;
using windowtest::near;
using windowtest::WindowTest;

// The viewport is x, y, width and height as fractions of the window, so {0.5, 0, 0.5, 1} is the
// right half. The camera is returned so that a caller can still change it, as the depth-only one
// below does.
engine::Camera& addCamera(engine::Engine& eng, const char* name, Vec4 viewport, Vec4 colour, float depth) {
  auto& cam = eng.createObject(name).addComponent<engine::Camera>();
  cam.setClearMode(engine::ClearMode::SolidColor);
  cam.setBackgroundColor(colour);
  cam.setViewport(viewport);
  cam.setDepth(depth);
  return cam;
}

TEST_F(WindowTest, CamerasClearTheirViewportsInDepthOrder) {
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "through the frame target" : "straight into the window");
    // The fixture has already been set up once when the body starts, so it is taken down and set
    // up again after the setting changes. A skip inside SetUp() returns only from there, hence the
    // check that follows.
    setKeepFrames(keep);
    TearDown();
    SetUp();
    if (IsSkipped()) return;
    EXPECT_EQ(eng().service<engine::Screen>().width(), window().drawableWidth());
    EXPECT_EQ(eng().service<engine::Screen>().height(), window().drawableHeight());
    // Created out of order: depth decides. The right half is drawn over the full-screen red one,
    // and a depth-only camera on top keeps the colour below it.
    addCamera(eng(), "Right", {0.5f, 0, 0.5f, 1}, {0, 1, 0, 1}, 2);
    addCamera(eng(), "Full", {0, 0, 1, 1}, {1, 0, 0, 1}, 1);
    // Its blue background must never show: if this camera cleared colour as well, every sample
    // below would read blue, since it has the highest depth.
    addCamera(eng(), "Keep", {0, 0, 1, 1}, {0, 0, 1, 1}, 3).setClearMode(engine::ClearMode::DepthOnly);
    frame(2);
    engine::FrameImage img = capture();
    ASSERT_EQ(img.width, window().drawableWidth());
    struct Case {
      int x, y;
      Vec3 rgb;
    };
    const int w = img.width, h = img.height;
    // The samples sit three pixels either side of the middle and near the corners. In a window 640
    // wide, x = 317 must still be red and x = 323 already green, which pins the viewport's edge.
    for (const Case& c : {Case{5, 5, {255, 0, 0}}, Case{w / 2 - 3, h - 3, {255, 0, 0}},
                          Case{w / 2 + 3, 3, {0, 255, 0}}, Case{w - 2, h - 2, {0, 255, 0}}}) {
      SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
      EXPECT_TRUE(near(pixel(img, c.x, c.y), c.rgb))
          << pixel(img, c.x, c.y).x << " " << pixel(img, c.x, c.y).y;
    }
  }
}

TEST_F(WindowTest, HandlersSeeEveryEventInOrderAndHooksRunBeforeTheSwap) {
  std::vector<std::string> seen;
  SDL_Event user{};
  user.type = SDL_USEREVENT;
  user.user.code = 42;
  const int first = window().addEventHandler([&](const SDL_Event& e) {
    // The window's own events reach the handlers too, so only the pushed user events are recorded.
    if (e.type == SDL_USEREVENT) seen.push_back("first " + std::to_string(e.user.code));
  });
  const int second = window().addEventHandler([&](const SDL_Event& e) {
    if (e.type == SDL_USEREVENT) seen.push_back("second " + std::to_string(e.user.code));
  });
  int hookRuns = 0;
  Vec3 underHook{0};
  window().addPostDrawHook([&] {
    ++hookRuns;
    // The frame is already in the window's framebuffer when the hook runs.
    std::array<std::uint8_t, 4> px{};
    // One RGBA pixel is four bytes, which fills px exactly. It is read inside the hook because the
    // back buffer's content is undefined after a swap.
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    underHook = Vec3(px[0], px[1], px[2]);
  });
  addCamera(eng(), "Cam", {0, 0, 1, 1}, {1, 1, 0, 1}, 0);
  SDL_PushEvent(&user);
  frame();
  window().removeEventHandler(first);
  window().removeEventHandler(12345);  // unknown: nothing happens
  user.user.code = 7;
  SDL_PushEvent(&user);
  frame();
  // Both handlers get 42 in the order they were added. The first is removed before 7 is pushed, so
  // only the second sees that one.
  EXPECT_THAT(seen, testing::ElementsAre("first 42", "second 42", "second 7"));
  EXPECT_EQ(hookRuns, 2);
  EXPECT_TRUE(near(underHook, {255, 255, 0}));
  window().removeEventHandler(second);
}

// Records the application moments that window events call.
struct Moments : engine::Component {
  // Set this before events are pumped, since each override writes through it unchecked. The vector
  // belongs to the test.
  std::vector<std::string>* log = nullptr;
  void onFocus(bool has) override { log->push_back(has ? "focus" : "focus lost"); }
  void onPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
  void onQuit() override { log->push_back("quit"); }
};

TEST_F(WindowTest, WindowEventsCallTheApplicationMoments) {
  std::vector<std::string> log;
  eng().createObject("Moments").addComponent<Moments>().log = &log;
  addCamera(eng(), "Cam", {0, 0, 1, 1}, {0, 0, 1, 1}, 0);
  int hookRuns = 0;
  window().addPostDrawHook([&] { ++hookRuns; });
  frame();  // the window's own opening events
  log.clear();
  hookRuns = 0;

  // Pushing only queues the event; the pump in the next frame delivers it.
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  frame(3);
  EXPECT_TRUE(window().minimized());
  EXPECT_FALSE(window().drawing());
  EXPECT_EQ(hookRuns, 0) << "a minimised window draws nothing";
  const long long frames = eng().time().frameCount();
  // One opening frame and three minimised ones make at least 4, so the count would fall short if
  // minimising stopped the loop.
  EXPECT_GE(frames, 4) << "the game loop goes on while minimised";

  pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  frame();
  EXPECT_TRUE(window().drawing());
  EXPECT_EQ(hookRuns, 1);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // Pumping alone is enough to turn the quit event into a request. The onQuit moment is then
  // expected from the quit() call below.
  window().pumpEvents();
  EXPECT_TRUE(eng().quitRequested());
  eng().quit();  // what the game loop does once it stops
  // In this order; a shared test display may add real focus changes of its own in between.
  const std::vector<std::string> expected{"focus lost", "pause", "resume", "focus", "quit"};
  // Matches the expected list as a subsequence: the index moves on only when the awaited entry
  // turns up. With "focus lost, pause, focus, resume, focus, quit" the early "focus" is passed
  // over, because "resume" is awaited, and all five still match.
  std::size_t matched = 0;
  for (const std::string& m : log)
    if (matched < expected.size() && m == expected[matched]) ++matched;
  EXPECT_EQ(matched, expected.size()) << testing::PrintToString(log);
  // The subsequence match ignores extra entries, so a pause repeated on each minimised frame would
  // slip through without this count.
  EXPECT_EQ(std::count(log.begin(), log.end(), "pause"), 1);
}

TEST_F(WindowTest, F11AndAltEnterToggleFullscreen) {
  // Pumps at once and returns the resulting state, so each expectation below builds on the one
  // before: on, still on, off, still off.
  auto key = [&](SDL_Keycode sym, Uint16 mod, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(window().sdlWindow());
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    SDL_PushEvent(&e);
    window().pumpEvents();
    return window().fullscreen();
  };
  EXPECT_FALSE(window().fullscreen());
  EXPECT_TRUE(key(SDLK_F11, KMOD_NONE));
  EXPECT_TRUE(key(SDLK_F11, KMOD_NONE, 1)) << "a held key's repeats do nothing";
  EXPECT_FALSE(key(SDLK_RETURN, KMOD_LALT));
  EXPECT_FALSE(key(SDLK_RETURN, KMOD_NONE)) << "Enter alone is not the toggle";
  EXPECT_EQ(eng().service<engine::Screen>().width(), window().drawableWidth());
}

TEST_F(WindowTest, TheInputServicesCursorStateIsApplied) {
  auto& input = eng().service<engine::Input>();
  input.setCursorLock(engine::CursorLock::Locked);
  input.setCursorVisible(false);
  // No frame is drawn here: pumping events is what carries the service's cursor state over to SDL.
  window().pumpEvents();
  EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_TRUE);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  input.setCursorLock(engine::CursorLock::Confined);
  input.setCursorVisible(true);
  window().pumpEvents();
  // Confined keeps the pointer inside by grabbing the window, not by relative mode, so the earlier
  // lock has to be undone as well.
  EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE);
  EXPECT_EQ(SDL_GetWindowGrab(window().sdlWindow()), SDL_TRUE);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  input.setCursorLock(engine::CursorLock::None);
  window().pumpEvents();
  EXPECT_EQ(SDL_GetWindowGrab(window().sdlWindow()), SDL_FALSE);
}

#ifdef LONGSHOT_BINARY
TEST(NoDisplay, ExitsWithOneLineSayingHowToRunHeadless) {
  // Its own data folder: a game the developer has open must not hold the folder this test needs.
  const std::string folder = testing::TempDir() + "longshot-no-display";
  // Both display variables are removed for the child process only. The pipe carries just standard
  // output, so standard error is merged into it to be read too.
  std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + LONGSHOT_BINARY + " --frames 5 --data-dir " +
                    folder + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  std::array<char, 512> buf;
  while (std::fgets(buf.data(), buf.size(), p)) out += buf.data();
  // The result is a wait status, not the exit code. WEXITSTATUS has meaning only after WIFEXITED
  // has shown a normal exit, not a death by signal.
  int status = pclose(p);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  EXPECT_THAT(out, testing::HasSubstr("no display"));
  EXPECT_THAT(out, testing::HasSubstr("--headless"));
}
#endif

}  // namespace
