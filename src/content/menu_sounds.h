#pragma once
// The front end's synthesised sounds (menu music, button clicks, purchase and reward chimes), added
// to the asset store as clips under the names the sound set asset refers to.
#include "engine/core/engine.h"

namespace content {

void addMenuSounds(engine::Engine& engine);

}  // namespace content
