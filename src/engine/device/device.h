#pragma once
// The device the game runs on: screen sleep, vibration, opening web addresses, quitting, the
// graphics quality level and the target frame rate. Headless everything is recorded and nothing
// leaves the process; opening a browser is a setting, off unless the window app switches it on.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

enum class SleepTimeout { Never, System };

class Device : public Service {
 public:
  explicit Device(Engine& engine);
  ~Device() override;

  SleepTimeout sleepTimeout() const { return sleep_; }
  void setSleepTimeout(SleepTimeout t) { sleep_ = t; }

  void vibrate() { ++vibrations_; }
  int vibrationCount() const { return vibrations_; }

  // Opens an http:// or https:// address (scheme case-insensitive, a host required, no spaces or
  // control characters); anything else is refused with a warning and returns false. Accepted
  // addresses are recorded; the browser is launched only when launching is allowed.
  bool openUrl(std::string_view url);
  const std::vector<std::string>& openedUrls() const { return opened_; }
  static bool isWebAddress(std::string_view url);
  // Launching runs the desktop's opener program directly (no shell). Off by default.
  bool launchesBrowser() const { return launch_; }
  void setLaunchesBrowser(bool on) { launch_ = on; }

  // Runs every component's onQuit and asks the main loop to stop.
  void quit();

  // Forwarded to the render quality settings.
  int qualityLevel() const;
  void setQualityLevel(int level, bool applyExpensiveChanges = true);
  std::vector<std::string> qualityNames() const;

  // Frames per second the main loop aims at; -1 (or any value below 1) means unlimited.
  int targetFrameRate() const { return frameRate_; }
  void setTargetFrameRate(int fps) { frameRate_ = fps < 1 ? -1 : fps; }
  // Seconds per frame the loop should wait for; 0 when unlimited.
  double frameInterval() const { return frameRate_ > 0 ? 1.0 / frameRate_ : 0.0; }

  void endFrame() override;

 private:
  void launch(const std::string& url);
  void reapChildren(bool wait);

  Engine* engine_;
  SleepTimeout sleep_ = SleepTimeout::System;
  int vibrations_ = 0;
  std::vector<std::string> opened_;
  bool launch_ = false;
  int frameRate_ = -1;
  std::vector<int> children_;
};

}  // namespace engine
