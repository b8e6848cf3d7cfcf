#pragma once
// The `longshot` executable's command line and run loop, kept apart from main() so tests can
// drive them.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  int frames = -1;  // -1: until quit
  std::string dataDir;
  std::uint64_t seed = 1;
  bool seedGiven = false;
  std::string scene;    // a scene name, or the digits of a build index
  int sceneIndex = -1;  // the build index when `scene` is one, else -1
  std::string screenshot;
  std::vector<int> screenshotAt;  // --screenshot-at: run seconds whose frames are also written
  bool dumpData = false;
  int windowWidth = 1280;  // --window WxH
  int windowHeight = 720;
  bool fullscreen = false;
  bool touch = false;  // --touch: on-screen controls shown before any touch
  bool dumpScene = false;
  // --autoplay [--mode herbi|carni] [--level N|all] [--expect-fail time|prey|player|line|organ]
  // [--watch-cutscene]: the scripted
  // player plays hunts (headless unless --window or --fullscreen is given).
  bool autoplay = false;
  int autoplayMode = -1;       // -1 both, 0 herbi, 1 carni
  int autoplayLevel = 0;       // 0 all
  std::string expectFail;      // empty, "time", "prey", "player", "line" or "organ"
  bool watchCutscene = false;  // --watch-cutscene: wait for the opening's own hand-over, not SKIP
};

// Parses the command line. Returns -1 when the program should go on, else the exit code to leave
// with: 0 after --help, 2 after a bad flag or value (one line on `err`). Numbers are whole
// decimals in their flag's range; an empty value is refused for every flag that takes one.
int parseOptions(int argc, const char* const* argv, Options& options, std::ostream& out, std::ostream& err);

// Runs the game (headless: fixed frame time of 1/60 s, as fast as it can). Returns the exit code:
// 0, 1 when the screenshot could not be written, 2 for an unknown scene, 4 when a headless run's
// progress could not be saved (the stores fell back to memory or the last save failed), 5 when an
// autoplayed level did not end as the script expected.
int run(const Options& options, std::ostream& out);

// Asks a running loop to quit (what SIGINT and SIGTERM do); safe to call from a signal handler.
void requestStop();

}  // namespace app
