#pragma once
// Particle looks for the hunt, as settings and as templates ("MuzzleFlash", "BloodSpray",
// "DustPuff", "Snowfall") that play where they are instantiated, facing along the pose's forward.
// The one-shot effects remove themselves once their last particle is gone.
#include "engine/core/engine.h"
#include "engine/render/particles.h"

namespace content::kit {

engine::ParticleSettings muzzleFlash();
engine::ParticleSettings bloodSpray();
engine::ParticleSettings dustPuff();
// Flakes falling through a box `width` x `height` x `width` metres around the emitter.
engine::ParticleSettings snowfall(float width, float height);

void registerEffects(engine::Engine& engine);

}  // namespace content::kit
