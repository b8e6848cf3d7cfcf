#pragma once
// Sound synthesis for content: mono sample buffers at one rate, made from tones (with a glide),
// seeded noise, envelopes and sweeping filters, mixed and sequenced into short music loops, then
// handed to the audio service as clips. Times are seconds, frequencies hertz, samples -1..1.
// A negative or non-finite time, or a frequency that is not above 0, is a content error.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace content::kit::synth {

inline constexpr int kRate = 22050;
using Buffer = std::vector<float>;

enum class Wave { Sine, Square, Saw, Triangle };

Buffer silence(float seconds);
// A tone whose pitch glides exponentially from `startHz` to `endHz` over its length.
Buffer tone(float seconds, float startHz, float endHz, Wave wave = Wave::Sine, float gain = 1);
// White noise, the same for the same seed.
Buffer noise(float seconds, std::uint32_t seed, float gain = 1);

// A linear rise over `attack`, then exponential decay at `decayPerSecond` (e-folds per second).
void pluck(Buffer& b, float attack, float decayPerSecond);
// Attack, decay to `sustain` (0..1), hold, and release over the last `release` seconds.
void adsr(Buffer& b, float attack, float decay, float sustain, float release);
// Amplitude wobble: 1 - depth/2 + depth/2 * sin(2 pi hz t); depth 0..1.
void tremolo(Buffer& b, float hz, float depth);
// One-pole low-pass whose cutoff sweeps exponentially from `startHz` to `endHz`.
void lowpass(Buffer& b, float startHz, float endHz);
void highpass(Buffer& b, float hz);
// Adds `src` times `gain` into `into` from `at` seconds, growing `into` when needed.
void mix(Buffer& into, const Buffer& src, float at = 0, float gain = 1);
// Scales so that the loudest sample is `peak` (0..1); silence stays silent.
void normalize(Buffer& b, float peak = 0.9f);
// Short fades at both ends, so the sound starts and stops without a click.
void fadeEdges(Buffer& b, float seconds = 0.005f);

// A note of a sequence: MIDI pitch (69 = A 440 Hz), start and length in beats, loudness.
struct Note {
  int pitch = 69;
  float beat = 0;
  float beats = 1;
  float gain = 0.5f;
};
float midiHz(int pitch);
// Renders notes at `bpm` into a loop exactly `lengthBeats` long; notes ringing past the end wrap to
// the start, so the loop plays seamlessly.
Buffer sequence(float bpm, float lengthBeats, const std::vector<Note>& notes, Wave wave,
                float decayPerSecond);

// A mono clip at kRate (a content error for an empty buffer or a non-finite sample).
std::shared_ptr<engine::AudioClip> makeClip(const std::string& name, Buffer samples);

}  // namespace content::kit::synth
