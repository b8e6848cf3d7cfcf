#pragma once
// The hunt's synthesised sounds, added to the asset store as audio clips by name: the rifle
// ("Gunshot", "GunshotEcho", "BoltAction", "Reload", "ShellDrop", "DryFire"), hits ("BulletHitFlesh",
// "BulletHitGround", "PlayerHit" for a strike on the player), animals ("DeerCall", "DeerDistress", "IbexCall", "LionRoar", "BearRoar"),
// footsteps ("FootstepGrass", "FootstepSnow"), ambience ("WindLoop", "Birds"), the interface
// ("UiClick", "UiBack", "ScopeZoom", "LevelReward", "LevelFailed") and "HuntMusic".
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace content {

void addGameSounds(engine::Engine& engine);
// Every clip name addGameSounds adds.
const std::vector<std::string>& gameSoundNames();

}  // namespace content
