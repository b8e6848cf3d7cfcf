/*
 * Raises a flag while a configured real-time delay runs after start; a zero, negative, infinite or
 * NaN delay starts no routine.
 */
#include "ads/AdsBootstrap.h"

#include <cmath>

namespace ads {

void AdsBootstrap::onStart() {
  if (initializationDelay > 0 && std::isfinite(initializationDelay)) startRoutine(wait());
}

engine::Routine AdsBootstrap::wait() {
  waiting_ = true;
  co_await engine::waitRealSeconds(initializationDelay);
  waiting_ = false;
}

void AdsBootstrap::fields(engine::Fields& f) { ENGINE_FIELD(f, initializationDelay); }

}  // namespace ads
