#include "level/Timer.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "level/GameManagerScript.h"
#include "level/LevelManager.h"
#include "rifle/Gun.h"

namespace {
// Past this the display stops growing (a designer's "no limit" of infinity still formats).
constexpr float kLongestShown = 99999.0f * 60.0f;
}  // namespace

std::string Timer::countdownText(float seconds) {
  if (!(seconds > 0)) seconds = 0;
  if (seconds > kLongestShown) seconds = kLongestShown;
  int minutes = static_cast<int>(std::floor(seconds / 60.0f));
  int wholeSeconds = static_cast<int>(std::fmod(seconds, 60.0f));
  return fmt::format("{:02}:{:02}", minutes, wholeSeconds);
}

void Timer::fields(engine::Fields& f) {
  ENGINE_FIELD(f, sec);
  ENGINE_FIELD(f, fraction);
  ENGINE_FIELD(f, min);
  ENGINE_FIELD(f, txt);
  ENGINE_FIELD(f, gameManager);
  ENGINE_FIELD(f, levelManager);
  ENGINE_FIELD(f, RunUpdate);
}

void Timer::Init() {
  gameManager = level::GameManagerScript::Instance;
  if (gameManager) txt = gameManager->txtTimer;
  levelManager = level::LevelManager::instance;
  timeOver = false;
  RunUpdate = true;
}

void Timer::refreshDisplay() {
  float shown = std::isfinite(timeLeft) ? timeLeft : kLongestShown;
  min = std::floor(shown / 60.0f);
  sec = std::fmod(shown, 60.0f);
  fraction = std::fmod(shown * 10.0f, 10.0f);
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
    timeLeft -= engine().time().delta();
    refreshDisplay();
  } else {
    timeLeft = 0;
    timeOver = true;
    show("00:00");
  }
}
