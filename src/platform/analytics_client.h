#pragma once
// The analytics client: local only. Events are JSON lines appended to kFileName in the player's data
// folder (the engine's data folder; no path comes from outside); nothing leaves the machine. The
// player can switch it off (a stored preference, on until then); while off nothing is written.
//
// As with a networked client, the game first asks it to check its dependencies; the answer comes at
// the start of the next frame, and only after an Available answer is there a default application
// handle and are events written (the first one, "session_start", by the client itself).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/engine.h"

namespace platform {

enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled = 1,  // the player switched analytics off
  UnavailableOther = 2,     // the event file cannot be written
};

// The default application handle: the client's own identity once it is ready.
struct AnalyticsApp {
  std::string name = "[DEFAULT]";
};

class AnalyticsClient : public engine::Service {
 public:
  static constexpr const char* kFileName = "analytics.log";
  static constexpr const char* kEnabledKey = "AnalyticsEnabled";  // preference: 1 on, 0 off

  explicit AnalyticsClient(engine::Engine& engine) : engine_(engine) {}

  // Checks that the event file can be written, and answers `done` at the start of the next frame if
  // `owner` is still alive then.
  void checkAndFixDependenciesAsync(engine::Component& owner, std::function<void(DependencyStatus)> done);
  // The handle after an Available answer; empty before (and after the player switched it off).
  std::shared_ptr<AnalyticsApp> defaultInstance() const { return app_; }

  // The player's choice (the operation a settings screen calls), stored at once. Switched on again
  // after the game's check this run, the client is ready at once.
  bool enabled() const;
  void setEnabled(bool on);

  using Params = std::vector<std::pair<std::string, std::string>>;
  // Appends one line {"time": UTC ISO 8601, "event": name, "params": {...}} while ready and enabled;
  // a line that cannot be written is one warning for the run.
  void logEvent(std::string_view name, const Params& params = {});
  // Where the lines go.
  std::string filePath() const;

  void beginFrame() override;

 private:
  struct Pending {
    std::weak_ptr<engine::Component> owner;
    std::function<void(DependencyStatus)> done;
  };
  DependencyStatus check();
  void ready();
  engine::Engine& engine_;
  std::vector<Pending> pending_;
  std::shared_ptr<AnalyticsApp> app_;
  bool checked_ = false;
  bool writeWarned_ = false;
};

}  // namespace platform
