#pragma once
// Deterministic noise for terrain, textures and scatter: a hash of integer coordinates and a seed,
// smooth value noise in 2D and its fractal sum. Same inputs, same output, on every machine.
#include <cstdint>

namespace content::kit {

// A well-mixed 32-bit hash of (x, y, seed).
std::uint32_t hash(std::int32_t x, std::int32_t y, std::uint32_t seed);
// hash() as a number in [0, 1).
float hash01(std::int32_t x, std::int32_t y, std::uint32_t seed);
// Smooth value noise in [0, 1], one lattice cell per unit.
float valueNoise(float x, float y, std::uint32_t seed);
// Sum of `octaves` value noises, each twice the frequency and half the weight of the one before,
// normalised to [0, 1].
float fractalNoise(float x, float y, int octaves, std::uint32_t seed);

// A small seeded generator for scatter and synthesis (the engine's shared generator is left alone
// so that content is the same whatever the game's seed).
class Rng {
 public:
  explicit Rng(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {
    if (state_ == 0) state_ = 1;  // xorshift would stay at 0
  }
  std::uint32_t next();
  // [0, 1)
  float uniform() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }
  float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }

 private:
  std::uint32_t state_;
};

}  // namespace content::kit
