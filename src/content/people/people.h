#pragma once
// The people: "Player" (the first-person rig), "Hunter", "Driver", "Walker" and "Enemy" (armed).
//
// "Player" is tagged "Player"; its first child "LookPoint" (head height) is the point animals and
// enemies face; "MainCamera" (tagged "MainCamera") holds the camera and, under "GunHolder", the
// rifles Sniper1 to Sniper9 (only Sniper1 active). "Enemy" holds a rifle in its hands with
// "muzzlePoint" (forward axis = the shot) and a hidden "muzzleFlash" below it.
#include "engine/core/engine.h"

namespace content {

inline constexpr const char* kPeopleTemplates[] = {"Player", "Hunter", "Driver", "Walker", "Enemy"};

void registerPeople(engine::Engine& engine);

}  // namespace content
