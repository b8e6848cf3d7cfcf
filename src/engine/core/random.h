#pragma once
// The engine-wide random generator, seeded from the command line or the test. Whole-number ranges
// exclude the upper end; decimal ranges include it.
#include <cstdint>
#include <random>

#include "engine/core/math.h"

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
  void seed(std::uint64_t s) { gen_.seed(s); }
  // [lo, hi); returns lo when hi <= lo.
  int range(int lo, int hi);
  // [lo, hi]; the ends may come in either order.
  float range(float lo, float hi);
  // [0, 1].
  float value() { return range(0.0f, 1.0f); }
  Vec3 insideUnitSphere();
  Vec2 insideUnitCircle();

 private:
  std::mt19937_64 gen_;
};

}  // namespace engine
