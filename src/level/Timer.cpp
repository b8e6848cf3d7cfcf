/*
 * Counts the static timeLeft down once Init has run and the level is live and timed.
 * LevelManager::GameLogic supplies the limit, and onFrame updates the label and raises timeOver.
 */
#include "level/Timer.h"

#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "level/GameManagerScript.h"
#include "level/LevelManager.h"
#include "level/countdown_display.h"
#include "rifle/Gun.h"

std::string Timer::countdownText(float seconds) { return level::countdownText(seconds); }

void Timer::fields(engine::Fields& f) {
  ENGINE_FIELD(f, sec);
  ENGINE_FIELD(f, fraction);
  ENGINE_FIELD(f, min);
  ENGINE_FIELD(f, txt);
  ENGINE_FIELD(f, gameManager);
  ENGINE_FIELD(f, levelManager);
  ENGINE_FIELD(f, RunUpdate);
}

// Does not touch timeLeft, which GameLogic sets. Without a controller, txt keeps its earlier
// value.
void Timer::Init() {
  gameManager = level::GameManagerScript::Instance;
  if (gameManager) txt = gameManager->txtTimer;
  levelManager = level::LevelManager::instance;
  timeOver = false;
  RunUpdate = true;
}

void Timer::refreshDisplay() {
  const level::CountdownParts parts = level::countdownParts(timeLeft);
  min = parts.min;
  sec = parts.sec;
  fraction = parts.fraction;
  show(countdownText(timeLeft));
}

void Timer::show(const std::string& text) {
  if (txt) {
    txt->setText(text);
  } else if (!labelReported_) {
    labelReported_ = true;
    engine::contentFail("Timer has no countdown label");
  }
}

void Timer::onFrame() {
  if (!RunUpdate) return;
  // No rifle, or the bullet camera replaying a kill: the clock stands still.
  const Footsteps::Gun* gun = Footsteps::Gun::Instance.get();
  if (!gun || gun->ActionSlowMotion) return;
  if (!level::LevelManager::levelsActivated) return;
  if (!levelManager || !levelManager->hasTimer) return;
  if (timeLeft > 0) {
    // The last step can dip below zero: 0.01 s left minus a 0.02 s frame gives -0.01. The next
    // frame resets it to 0 and raises timeOver.
    timeLeft -= engine().time().delta();
    refreshDisplay();
  } else {
    timeLeft = 0;
    // Raised before show(), so a missing label cannot hold back the end of the hunt.
    timeOver = true;
    show("00:00");
  }
}
