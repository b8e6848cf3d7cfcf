#pragma once
// A fresh engine with a real window of 320 x 240 (vsync off). Every test skips, reported as
// skipped, where no window can be made (no display, no GL 3.3 core).
#include <SDL.h>
#include <epoxy/gl.h>

#include <string>

#include "engine/render/renderer.h"
#include "engine/window/window.h"
#include "support/engine_test.h"

namespace windowtest {

class WindowTest : public testsupport::EngineTest {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;

  void SetUp() override {
    EngineTest::SetUp();
    engine::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.vsync = false;
    window_ = &eng().service<engine::Window>();
    std::string why;
    if (!window_->open(options, &why)) GTEST_SKIP() << "no window can be made here: " << why;
  }

  engine::Window& window() { return *window_; }
  // One frame as the game loop runs it in a window.
  void frame(int count = 1) {
    for (int i = 0; i < count; ++i) {
      window_->pumpEvents();
      eng().stepFrame(kFrame);
      window_->present();
    }
  }
  engine::FrameImage capture() { return eng().service<engine::Renderer>().readFrame(); }
  // The pixel at (x, y) from the bottom-left, as 0..255 RGB.
  static engine::Vec3 pixel(const engine::FrameImage& img, int x, int y) {
    std::size_t i = (static_cast<std::size_t>(img.height - 1 - y) * img.width + x) * 3;
    return {img.rgb[i], img.rgb[i + 1], img.rgb[i + 2]};
  }
  // Pushes a window event for this window into SDL's queue (taken by the next pump).
  void pushWindowEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window_->sdlWindow());
    e.window.event = which;
    SDL_PushEvent(&e);
  }

 private:
  engine::Window* window_ = nullptr;
};

// Colours read back within this many steps of 255 count as equal.
inline bool near(const engine::Vec3& a, const engine::Vec3& b, float tolerance = 6) {
  return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance &&
         std::abs(a.z - b.z) <= tolerance;
}

}  // namespace windowtest
