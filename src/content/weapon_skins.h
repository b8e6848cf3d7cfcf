#pragma once
// Paints the rifle skins: a small procedural camouflage texture per skin (by skin key: "Default",
// "Woodland", "Snow", "Desert"; any other key gets a neutral grey), set as the main texture of the
// skin's material, and the rifle's shared material starts with its default skin.
#include "engine/core/engine.h"

namespace content {

// Loads the weapon catalogue "SO_Weapons" (and its rifles and skins) if needed. Uses no engine random.
void paintWeaponSkins(engine::Engine& engine);

}  // namespace content
