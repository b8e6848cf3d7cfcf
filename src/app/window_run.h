#pragma once
// The game window for a run of `longshot`: the --window size text and opening the window with
// the one-line refusal when it cannot be made.
#include <iosfwd>
#include <string_view>

#include "app/app.h"

namespace engine {
class Engine;
class Window;
}  // namespace engine

namespace app {

// "WxH" (for example "1280x720"): two whole numbers from 1 to 16384 joined by 'x' or 'X', nothing
// else. False leaves the outputs unchanged.
bool parseWindowSize(std::string_view text, int& width, int& height);

// Opens the window the options ask for. nullptr after one line on `err` saying why and how to
// run headless (the run then exits with code 1).
engine::Window* openGameWindow(engine::Engine& engine, const Options& options, std::ostream& err);

}  // namespace app
