#include "content/sounds/game_sounds.h"

#include <functional>
#include <utility>

#include "content/toolkit/synth.h"

namespace content {
namespace {

using namespace kit::synth;

// A crack (bright noise, very short) over a boom (low, filtered noise that falls away).
Buffer gunshot() {
  Buffer crack = noise(0.05f, 11);
  highpass(crack, 1800);
  pluck(crack, 0.0005f, 90);
  Buffer boom = noise(0.9f, 12);
  lowpass(boom, 2200, 120);
  pluck(boom, 0.001f, 6);
  Buffer thump = tone(0.25f, 90, 40);
  pluck(thump, 0.001f, 14);
  Buffer out;
  mix(out, boom, 0, 1);
  mix(out, crack, 0, 0.8f);
  mix(out, thump, 0, 0.6f);
  return out;
}

Buffer gunshotEcho() {
  Buffer out;
  Buffer shot = noise(0.6f, 13);
  lowpass(shot, 900, 150);
  pluck(shot, 0.01f, 5);
  for (int i = 0; i < 4; ++i)
    mix(out, shot, 0.25f + 0.35f * static_cast<float>(i), 0.7f / static_cast<float>(i + 1));
  return out;
}

// A metallic click: a ringing high tone with a short noise tick.
Buffer click(float hz, float length, std::uint32_t seed) {
  Buffer tick = noise(length, seed);
  highpass(tick, 2500);
  pluck(tick, 0.0005f, 120);
  Buffer ring = tone(length, hz, hz * 0.97f, Wave::Square, 0.4f);
  lowpass(ring, 5000, 2000);
  pluck(ring, 0.0005f, 60);
  mix(tick, ring);
  return tick;
}

// Bolt up, back, forward, down: four clicks with a slide between the middle two.
Buffer boltAction() {
  Buffer out;
  mix(out, click(1800, 0.08f, 21), 0.0f);
  Buffer slide = noise(0.12f, 22, 0.3f);
  lowpass(slide, 3000, 1500);
  adsr(slide, 0.02f, 0.05f, 0.6f, 0.03f);
  mix(out, slide, 0.1f);
  mix(out, click(1400, 0.1f, 23), 0.22f);
  mix(out, click(1600, 0.1f, 24), 0.42f);
  mix(out, click(2100, 0.08f, 25), 0.56f);
  return out;
}

Buffer reload() {
  Buffer out;
  for (int i = 0; i < 3; ++i)
    mix(out, click(1200 + 150.0f * i, 0.09f, 30 + i), 0.18f * static_cast<float>(i));
  mix(out, click(900, 0.15f, 34), 0.7f, 1.2f);  // the magazine seats
  return out;
}

// A brass case: a bright ring bouncing twice on the ground.
Buffer shellDrop() {
  Buffer out;
  for (int i = 0; i < 3; ++i) {
    Buffer ring = tone(0.15f, 4200, 4000, Wave::Sine, 0.6f / static_cast<float>(i + 1));
    mix(ring, tone(0.15f, 6300, 6100, Wave::Sine, 0.25f));
    pluck(ring, 0.001f, 30);
    mix(out, ring, 0.17f * static_cast<float>(i) * (1.0f - 0.2f * static_cast<float>(i)));
  }
  return out;
}

Buffer hit(float lowHz, float decay, std::uint32_t seed) {
  Buffer thud = noise(0.3f, seed);
  lowpass(thud, lowHz, lowHz * 0.3f);
  pluck(thud, 0.001f, decay);
  Buffer body = tone(0.2f, 120, 60);
  pluck(body, 0.001f, decay);
  mix(thud, body, 0, 0.7f);
  return thud;
}

// A call: a voiced tone gliding through a pitch contour, shaped by a vowel-like low-pass.
Buffer call(float seconds, float fromHz, float toHz, Wave w, float cutoff, float wobble, std::uint32_t seed) {
  Buffer voice = tone(seconds, fromHz, toHz, w);
  lowpass(voice, cutoff, cutoff * 0.6f);
  Buffer breath = noise(seconds, seed, 0.15f);
  lowpass(breath, cutoff * 1.5f, cutoff);
  mix(voice, breath);
  if (wobble > 0) tremolo(voice, wobble, 0.4f);
  adsr(voice, seconds * 0.15f, seconds * 0.3f, 0.7f, seconds * 0.35f);
  return voice;
}

Buffer roar(float seconds, float hz, float growlHz, std::uint32_t seed) {
  Buffer rumble = noise(seconds, seed);
  lowpass(rumble, 900, 300);
  tremolo(rumble, growlHz, 0.8f);
  Buffer voice = tone(seconds, hz, hz * 0.7f, Wave::Saw, 0.6f);
  lowpass(voice, 1200, 400);
  tremolo(voice, growlHz * 0.5f, 0.5f);
  mix(rumble, voice);
  adsr(rumble, seconds * 0.2f, seconds * 0.3f, 0.75f, seconds * 0.4f);
  return rumble;
}

Buffer footstep(float cutoff, float decay, std::uint32_t seed) {
  Buffer step = noise(0.22f, seed);
  lowpass(step, cutoff, cutoff * 0.4f);
  pluck(step, 0.01f, decay);
  return step;
}

// Wind: slowly swelling filtered noise; the loop's ends meet in the fade.
Buffer wind() {
  Buffer w = noise(6, 41);
  lowpass(w, 500, 500);
  tremolo(w, 1.0f / 3.0f, 0.7f);
  return w;
}

// Birds: short chirps rising and falling at scattered times over a quiet bed.
Buffer birds() {
  Buffer out = silence(5);
  const float at[] = {0.3f, 0.5f, 1.6f, 1.75f, 1.9f, 3.1f, 3.9f, 4.05f};
  for (std::size_t i = 0; i < std::size(at); ++i) {
    const float base = 2600 + 300.0f * static_cast<float>(i % 3);
    Buffer chirp = tone(0.09f, base, base * (i % 2 ? 1.4f : 0.75f));
    pluck(chirp, 0.005f, 25);
    mix(out, chirp, at[i], 0.6f);
  }
  return out;
}

Buffer chime(std::vector<Note> notes, float seconds) {
  Buffer out = silence(seconds);
  for (const Note& n : notes) {
    Buffer b = tone(n.beats, midiHz(n.pitch), midiHz(n.pitch), Wave::Triangle, n.gain);
    pluck(b, 0.005f, 5);
    mix(out, b, n.beat);
  }
  return out;
}

// Hunt music: a slow, tense minor loop of eight beats at 72 bpm (bass pulse and a sparse melody).
Buffer huntMusic() {
  std::vector<Note> bass, melody;
  const int roots[4] = {45, 45, 41, 43};  // A, A, F, G
  for (int bar = 0; bar < 4; ++bar)
    for (int b = 0; b < 2; ++b) bass.push_back({roots[bar], static_cast<float>(bar * 2 + b), 1.0f, 0.35f});
  const int line[] = {69, 72, 71, 67, 69, 65, 64, 67};
  for (int i = 0; i < 8; ++i) melody.push_back({line[i], static_cast<float>(i) + 0.5f, 0.9f, 0.18f});
  Buffer out = sequence(72, 8, bass, Wave::Triangle, 2.5f);
  Buffer top = sequence(72, 8, melody, Wave::Sine, 3.0f);
  mix(out, top);
  return out;
}

struct Sound {
  const char* name;
  std::function<Buffer()> make;
  bool loop;  // loops keep their ends as they are (they meet seamlessly)
};

const std::vector<Sound>& sounds() {
  static const std::vector<Sound> all = {
      {"Gunshot", gunshot, false},
      {"GunshotEcho", gunshotEcho, false},
      {"BoltAction", boltAction, false},
      {"Reload", reload, false},
      {"ShellDrop", shellDrop, false},
      {"DryFire", [] { return click(1500, 0.1f, 50); }, false},
      {"BulletHitFlesh", [] { return hit(700, 18, 51); }, false},
      {"BulletHitGround", [] { return hit(2500, 25, 52); }, false},
      {"PlayerHit", [] { return hit(260, 10, 61); }, false},
      {"DeerCall", [] { return call(0.9f, 700, 450, Wave::Triangle, 1800, 0, 53); }, false},
      {"DeerDistress", [] { return call(0.6f, 900, 1300, Wave::Saw, 2200, 9, 54); }, false},
      {"IbexCall", [] { return call(0.7f, 520, 380, Wave::Saw, 1500, 14, 55); }, false},
      {"LionRoar", [] { return roar(1.8f, 110, 22, 56); }, false},
      {"BearRoar", [] { return roar(1.5f, 85, 30, 57); }, false},
      {"FootstepGrass", [] { return footstep(2500, 22, 58); }, false},
      {"FootstepSnow", [] { return footstep(5000, 14, 59); }, false},
      {"WindLoop", wind, true},
      {"Birds", birds, false},
      {"UiClick", [] { return click(2400, 0.05f, 60); }, false},
      {"UiBack",
       [] {
         return chime({{76, 0, 0.12f, 0.5f}, {71, 0.07f, 0.15f, 0.5f}}, 0.25f);
       },
       false},
      {"ScopeZoom",
       [] {
         Buffer b = noise(0.25f, 61, 0.5f);
         lowpass(b, 400, 2500);
         adsr(b, 0.05f, 0.1f, 0.6f, 0.08f);
         return b;
       },
       false},
      {"LevelReward",
       [] {
         return chime(
             {{72, 0, 0.4f, 0.5f}, {76, 0.12f, 0.4f, 0.5f}, {79, 0.24f, 0.4f, 0.5f}, {84, 0.36f, 0.8f, 0.5f}},
             1.2f);
       },
       false},
      {"LevelFailed",
       [] {
         return chime({{67, 0, 0.4f, 0.5f}, {63, 0.25f, 0.4f, 0.5f}, {60, 0.5f, 0.8f, 0.5f}}, 1.3f);
       },
       false},
      {"HuntMusic", huntMusic, true},
  };
  return all;
}

}  // namespace

const std::vector<std::string>& gameSoundNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Sound& s : sounds()) out.push_back(s.name);
    return out;
  }();
  return names;
}

void addGameSounds(engine::Engine& engine) {
  for (const Sound& s : sounds()) {
    Buffer b = s.make();
    // Every sound peaks at the same level, below full scale, so none clips and mixes stay even.
    normalize(b, s.loop ? 0.6f : 0.85f);
    if (!s.loop) fadeEdges(b);
    if (auto clip = makeClip(s.name, std::move(b))) engine.assets().add(s.name, clip);
  }
}

}  // namespace content
