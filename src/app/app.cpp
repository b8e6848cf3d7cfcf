/*
 * Turns the command line into an Options value and runs the game with it. parseOptions lets CLI11
 * collect the flags, then readValues and readAutoplay check and convert the texts; -1 means go on.
 * run takes the data folder, opens a window when one is wanted, registers the content, loads scene
 * 0 and hands over to a scene dump, the autoplay script or its own frame loop. Both loops poll one
 * stop flag that requestStop sets, so a signal ends the run between frames and engine.quit() still
 * gets its turn to save.
 */
#include "app/app.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <ostream>
#include <thread>
#include <utility>

#include "app/autoplay.h"
#include "app/command_line.h"
#include "app/dump_data.h"
#include "app/dump_scene.h"
#include "app/folder_lock.h"
#include "app/screenshots.h"
#include "app/window_devices.h"
#include "app/window_run.h"
#include "content/content.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/storage/storage.h"
#include "engine/window/window.h"
#include "platform/touch_controls.h"

namespace app {
namespace {

// Written from a signal handler and read by the loops, hence this type: a plain variable could be
// cached by the optimiser.
volatile std::sig_atomic_t g_stop = 0;
constexpr float kFrameTime = 1.0f / 60.0f;

// Takes the data folder for this copy. Returns -1 to go on, else the exit code to leave with.
// A copy that would have opened a window also shows the line in a box, since a player who started
// it from the desktop sees no terminal.
int lockDataFolder(const std::string& folder, FolderLock& lock, bool windowed) {
  if (folder.empty()) return -1;  // no folder: the stores live in memory, nothing is shared
  // Only a folder held by another copy stops the start. When no lock can be had at all, the game
  // runs on without one.
  switch (lock.acquire(folder)) {
    case FolderLock::Outcome::InUse: {
      const std::string message = folderInUseMessage(folder, lock.holderPid());
      std::cerr << "longshot: " << message << std::endl;
      if (windowed) engine::showErrorBox("Longshot", message);
      return kFolderInUseExitCode;
    }
    case FolderLock::Outcome::Unavailable:
      engine::log::warning("{}; running without the data folder's lock", lock.reason());
      return -1;
    case FolderLock::Outcome::Locked:
      // A lock can be taken and still carry a reason; that is logged and the run goes on.
      if (!lock.reason().empty()) engine::log::warning("{}", lock.reason());
      return -1;
  }
  return -1;
}

}  // namespace

// Does no more than set the flag, because little else is allowed inside a signal handler; saving
// and closing happen later, in the normal flow after the loop.
void requestStop() { g_stop = 1; }

namespace {

// The autoplay run, then the quit moment (everything that saves on quit saves).
int autoplay(engine::Engine& engine, const Options& o, engine::Window* window, std::ostream& out) {
  AutoplayPlan plan;
  plan.mode = o.autoplayMode;
  plan.level = o.autoplayLevel;
  plan.skipCutscene = !o.watchCutscene;
  // An empty text ends at Win, and so would an unknown one, which is why readAutoplay refuses
  // unknown texts beforehand.
  plan.expect = o.expectFail == "time"     ? Expect::Time
                : o.expectFail == "prey"   ? Expect::Prey
                : o.expectFail == "player" ? Expect::Player
                : o.expectFail == "line"   ? Expect::Line
                : o.expectFail == "organ"  ? Expect::Organ
                                           : Expect::Win;
  Screenshots shots(o.screenshot, o.screenshotAt);
  int code = runAutoplay(engine, plan, window, out, g_stop, [&] { shots.afterFrame(engine); });
  shots.atEnd(engine);
  // A failed screenshot replaces only a success, so the code of a failed autoplay run is kept.
  if (!shots.ok() && code == 0) code = 1;
  engine.quit();
  // Read after quit(), because the saves made on quitting count too. An earlier failure code again
  // takes precedence.
  if (o.headless && code == 0 && !engine.service<engine::Storage>().status().saved) code = 4;
  return code;
}

}  // namespace

namespace {

// The refusal text for --frames spells this number out, so the two must change together.
constexpr int kMaxFrames = 100000000;

// Returns 2 so that callers can write the message and leave in one statement. The value is raw
// command-line text and therefore goes through printable.
int refuse(std::ostream& err, std::string_view flag, std::string_view value, std::string_view expected) {
  err << "longshot: " << flag << ": '" << printable(value) << "' is not " << expected << " (see --help)\n";
  return 2;
}

// Turns the flags' texts into values; returns -1, or 2 after one line on `err`. Values arrive as
// text so that no number is ever converted unchecked.
// The autoplay flags: --mode, --level and --expect-fail only with --autoplay.
int readAutoplay(const CLI::App& cli, const std::string& mode, const std::string& level, Options& o,
                 std::ostream& err) {
  // These flags act only through the autoplay plan, so without --autoplay they are refused rather
  // than silently ignored. count() tells a flag that was given from one left at its default.
  for (const char* flag : {"--mode", "--level", "--expect-fail", "--watch-cutscene"})
    if (cli.count(flag) > 0 && !o.autoplay) {
      err << "longshot: " << flag << " needs --autoplay (see --help)\n";
      return 2;
    }
  if (cli.count("--mode") > 0) {
    if (mode != "herbi" && mode != "carni") return refuse(err, "--mode", mode, "herbi or carni");
    o.autoplayMode = mode == "herbi" ? 0 : 1;
  }
  if (cli.count("--level") > 0 && level != "all") {
    // The range starts at 1 because autoplayLevel 0 means all levels: "0" is refused, while "all"
    // skips this block and leaves the 0 in place.
    const auto n = parseNumber<int>(level, 1, 10);
    if (!n) return refuse(err, "--level", level, "a level from 1 to 10 or all");
    o.autoplayLevel = *n;
  }
  if (cli.count("--expect-fail") > 0 && o.expectFail != "time" && o.expectFail != "prey" &&
      o.expectFail != "player" && o.expectFail != "line" && o.expectFail != "organ")
    return refuse(err, "--expect-fail", o.expectFail, "time, prey, player, line or organ");
  // Headless unless a window is asked for, or a screenshot (which needs a drawn frame).
  if (o.autoplay && cli.count("--window") == 0 && !o.fullscreen && o.screenshot.empty()) o.headless = true;
  return -1;
}

int readValues(const CLI::App& cli, const std::string& frames, const std::string& seed,
               const std::string& moments, Options& o, std::ostream& err) {
  // An empty value would quietly mean "not given" (for --data-dir: the player's real folder).
  const std::pair<const char*, const std::string*> texts[] = {
      {"--frames", &frames},           {"--seed", &seed},
      {"--scene", &o.scene},           {"--data-dir", &o.dataDir},
      {"--screenshot", &o.screenshot}, {"--expect-fail", &o.expectFail},
      {"--screenshot-at", &moments}};
  // --mode and --level are not in this table; parseOptions tests those two for emptiness itself.
  for (const auto& [flag, text] : texts) {
    if (cli.count(flag) > 0 && text->empty()) {
      err << "longshot: " << flag << ": the value is empty (see --help)\n";
      return 2;
    }
  }
  if (cli.count("--frames") > 0) {
    // Negative numbers are refused, so the -1 that means "until quit" can only come from leaving
    // the flag out. 0 is valid and runs no frame at all.
    const auto n = parseNumber<int>(frames, 0, kMaxFrames);
    if (!n) return refuse(err, "--frames", frames, "a whole number from 0 to 100000000");
    o.frames = *n;
  }
  if (cli.count("--seed") > 0) {
    const auto n = parseNumber<std::uint64_t>(seed);
    if (!n) return refuse(err, "--seed", seed, "a whole number from 0 to 18446744073709551615");
    o.seed = *n;
    o.seedGiven = true;
  }
  if (cli.count("--screenshot-at") > 0) {
    // Moments without a file would have nowhere to be written, so this is refused before they are
    // parsed.
    if (o.screenshot.empty()) {
      err << "longshot: --screenshot-at needs --screenshot FILE (see --help)\n";
      return 2;
    }
    const auto at = parseMoments(moments);
    if (!at)
      return refuse(err, "--screenshot-at", moments, "whole seconds from 0 to 1000000, comma-separated");
    o.screenshotAt = *at;
  }
  // A text of digits only is a build index: "3" sets sceneIndex to 3, while "Level3" stays a name.
  // Digits too large for an int are refused, not tried as a name.
  if (!o.scene.empty() && o.scene.find_first_not_of("0123456789") == std::string::npos) {
    const auto n = parseNumber<int>(o.scene, 0);
    if (!n) return refuse(err, "--scene", o.scene, "a scene name or a build index");
    o.sceneIndex = *n;
  }
  return -1;
}

}  // namespace

int parseOptions(int argc, const char* const* argv, Options& o, std::ostream& out, std::ostream& err) {
  CLI::App cli{"Longshot: a first-person hunting game.", "longshot"};
  std::string frames, seed, mode, level, moments;
  cli.add_flag("--headless", o.headless, "Run without a window or sound device");
  cli.add_option("--frames", frames, "Run this many frames at a fixed frame time of 1/60 s, then quit")
      ->type_name("N");
  cli.add_option("--data-dir", o.dataDir, "The player's data folder (stores, saved files)");
  cli.add_option("--seed", seed, "Seed of the engine's random generator (0 to 2^64-1)")->type_name("N");
  cli.add_option("--scene", o.scene,
                 "Start in this scene (name or build index) instead of the start-up scene");
  cli.add_option("--screenshot", o.screenshot,
                 "Write the last frame to this PNG file before quitting (with --autoplay: opens a window)");
  cli.add_option("--screenshot-at", moments,
                 "With --screenshot: also write the frames at these seconds of run time (1/60 s frames from "
                 "the start) to FILE-<S>s.png")
      ->type_name("S1,S2,...");
  // The callback throws a ValidationError, which is a ParseError, so a bad size ends in the same
  // one-line message and code 2 as other bad flags.
  cli.add_option_function<std::string>(
         "--window",
         [&o](const std::string& v) {
           if (!parseWindowSize(v, o.windowWidth, o.windowHeight))
             throw CLI::ValidationError("--window", "expects WIDTHxHEIGHT, each 1 to 16384: " + v);
         },
         "Window size in screen units, WIDTHxHEIGHT (default 1280x720)")
      ->type_name("WxH");
  cli.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen (F11 or Alt+Enter toggles it)");
  cli.add_flag("--touch", o.touch, "Show the on-screen touch controls from the start");
  cli.add_flag(
      "--dump-data", o.dumpData,
      "Print every stored preference, save entry and saved file of the data folder as JSON, then exit");
  cli.add_flag("--dump-scene", o.dumpScene,
               "Build the start-up scene (or the --scene one), print its objects, components and fields as "
               "JSON, then exit");
  cli.add_flag("--autoplay", o.autoplay,
               "A scripted player plays first-generation hunts from the level list and prints one JSON line "
               "per level (headless unless --window or --fullscreen is given)");
  cli.add_option("--mode", mode, "With --autoplay: play only this mode's levels (herbi or carni)")
      ->type_name("herbi|carni");
  cli.add_option("--level", level, "With --autoplay: play only this level (1 to 10), or all (default)")
      ->type_name("N|all");
  cli.add_option(
         "--expect-fail", o.expectFail,
         "With --autoplay: walk a failure road instead of winning (time, prey, player, line or organ)")
      ->type_name("ROAD");
  cli.add_flag("--watch-cutscene", o.watchCutscene,
               "With --autoplay: sit through each hunt's opening cutscene to its own hand-over instead of "
               "pressing SKIP once it shows (after 4 s)");
  cli.footer(
      "Exit codes: 0 done; 1 no window could be opened or the screenshot could not be written; 2 a bad "
      "flag or value; 3 the data folder is in use by another running copy; 4 (headless) progress could "
      "not be saved (the log says why); 5 an autoplayed level did not end as expected.\n\n"
      "Controls (keyboard and mouse / gamepad):\n"
      "  move      W A S D or arrows / left stick      look  mouse / right stick\n"
      "  fire      left button or left Ctrl / right trigger\n"
      "  scope     right button or left Alt / left trigger\n"
      "  jump      Space / A                           back  Escape / Start or B\n"
      "  F1 developer overlay; F11 or Alt+Enter fullscreen");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp is itself a ParseError, so it has to be caught ahead of the general handler, or
    // --help would end with code 2.
    out << cli.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    // One clear line: what was wrong, and where to look.
    std::string what = e.what();
    if (auto nl = what.find('\n'); nl != std::string::npos) what = what.substr(0, nl);
    // The message may quote the input: keep it printable and short.
    err << "longshot: " << printable(what, 200) << " (see --help)\n";
    return 2;
  }
  // Comes before readAutoplay, which relies on the empty values of --screenshot and --expect-fail
  // having been refused here.
  if (const int code = readValues(cli, frames, seed, moments, o, err); code >= 0) return code;
  if (cli.count("--mode") > 0 && mode.empty()) return refuse(err, "--mode", mode, "herbi or carni");
  if (cli.count("--level") > 0 && level.empty())
    return refuse(err, "--level", level, "a level from 1 to 10 or all");
  return readAutoplay(cli, mode, level, o, err);
}

int run(const Options& o, std::ostream& out) {
  FolderLock lock;  // declared first: held until the engine has closed its stores
  engine::Engine engine(o.seed);
  if (!o.dataDir.empty()) engine.setDataFolder(o.dataDir);
  // Has to follow setDataFolder, so that the dump reads the folder the player named.
  if (o.dumpData) return runDumpData(engine.dataFolder(), out);  // reads only: no lock
  // The last argument is true only for a run that will open a window; headless runs and scene
  // dumps report a busy folder on the terminal alone.
  if (const int code = lockDataFolder(engine.dataFolder(), lock, !o.headless && !o.dumpScene); code >= 0)
    return code;
  engine::Window* window = nullptr;
  // The assignment inside the test is reached only when a window is wanted. Otherwise window stays
  // null, which the code below takes as "no window" and not as an error.
  if (!o.headless && !o.dumpScene && !(window = openGameWindow(engine, o, std::cerr))) return 1;
  if (window) startWindowDevices(engine, *window);
  // Set on every run, false included, because this setting belongs to the class and not to one
  // engine.
  platform::TouchControls::setForced(o.touch);
  if (!content::registerContent(engine)) return 1;  // the log says where it looked

  // Scene 0 is loaded even when --scene picks another, so whatever it marks with keepOnLoad can
  // carry over into the chosen scene.
  engine.loadScene(0);
  if (!o.scene.empty()) {
    // An index takes precedence over the text; sceneIndex is -1 whenever the text is a name.
    const bool ok = o.sceneIndex >= 0 ? engine.loadScene(o.sceneIndex) : engine.loadScene(o.scene);
    if (!ok) return 2;
  }
  if (o.dumpScene) return runDumpScene(engine, out);
  // autoplay() has its own frame loop, screenshots and quit(), so nothing below may run after it.
  if (o.autoplay) return autoplay(engine, o, window, out);

  Screenshots shots(o.screenshot, o.screenshotAt);
  const bool paced = o.frames < 0;  // an open-ended run keeps real time
  auto next = std::chrono::steady_clock::now();
  // An open-ended run has no upper bound, hence the wide counter: at 60 frames a second a 32-bit
  // int would overflow after about 414 days.
  for (long long f = 0; o.frames < 0 || f < o.frames; ++f) {
    if (window) window->pumpEvents();
    // Tested after the events are pumped, so a quit they raise ends the run before another frame
    // is stepped.
    if (g_stop || engine.quitRequested()) break;
    engine.stepFrame(kFrameTime);
    if (window) window->present();
    shots.afterFrame(engine);
    if (paced) {
      // The deadline moves on from the previous deadline, not from the current time, so small
      // oversleeps do not add up. After a slow frame the next sleeps return at once until the loop
      // has caught up.
      next += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next);
    }
  }
  shots.atEnd(engine);
  int code = shots.ok() ? 0 : 1;
  // Comes after the last screenshot, while the game is still up, and before the storage test
  // below, which must see the saves made on quitting.
  engine.quit();
  engine::log::info("quit moment done");
  // The reason was logged once when it happened; scripts see it in the exit code.
  if (o.headless && code == 0 && !engine.service<engine::Storage>().status().saved) code = 4;
  out << "longshot: ran " << engine.time().frameCount() << " frames\n";
  return code;
}

}  // namespace app
