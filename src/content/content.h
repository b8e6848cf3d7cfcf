#pragma once
// The game's content: scenes (registered by name and build index), templates and data-asset
// folders. `registerContent` is called once per engine, before the first scene loads.
#include "engine/core/engine.h"

namespace content {

// The scene the game starts with (build index 0).
inline constexpr const char* kStartupScene = "Startup";

// The folder holding the JSON data assets shipped with the game.
std::string assetFolder();

void registerContent(engine::Engine& engine);

}  // namespace content
