#pragma once
// The first-generation level countdown: counts the level's time limit down in game seconds while the
// level is live and timed, shows it as "mm:ss" and raises `timeOver` at 0 (the hunt controller then
// fails the hunt). It stands still in the bullet camera's slow motion, while paused (time scale 0)
// and before the briefing is dismissed.
#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {
class Label;
}

namespace level {
class GameManagerScript;
class LevelManager;
}  // namespace level

class Timer : public engine::Component {
 public:
  // --- shared by the class (one value per program run) ---
  static inline float timeLeft = 0;     // seconds left; set by the level table
  static inline bool timeOver = false;  // the time ran out

  // The last shown parts of timeLeft: whole minutes, seconds within the minute, tenths remainder.
  float sec = 0, fraction = 0, min = 0;
  engine::Ref<engine::Label> txt;  // the countdown label, taken from the hunt controller
  engine::Ref<level::GameManagerScript> gameManager;
  engine::Ref<level::LevelManager> levelManager;
  bool RunUpdate = false;  // Init() ran

  // Takes the hunt controller (and its txtTimer label) and the level table, clears timeOver and
  // starts counting. A countdown without a label to show is one content error; it still counts.
  void Init();

  // "mm:ss" of `seconds`: whole minutes, then the whole seconds within the minute (truncated), each
  // at least two digits ("00:59" at 59.5 s, "02:05" at 125.4 s).
  static std::string countdownText(float seconds);

  void fields(engine::Fields& f) override;
  void onFrame() override;

 private:
  void refreshDisplay();
  void show(const std::string& text);
  bool labelReported_ = false;
};
