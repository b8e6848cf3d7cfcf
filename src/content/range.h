#pragma once
// The "Range" scene: the player on the first stand of the forest ground with one rifle, three
// deer walking waypoint loops at 50, 150 and 300 m in front of the stand, and a lion on its own
// loop that charges the player once alerted (by a shot near it, or by coming within reach).
//
// Layout (for tests and the README): the stand looks along +z (yaw 0); animal n walks a small
// loop that keeps it within 2 m of its distance from the stand, on a bearing kRangeBearings[n]
// degrees from +z (positive turns toward +x).
#include "engine/core/engine.h"

namespace content {

inline constexpr const char* kRangeScene = "Range";
inline constexpr int kRangeBuildIndex = 4;

// The targets: names, distances from the stand (metres) and bearings (degrees).
inline constexpr const char* kRangeAnimals[] = {"Deer50", "Deer150", "Deer300", "Lion"};
inline constexpr float kRangeDistances[] = {50, 150, 300, 110};
inline constexpr float kRangeBearings[] = {-8, 4, 12, -30};

void registerRange(engine::Engine& engine);

}  // namespace content
