/*
 * Computes short sounds from lists of sine notes. render mixes one list into float samples, and
 * add wraps the result as a mono clip and stores it in the engine's assets under its name. Each
 * note has its own start and length, so notes may follow one another or overlap, while one decay
 * rate serves the whole sound.
 */
#include "content/menu_sounds.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace content {
namespace {

constexpr int kRate = 22050;
constexpr float kTau = 6.2831853f;

struct Note {
  float hz;
  float start;   // seconds
  float length;  // seconds
  float gain;
};

// Mixes sine notes with a short attack and an exponential release into a mono buffer.
std::vector<float> render(float seconds, std::initializer_list<Note> notes, float decay) {
  std::vector<float> out(static_cast<std::size_t>(seconds * kRate), 0.0f);
  for (const Note& n : notes) {
    const auto first = static_cast<std::size_t>(n.start * kRate);
    const auto count = static_cast<std::size_t>(n.length * kRate);
    // A note running past the buffer is cut off, so `seconds` has to cover the last one: the final
    // coin note starts at 0.3 and lasts 0.4, filling 0.7.
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      // Rising from 0 over 5 ms, about 110 samples, avoids the click of a sudden start.
      const float attack = std::fmin(1.0f, t / 0.005f);
      const float envelope = attack * std::exp(-decay * t);
      // A touch of the octave gives the tones some body.
      out[first + i] +=
          n.gain * envelope * (std::sin(kTau * n.hz * t) + 0.3f * std::sin(kTau * 2 * n.hz * t));
    }
  }
  // Overlapping notes add up and can pass full scale, so the sum is clamped once they are all in.
  for (float& s : out) s = std::fmax(-1.0f, std::fmin(1.0f, s));
  return out;
}

void add(engine::Engine& engine, const std::string& name, std::vector<float> samples) {
  if (auto clip = engine::AudioClip::fromPcm(name, kRate, 1, std::move(samples)))
    engine.assets().add(name, clip);
}

}  // namespace

void addMenuSounds(engine::Engine& engine) {
  // A calm four-chord loop (A minor, F, C, G), one second per chord.
  std::vector<float> music = render(4.0f,
                                    {{220.0f, 0, 1, 0.2f},
                                     {261.6f, 0, 1, 0.15f},
                                     {329.6f, 0, 1, 0.15f},
                                     {174.6f, 1, 1, 0.2f},
                                     {220.0f, 1, 1, 0.15f},
                                     {261.6f, 1, 1, 0.15f},
                                     {130.8f, 2, 1, 0.2f},
                                     {196.0f, 2, 1, 0.15f},
                                     {329.6f, 2, 1, 0.15f},
                                     {196.0f, 3, 1, 0.2f},
                                     {246.9f, 3, 1, 0.15f},
                                     {293.7f, 3, 1, 0.15f}},
                                    1.2f);
  add(engine, "MenuMusic", std::move(music));
  // A decay of 70 brings the note down to about 1.5% by 0.06 s, so its end is not heard as a cut;
  // the music's 1.2 leaves about 30% of a chord when the next begins.
  add(engine, "ButtonClick", render(0.06f, {{1200.0f, 0, 0.06f, 0.6f}}, 70.0f));
  add(engine, "WeaponButtonClick", render(0.09f, {{520.0f, 0, 0.09f, 0.7f}}, 45.0f));
  add(engine, "TransactionComplete",
      render(0.5f, {{880.0f, 0, 0.25f, 0.5f}, {1318.5f, 0.12f, 0.38f, 0.5f}}, 8.0f));
  add(engine, "RewardCoins",
      render(0.7f,
             {{987.8f, 0, 0.2f, 0.4f},
              {1318.5f, 0.1f, 0.2f, 0.4f},
              {1568.0f, 0.2f, 0.2f, 0.4f},
              {1975.5f, 0.3f, 0.4f, 0.4f}},
             6.0f));
}

}  // namespace content
