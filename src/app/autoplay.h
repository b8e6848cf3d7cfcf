#pragma once
// `longshot --autoplay`: after the start-up scene (its ad-consent question answered "No ads"),
// the scripted player (hunt_pilot.h) plays the chosen first-generation hunts one after another
// from the "MainMenu" level list and prints one JSON line per level:
//   {"mode":"herbi","level":1,"result":"won","reason":"all targets killed","game_seconds":31.2,
//    "shots":1,"kills":1,"hash":"0123456789abcdef","expected":true}
// `hash` is the hash of the hunt's event log (shots, kills, the animals' places every half
// second): the same seed and the same input give the same hash.
#include <functional>
#include <iosfwd>
#include <vector>

#include "app/hunt_pilot.h"

namespace engine {
class Engine;
class Window;
}  // namespace engine

namespace app {

struct AutoplayPlan {
  int mode = -1;  // 0 Herbi, 1 Carni, -1 both
  int level = 0;  // 1 to 10, 0 every level (with an expected failure: the levels of that road)
  Expect expect = Expect::Win;
  // Press the opening cutscene's SKIP once it shows; false waits for the cutscene's own hand-over.
  bool skipCutscene = true;
};

// The start-up scene as a player passes it: `frame` runs one frame (false stops the passage), the
// ad-consent question is answered "No ads" once it shows, then the "MainMenu" level list is
// loaded. False when a frame stopped it. Without `frame`, headless frames of 1/60 s.
bool passStartup(engine::Engine& engine, const std::function<bool()>& frame = {});

// The (mode, level) pairs the plan plays, in order.
std::vector<std::pair<int, int>> plannedLevels(const AutoplayPlan& plan);

// Plays the plan on `engine` (content registered, start-up scene loaded). Returns 0 when every
// played level ended as expected (and at least one was played), else kAutoplayFailedExitCode.
// A stop request (SIGINT, SIGTERM, closing the window) ends the run where it is.
inline constexpr int kAutoplayFailedExitCode = 5;
// `afterFrame`, when set, runs after every frame (the screenshots of the run).
int runAutoplay(engine::Engine& engine, const AutoplayPlan& plan, engine::Window* window, std::ostream& out,
                const volatile int& stop, const std::function<void()>& afterFrame = {});

// One result as the JSON line printed for it (without the newline).
std::string resultLine(const HuntResult& r);

}  // namespace app
