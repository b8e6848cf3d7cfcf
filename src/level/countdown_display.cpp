#include "level/countdown_display.h"

#include <cmath>

#include <fmt/format.h>

namespace level {

namespace {
// Past this the display stops growing (a designer's "no limit" of infinity still formats).
constexpr float kLongestShown = 99999.0f * 60.0f;

float shown(float seconds) {
  if (!(seconds > 0)) return 0;
  return seconds > kLongestShown ? kLongestShown : seconds;
}
}  // namespace

CountdownParts countdownParts(float seconds) {
  const float t = shown(seconds);
  return {std::floor(t / 60.0f), std::fmod(t, 60.0f), std::fmod(t * 10.0f, 10.0f)};
}

std::string countdownText(float seconds) {
  const CountdownParts parts = countdownParts(seconds);
  return fmt::format("{:02}:{:02}", static_cast<int>(parts.min), static_cast<int>(parts.sec));
}

}  // namespace level
