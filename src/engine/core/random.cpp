/*
 * Draws ranged numbers and points in a unit ball or disc from one seeded generator, so results
 * depend on the order of calls.
 */
#include "engine/core/random.h"

#include <cmath>

namespace engine {

int Random::range(int lo, int hi) {
  if (hi <= lo) return lo;
  // The distribution includes both ends, hence the minus one: range(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<long long> d(lo, static_cast<long long>(hi) - 1);
  return static_cast<int>(d(gen_));
}

float Random::range(float lo, float hi) {
  if (hi < lo) std::swap(lo, hi);
  // Equal ends or a NaN return without advancing the generator.
  if (!(hi > lo)) return lo;
  // Inclusive at both ends: draw on a 2^24 grid over [0, 1].
  std::uniform_int_distribution<int> d(0, 1 << 24);
  const float t = static_cast<float>(d(gen_)) / static_cast<float>(1 << 24);
  return lo + (hi - lo) * t;
}

Vec3 Random::insideUnitSphere() {
  // Drawing in the enclosing cube and rejecting points outside the ball keeps the density even;
  // about 52% pass.
  for (;;) {
    Vec3 p(range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec2 Random::insideUnitCircle() {
  for (;;) {
    Vec2 p(range(-1.f, 1.f), range(-1.f, 1.f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace engine
