#pragma once
// The second-generation level countdown: counts `timeLeft` down in game seconds while the level
// controller reports a started, time-based level, shows it as "mm:ss" and fails the level at 0.
//
// Complete: FncStart, countDown and the display. Not yet in the game: the per-frame step that runs
// countDown while the second-generation level controller reports IsLevelStarted and
// IsTimeBasedLevel, taking the gameplay manager's txtTimer and calling its LevelFailed at 0; it
// comes with those two components.
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {
class Label;
}

namespace VelmorScripts {

class Timer : public engine::Component {
 public:
  // --- shared by the class (one value per program run) ---
  static inline float timeLeft = 0;     // seconds left; set by the level controller
  static inline bool timeOver = false;  // the time ran out

  float sec = 0, fraction = 0, min = 0;  // the last shown parts of timeLeft
  engine::Ref<engine::Label> txt;        // the countdown label

  // Clears timeOver (and takes the gameplay manager's txtTimer once that manager exists).
  void FncStart();
  // One step of the count for a started, time-based level: timeLeft -= `seconds`, the display
  // refreshed; at 0 or below it holds 0, shows "00:00" and returns true (the level has failed).
  bool countDown(float seconds);

  void fields(engine::Fields& f) override;
};

}  // namespace VelmorScripts
