#include "actors/AnimalMovementFree.h"

#include "engine/audio/audio_clip.h"

namespace actors {

// No thinking in wander mode: it walks its loop on and never pauses of its own accord.
AnimalMovementFree::AnimalMovementFree() : PredatorMovement(Ways{.thinks = false}) {}

void AnimalMovementFree::soundsField(engine::Fields& f) { ENGINE_FIELD(f, animalSounds); }

// `wild` sits between Attack and playerTarget in the general animal's order; the field list is
// read by name, so it is listed last here.
void AnimalMovementFree::extraFields(engine::Fields& f) { ENGINE_FIELD(f, wild); }

}  // namespace actors
