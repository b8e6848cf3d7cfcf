#pragma once
// The "Range" scene: the player on the first stand of the forest ground with one rifle, three
// deer walking waypoint loops at 50, 150 and 300 m in front of the stand, and a lion on its own
// loop that charges the player once alerted (by a shot near it, or by coming within reach).
//
// Layout (for tests and the README): the player faces kRangeFacing degrees from +z (positive turns
// toward +x); animal n walks a small loop that keeps it within 2 m of its distance from the stand,
// on a bearing of kRangeBearings[n] degrees, where the hills leave the view from the deck open.
#include "engine/core/engine.h"

namespace content {

inline constexpr const char* kRangeScene = "Range";
inline constexpr int kRangeBuildIndex = 4;

// The targets: names, distances from the stand (metres) and bearings (degrees).
inline constexpr const char* kRangeAnimals[] = {"Deer50", "Deer150", "Deer300", "Lion"};
inline constexpr float kRangeDistances[] = {50, 150, 300, 110};
inline constexpr float kRangeBearings[] = {60, 64, 69, 76};
inline constexpr float kRangeFacing = 66;

void registerRange(engine::Engine& engine);

}  // namespace content
