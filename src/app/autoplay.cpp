/*
 * Plays a list of hunts with a scripted player and writes one JSON line for each finished or
 * skipped one. runAutoplay first gets the game past its start-up and consent dialog, then gives
 * each planned mode and level its own HuntPilot and alternates between the pilot and Runner::frame
 * until the pilot is done. A stop request ends everything with the failure code.
 */
#include "app/autoplay.h"

#include <chrono>
#include <ostream>
#include <thread>

#include <nlohmann/json.hpp>

#include "content/hunt/level_list.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/window/window.h"
#include "platform/ads_client.h"

namespace app {
namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kStartupFrames = 120;  // long enough for the ad service to ask for consent

// The levels where a failure road can be walked: a countdown, a wild animal, a prey, a finish line,
// an organ shot.
std::vector<int> roadLevels(Expect e, int mode) {
  switch (e) {
    case Expect::Time: return {4};
    // An empty list leaves the mode out. Asking for this road with mode 1 and no level plans
    // nothing, and runAutoplay then returns its failure code because no level was played.
    case Expect::Player: return mode == 0 ? std::vector<int>{1} : std::vector<int>{};
    case Expect::Prey: return mode == 0 ? std::vector<int>{7} : std::vector<int>{};
    case Expect::Line: return mode == 1 ? std::vector<int>{1} : std::vector<int>{};
    case Expect::Organ: return {mode == 0 ? 10 : 2};
    case Expect::Win: break;
  }
  return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
}

class Runner {
 public:
  // The stop flag and the callback are held by reference, so both must outlive the Runner.
  Runner(engine::Engine& e, engine::Window* w, const volatile int& stop, const std::function<void()>& after)
      : engine_(e), window_(w), stop_(stop), after_(after) {}
  // One frame; false when the run must stop.
  bool frame() {
    if (window_) window_->pumpEvents();
    if (stop_ || engine_.quitRequested()) return false;
    engine_.stepFrame(kFrameTime);
    if (window_) window_->present();
    if (after_) after_();
    // Only a run with a window is held to real time; without one, frames follow each other as fast
    // as they can.
    if (window_) {
      next_ += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next_);
    }
    return true;
  }

 private:
  engine::Engine& engine_;
  engine::Window* window_;
  const volatile int& stop_;
  const std::function<void()>& after_;
  std::chrono::steady_clock::time_point next_ = std::chrono::steady_clock::now();
};

const char* modeName(int mode) { return mode == 0 ? "herbi" : "carni"; }

}  // namespace

// A given level overrides the road's own list: mode -1 with level 3 yields (0,3) and (1,3), while
// Prey with no level yields only (0,7).
std::vector<std::pair<int, int>> plannedLevels(const AutoplayPlan& plan) {
  std::vector<std::pair<int, int>> out;
  for (int mode = 0; mode < 2; ++mode) {
    if (plan.mode >= 0 && plan.mode != mode) continue;
    if (plan.level > 0) {
      out.emplace_back(mode, plan.level);
      continue;
    }
    for (int level : roadLevels(plan.expect, mode)) out.emplace_back(mode, level);
  }
  return out;
}

std::string resultLine(const HuntResult& r) {
  nlohmann::ordered_json j;
  j["mode"] = modeName(r.mode);
  j["level"] = r.level;
  j["result"] = r.result;
  j["reason"] = r.reason;
  // Rounds to hundredths: 12.3456 becomes 1234.56, then 1235, then 12.35.
  j["game_seconds"] = std::round(r.gameSeconds * 100) / 100;
  j["shots"] = r.shots;
  j["kills"] = r.kills;
  j["hash"] = hashText(r.hash);
  j["expected"] = r.expected;
  return j.dump();
}

bool passStartup(engine::Engine& engine, const std::function<bool()>& frame) {
  for (int f = 0; f < kStartupFrames; ++f) {
    // Without a frame function the engine is stepped directly, and the comma expression yields
    // false so that the loop goes on.
    if (frame ? !frame() : (engine.stepFrame(kFrameTime), false)) return false;
    if (auto* ads = platform::AdsClient::find(engine); ads && ads->consentDialogShown())
      ads->setConsent(platform::AdConsent::NoAds);
  }
  engine.loadScene(content::kMainMenuScene);
  return true;
}

int runAutoplay(engine::Engine& engine, const AutoplayPlan& plan, engine::Window* window, std::ostream& out,
                const volatile int& stop, const std::function<void()>& afterFrame) {
  Runner runner(engine, window, stop, afterFrame);
  if (!passStartup(engine, [&] { return runner.frame(); })) return kAutoplayFailedExitCode;
  int played = 0, failed = 0;
  for (const auto& [mode, level] : plannedLevels(plan)) {
    HuntPilot pilot(engine, mode, level, plan.expect, plan.skipCutscene);
    bool stopped = false;
    // The pilot is asked once before the first frame and again after each one.
    while (!pilot.afterFrame())
      if (!runner.frame()) {
        stopped = true;
        break;
      }
    if (stopped) return kAutoplayFailedExitCode;
    const HuntResult& r = pilot.result();
    out << resultLine(r) << std::endl;
    // A skipped level is printed but counts as neither played nor failed, so a run of nothing but
    // skipped levels still returns the failure code.
    if (r.result == "skipped") continue;
    ++played;
    if (!r.expected) ++failed;
  }
  return played > 0 && failed == 0 ? 0 : kAutoplayFailedExitCode;
}

}  // namespace app
