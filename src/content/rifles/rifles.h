#pragma once
// The rifle models: the first-person rifles "Sniper1" to "Sniper9", and for each catalogue rifle
// R1 to R6 its store preview ("StoreRifle_R1" ...) and hunt rifle ("PlayerRifle_R1" ...), plus the
// ejected case ("Shell", a small rigid body).
//
// Each rifle root holds a clip player with "Idle", "Shoot", "Reload" and "Bolt" and, under "Model",
// the parts "Stock", "Barrel", "Scope", "Bolt" and "Magazine", and the points "MuzzlePoint" (its
// forward axis is the bore) and "ShellSpawn" (its right axis is the ejection direction). The
// stock wears the catalogue rifle's shared material, so a chosen skin shows on every model of it;
// Sniper n wears rifle n's (wrapping round the catalogue).
//
// The first-person rifles (Sniper n, PlayerRifle_R n) also carry an audio source and a configured
// Footsteps::Gun: the hunt's rifle sounds, the "Shell" case and "MuzzleFlash" templates, four zoom
// levels, the "Crosshair" picture and a hidden scope overlay ("ScopeOverlay": one of the reticle
// pictures on a square as tall as the screen inside the scope's round field, black at the sides;
// off while the rifle's view camera is not drawing). Sniper9 is self-loading; the rest are bolt-action.
#include <vector>

#include "engine/core/engine.h"

namespace content {

inline constexpr const char* kRifleClipNames[] = {"Idle", "Shoot", "Reload", "Bolt"};
inline constexpr float kBoltEjectTime = 0.35f;  // normalised time of "Bolt" with the bolt fully back

// Every rifle template name: Sniper1..9, then StoreRifle_R1..6, then PlayerRifle_R1..6.
std::vector<std::string> rifleTemplates();

void registerRifles(engine::Engine& engine);

}  // namespace content
