#include "actors/WolfMovement.h"

#include "engine/audio/audio_clip.h"

namespace actors {

// Every attack clip alike, element 0 included, with no opening strike; the timer is tested before
// it runs down, so a strike phase's first frame strikes once.
WolfMovement::WolfMovement()
    : PredatorMovement(Ways{.chargeClipSpeed = -1,
                            .openingStrike = false,
                            .firstTimedClip = 0,
                            .timedClipSpeed = 0.75f,
                            .testBeforeDecrement = true}) {}

void WolfMovement::soundsField(engine::Fields& f) { ENGINE_FIELD(f, wolfSounds); }

}  // namespace actors
