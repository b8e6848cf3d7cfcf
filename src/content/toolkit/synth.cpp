/*
 * Builds sounds as plain arrays of floats: generators return a new buffer, and the shaping
 * functions change one in place. A typical path is a generator, then an envelope or filter, then
 * mixing and scaling, and last the conversion to a clip. Durations and offsets are turned into
 * sample counts by one shared helper, which also rejects bad times. Sums are not clipped along the
 * way, so levels are up to the caller, who can scale the result at the end.
 */
#include "content/toolkit/synth.h"

#include <algorithm>
#include <cmath>

#include "content/toolkit/noise.h"
#include "engine/core/content_error.h"

namespace content::kit::synth {
namespace {

constexpr float kTau = 6.2831853f;

std::size_t frames(float seconds, const char* what) {
  engine::contentCheck(std::isfinite(seconds) && seconds >= 0 && seconds < 600,
                       fmt::format("sound: {} of {} s is not a time from 0 to 600 s", what, seconds));
  // Rounds down, so 0.5 s gives 11025 samples and a time shorter than one sample gives 0. The
  // check above must come first, since converting a negative or non-finite float to an unsigned
  // type is undefined.
  return static_cast<std::size_t>(seconds * kRate);
}

void checkHz(float hz, const char* what) {
  engine::contentCheck(std::isfinite(hz) && hz > 0,
                       fmt::format("sound: {} of {} Hz is not above 0", what, hz));
}

float wave(Wave w, float phase) {  // phase in cycles, 0..1
  switch (w) {
    case Wave::Sine: return std::sin(kTau * phase);
    case Wave::Square: return phase < 0.5f ? 1.0f : -1.0f;
    case Wave::Saw: return 2 * phase - 1;
    // Rises from -1 at phase 0 to 1 at phase 0.5, then falls back, passing 0 at 0.25 and 0.75.
    case Wave::Triangle: return phase < 0.5f ? 4 * phase - 1 : 3 - 4 * phase;
  }
  return 0;
}

}  // namespace

Buffer silence(float seconds) { return Buffer(frames(seconds, "silence"), 0.0f); }

Buffer tone(float seconds, float startHz, float endHz, Wave w, float gain) {
  checkHz(startHz, "tone start");
  checkHz(endHz, "tone end");
  Buffer b(frames(seconds, "tone"));
  float phase = 0;
  const float ratio = endHz / startHz;
  for (std::size_t i = 0; i < b.size(); ++i) {
    // Runs from 0 on the first sample to exactly 1 on the last; a single sample would otherwise
    // divide by zero.
    const float t = b.size() > 1 ? static_cast<float>(i) / static_cast<float>(b.size() - 1) : 0;
    b[i] = gain * wave(w, phase);
    // Phase is summed step by step, because the frequency changes and multiplying it by the time
    // would give the wrong pitch during a glide. From 220 to 880 Hz the ratio is 4, so halfway the
    // pitch is 440.
    phase += startHz * std::pow(ratio, t) / kRate;
    // Keeps the phase in the 0..1 range that wave expects and stops float precision from fading
    // over a long tone.
    phase -= std::floor(phase);
  }
  return b;
}

Buffer noise(float seconds, std::uint32_t seed, float gain) {
  Buffer b(frames(seconds, "noise"));
  Rng rng(seed);
  for (float& s : b) s = gain * (2 * rng.uniform() - 1);
  return b;
}

void pluck(Buffer& b, float attack, float decayPerSecond) {
  const std::size_t a = frames(attack, "attack");
  engine::contentCheck(std::isfinite(decayPerSecond) && decayPerSecond >= 0,
                       "sound: decay must be finite and at least 0");
  for (std::size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // With an attack of 0 the first branch is not taken, so there is no division by zero. The
    // decay counts from sample 0 too, so it already acts during the rise.
    const float rise = i < a ? static_cast<float>(i) / static_cast<float>(a) : 1.0f;
    b[i] *= rise * std::exp(-decayPerSecond * t);
  }
}

void adsr(Buffer& b, float attack, float decay, float sustain, float release) {
  const std::size_t a = frames(attack, "attack"), d = frames(decay, "decay"), r = frames(release, "release");
  engine::contentCheck(std::isfinite(sustain) && sustain >= 0 && sustain <= 1,
                       "sound: sustain must lie in 0..1");
  for (std::size_t i = 0; i < b.size(); ++i) {
    float g;
    if (i < a)
      g = static_cast<float>(i) / static_cast<float>(a);
    else if (i < a + d)
      g = 1 - (1 - sustain) * static_cast<float>(i - a) / static_cast<float>(d);
    else
      g = sustain;
    // The release multiplies whatever gain the earlier stages gave, so in a short buffer it can
    // overlap the attack or decay. With r = 4 the last three samples get 3/4, 2/4 and 1/4.
    const std::size_t left = b.size() - i;
    if (left < r) g *= static_cast<float>(left) / static_cast<float>(r);
    b[i] *= g;
  }
}

void tremolo(Buffer& b, float hz, float depth) {
  checkHz(hz, "tremolo");
  depth = std::clamp(depth, 0.0f, 1.0f);
  // Swings between 1 - depth and 1, so it does not amplify: a depth of 0.4 gives gains from 0.6 to
  // 1.
  for (std::size_t i = 0; i < b.size(); ++i)
    b[i] *= 1 - depth * 0.5f + depth * 0.5f * std::sin(kTau * hz * static_cast<float>(i) / kRate);
}

void lowpass(Buffer& b, float startHz, float endHz) {
  checkHz(startHz, "low-pass start");
  checkHz(endHz, "low-pass end");
  float y = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const float t = b.size() > 1 ? static_cast<float>(i) / static_cast<float>(b.size() - 1) : 0;
    const float hz = startHz * std::pow(endHz / startHz, t);
    // The share of the gap to the input closed per sample. It stays between 0 and 1 however high
    // the cutoff, so the filter cannot overshoot; 1000 Hz gives about 0.25.
    const float k = 1 - std::exp(-kTau * hz / kRate);
    y += k * (b[i] - y);
    b[i] = y;
  }
}

void highpass(Buffer& b, float hz) {
  checkHz(hz, "high-pass");
  const float k = 1 - std::exp(-kTau * hz / kRate);
  float low = 0;
  for (float& s : b) {
    // Tracks the low part as a low-pass would, and what remains after subtraction is the high
    // part. The tracker must read the sample before it is overwritten.
    low += k * (s - low);
    s -= low;
  }
}

void mix(Buffer& into, const Buffer& src, float at, float gain) {
  const std::size_t first = frames(at, "mix offset");
  if (into.size() < first + src.size()) into.resize(first + src.size(), 0.0f);
  for (std::size_t i = 0; i < src.size(); ++i) into[first + i] += gain * src[i];
}

void normalize(Buffer& b, float peak) {
  float loudest = 0;
  for (float s : b) loudest = std::max(loudest, std::fabs(s));
  // Near-silence is left alone, as dividing by so small a peak would blow it up.
  if (loudest <= 1e-9f) return;
  const float k = std::clamp(peak, 0.0f, 1.0f) / loudest;
  for (float& s : b) s *= k;
}

void fadeEdges(Buffer& b, float seconds) {
  // Capped at half the buffer so the two ramps do not overlap. The first and last samples become
  // exactly 0 when n is above 0.
  const std::size_t n = std::min(frames(seconds, "fade"), b.size() / 2);
  for (std::size_t i = 0; i < n; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(n);
    b[i] *= g;
    b[b.size() - 1 - i] *= g;
  }
}

// Twelve steps double the frequency, so 81 gives 880 Hz and 57 gives 220 Hz.
float midiHz(int pitch) { return 440.0f * std::pow(2.0f, static_cast<float>(pitch - 69) / 12.0f); }

Buffer sequence(float bpm, float lengthBeats, const std::vector<Note>& notes, Wave w, float decayPerSecond) {
  engine::contentCheck(std::isfinite(bpm) && bpm > 0, fmt::format("sound: tempo {} is not above 0", bpm));
  const float beat = 60.0f / bpm;
  Buffer loop = silence(lengthBeats * beat);
  // Also protects the modulo below, which would divide by zero on an empty loop.
  engine::contentCheck(!loop.empty(), "sound: a sequence needs a length");
  for (const Note& n : notes) {
    engine::contentCheck(
        std::isfinite(n.beat) && std::isfinite(n.beats) && n.beats > 0 && n.beat >= 0 && n.beat < lengthBeats,
        fmt::format("sound: a note at beat {} does not lie in the loop", n.beat));
    Buffer b = tone(n.beats * beat, midiHz(n.pitch), midiHz(n.pitch), w, n.gain);
    pluck(b, 0.01f, decayPerSecond);
    fadeEdges(b, 0.01f);
    const std::size_t start = frames(n.beat * beat, "note");
    // At 120 bpm a loop of 4 beats has 44100 samples. A note of 2 beats at beat 3 starts at 33075,
    // and its last 11025 samples land at the start of the loop. Adding, not assigning, lets notes
    // overlap.
    for (std::size_t i = 0; i < b.size(); ++i) loop[(start + i) % loop.size()] += b[i];
  }
  return loop;
}

std::shared_ptr<engine::AudioClip> makeClip(const std::string& name, Buffer samples) {
  engine::contentCheck(!samples.empty(), fmt::format("sound \"{}\" is empty", name));
  for (float s : samples)
    engine::contentCheck(std::isfinite(s), fmt::format("sound \"{}\" has a non-finite sample", name));
  return engine::AudioClip::fromPcm(name, kRate, 1, std::move(samples));
}

}  // namespace content::kit::synth
