#pragma once
// Private to this folder: the countdown display both generations share, the parts of the seconds
// left and their "mm:ss" text.
#include <string>

namespace level {

struct CountdownParts {
  float min = 0;       // whole minutes
  float sec = 0;       // seconds within the minute
  float fraction = 0;  // remainder of tenths (kept, not shown)
};

// NaN and negative values count as 0; infinity as the longest time shown.
CountdownParts countdownParts(float seconds);
// "mm:ss": whole minutes, then whole seconds truncated, each at least two digits.
std::string countdownText(float seconds);

}  // namespace level
