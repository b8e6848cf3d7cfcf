/*
 * Registers the animal's clip list and its two flags through separate overrides of
 * AnimalLocomotion's field hooks.
 */
#include "actors/AnimalMovement.h"

#include "engine/audio/audio_clip.h"

namespace actors {

void AnimalMovement::soundsField(engine::Fields& f) { ENGINE_FIELD(f, animalSounds); }

void AnimalMovement::flagFields(engine::Fields& f) {
  ENGINE_FIELD(f, wild);
  ENGINE_FIELD(f, cutscene_On);
}

}  // namespace actors
