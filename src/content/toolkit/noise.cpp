/*
 * Mixes integer coordinates and a seed into scrambled bits, turns these into lattice values,
 * blends the values into smooth noise and sums octaves of it; the generator at the end keeps its
 * own state and shares nothing with the rest.
 */
#include "content/toolkit/noise.h"

#include <cmath>

namespace content::kit {

std::uint32_t hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  std::uint32_t h = seed * 0x9E3779B9u;
  h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

float hash01(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  // Keeps the top 24 bits, which a float holds exactly, so the largest result is 16777215 /
  // 16777216 and never rounds up to 1.
  return static_cast<float>(hash(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

float valueNoise(float x, float y, std::uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
  float u = x - fx, v = y - fy;
  // Eases the blend so its slope is 0 at cell borders, hiding the lattice lines.
  u = u * u * (3 - 2 * u);
  v = v * v * (3 - 2 * v);
  const float a = hash01(ix, iy, seed), b = hash01(ix + 1, iy, seed);
  const float c = hash01(ix, iy + 1, seed), d = hash01(ix + 1, iy + 1, seed);
  return (a + (b - a) * u) + ((c + (d - c) * u) - (a + (b - a) * u)) * v;
}

float fractalNoise(float x, float y, int octaves, std::uint32_t seed) {
  float sum = 0, weight = 1, total = 0, scale = 1;
  for (int o = 0; o < (octaves < 1 ? 1 : octaves); ++o) {
    sum += weight * valueNoise(x * scale, y * scale, seed + static_cast<std::uint32_t>(o) * 101u);
    total += weight;
    weight *= 0.5f;
    scale *= 2;
  }
  return sum / total;
}

std::uint32_t Rng::next() {
  // xorshift32: small, fast and plenty for placing rocks.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

}  // namespace content::kit
