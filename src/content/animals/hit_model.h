#pragma once
// The game's hit model on a built animal: a hit receiver on every body collider that carries a
// HitRegion (Hit_Body, or Hit_Body_Deer on the protected prey), with the region's multiplier and
// death variant, and a DamageManager on the root with the species' hit points; and the X-ray
// view's AnimalInfraredHandling on the root (skin, body colliders, organs), with a receiver on
// each organ (region "torso", or "head" for the brain).
#include "content/animals/quadruped.h"
#include "engine/core/engine.h"

namespace content {

// Death variants by region: the receivers' Suffix and the index into DamageManager::deadbody.
inline constexpr const char* kHitRegions[] = {"torso", "neck", "head", "legs"};

// Adds the receivers and the damage model to `root`, which `shape`'s model has just built.
void addHitModel(engine::Engine& engine, engine::SceneObject& root, const QuadrupedShape& shape);

}  // namespace content
