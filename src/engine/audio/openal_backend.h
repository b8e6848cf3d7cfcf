#pragma once
// The sound device backend on OpenAL: each voice is an OpenAL source, each clip one buffer shared
// by the voices that play it (uploaded as 16-bit PCM the first time it plays, freed once the clip
// is gone). World positions are turned from the engine's left-handed axes (+z forward) into
// OpenAL's right-handed ones. A device lost while playing (unplugged) is reported once, and the
// backend then plays into nothing, as the null backend does.
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

namespace engine {

// Opens the default device; nullptr with the reason in `whyNot` when it cannot.
std::unique_ptr<AudioBackend> openOpenAlBackend(std::string& whyNot);

}  // namespace engine
