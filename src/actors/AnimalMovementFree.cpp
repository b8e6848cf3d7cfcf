#include "actors/AnimalMovementFree.h"

#include "engine/audio/audio_clip.h"

namespace actors {

// No thinking in wander mode: it walks its loop on and never pauses of its own accord.
AnimalMovementFree::AnimalMovementFree() : PredatorMovement(Ways{.thinks = false}) {}

void AnimalMovementFree::soundsField(engine::Fields& f) { ENGINE_FIELD(f, animalSounds); }

void AnimalMovementFree::flagFields(engine::Fields& f) { ENGINE_FIELD(f, wild); }

}  // namespace actors
