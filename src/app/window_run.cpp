/*
 * Reads the window size text and opens the game window from the run's options. A failed opening is
 * reported on the caller's stream and as a null pointer, so the caller decides how the run ends.
 */
#include "app/window_run.h"

#include <ostream>

#include "app/command_line.h"
#include "engine/core/engine.h"
#include "engine/render/screen.h"
#include "engine/window/window.h"

namespace app {

namespace {

bool side(std::string_view text, int& out) {
  const auto v = parseNumber<int>(text, 1, engine::Screen::kMaxSide);
  if (!v) return false;
  out = *v;
  return true;
}

}  // namespace

bool parseWindowSize(std::string_view text, int& width, int& height) {
  std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  // Both sides go to locals first: "1280x0" passes the width, fails on the height and leaves both
  // outputs as they were.
  int w = 0, h = 0;
  if (!side(text.substr(0, x), w) || !side(text.substr(x + 1), h)) return false;
  width = w;
  height = h;
  return true;
}

engine::Window* openGameWindow(engine::Engine& engine, const Options& options, std::ostream& err) {
  engine::WindowOptions wo;
  wo.width = options.windowWidth;
  wo.height = options.windowHeight;
  wo.fullscreen = options.fullscreen;
  wo.keepFrames = !options.screenshot.empty();  // the capture must read exactly the last frame
  auto& window = engine.service<engine::Window>();
  std::string why;
  if (window.open(wo, &why)) return &window;
  err << "longshot: cannot open the game window: " << why
      << "; run `longshot --headless` to play without a window\n";
  return nullptr;
}

}  // namespace app
