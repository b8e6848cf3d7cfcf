#pragma once
// The first-generation hunting scene "deer hunting 1" (build index 3), built from the placement
// tables of hunt_levels.h: both grounds (forest at the origin, snow beside it), the 22 rifle spawn
// points, and one switched-off object group per level holding that level's animals on their
// waypoint loops.
#include "engine/core/engine.h"

namespace content {

// The snow ground's origin: beside the forest, so both can stay switched on.
inline constexpr float kSnowGroundOffsetX = 700;

void registerHuntScene(engine::Engine& engine);

}  // namespace content
