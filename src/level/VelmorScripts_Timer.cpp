/*
 * Steps the shared level countdown, refreshes its label and tells the caller when it runs out.
 */
#include "level/VelmorScripts_Timer.h"

#include "engine/ui/graphic.h"
#include "level/countdown_display.h"

namespace VelmorScripts {

void Timer::fields(engine::Fields& f) {
  ENGINE_FIELD(f, sec);
  ENGINE_FIELD(f, fraction);
  ENGINE_FIELD(f, min);
  ENGINE_FIELD(f, txt);
}

void Timer::FncStart() { timeOver = false; }

bool Timer::countDown(float seconds) {
  // At 0 further steps return false, so the end is reported once: from 0.5, a step of 0.6 returns
  // true and the next one false.
  if (!(timeLeft > 0)) return false;
  timeLeft -= seconds;
  const level::CountdownParts parts = level::countdownParts(timeLeft);
  min = parts.min;
  sec = parts.sec;
  fraction = parts.fraction;
  if (txt) txt->setText(level::countdownText(timeLeft));
  if (timeLeft > 0) return false;
  timeLeft = 0;
  if (txt) txt->setText("00:00");
  return true;
}

}  // namespace VelmorScripts
