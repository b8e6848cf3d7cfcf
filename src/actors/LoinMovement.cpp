/*
 * Adds loinSounds to the field list; the behaviour itself comes from PredatorMovement.
 */
#include "actors/LoinMovement.h"

#include "engine/audio/audio_clip.h"

namespace actors {

void LoinMovement::soundsField(engine::Fields& f) { ENGINE_FIELD(f, loinSounds); }

}  // namespace actors
