#pragma once
// The people: "Player" (the first-person rig), "Hunter", "Driver", "Walker" and "Enemy" (armed).
//
// "Player" is tagged "Player"; its first child "LookPoint" (head height) is the point animals and
// enemies face; "MainCamera" (tagged "MainCamera") holds the camera and, under "GunHolder", the
// rifles Sniper1 to Sniper9 (only Sniper1 active). "Enemy" holds a rifle in its hands with
// "muzzlePoint" (forward axis = the shot) and a hidden "muzzleFlash" below it.
#include <string>

#include "engine/core/engine.h"

namespace content {

inline constexpr const char* kPeopleTemplates[] = {"Player", "Hunter", "Driver", "Walker", "Enemy"};

void registerPeople(engine::Engine& engine);

// Makes a "Player" rig ready to hunt: the first-person controller and motor (no jumping), the
// rifle holder on its camera holding the first rifle under it as the live one, and the input
// controller wired to both. Parts the rig already has are kept.
void equipHunter(engine::SceneObject& player);

// A new root object `name` built as the "Player" rig holding only first-person rifle `rifle`
// (1 to 9; 0 holds all nine as the template does), then equipped (equipHunter).
engine::SceneObject& makeHunter(engine::Engine& engine, const std::string& name, int rifle);

}  // namespace content
