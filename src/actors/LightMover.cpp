/*
 * Moves a light along x by pairing an endless routine that writes target_ with a frame step that
 * eases toward it.
 */
#include "actors/LightMover.h"

#include "engine/core/engine.h"
#include "engine/core/routine.h"

namespace actors {
namespace {

constexpr int kLow = 50, kHigh = 84;  // target x in hundredths, both ends included
constexpr float kPause = 0.8f;        // game seconds between targets

engine::Routine pickTargets(engine::Engine& e, float& target) {
  for (;;) {
    // range leaves out its upper end, hence the + 1; the targets run from 0.50 to 0.84.
    target = static_cast<float>(e.random().range(kLow, kHigh + 1)) * 0.01f;
    co_await engine::waitSeconds(kPause);
  }
}

}  // namespace

void LightMover::fields(engine::Fields& f) {
  ENGINE_FIELD(f, smoothTime);
  ENGINE_FIELD(f, velocity);
}

void LightMover::onStart() {
  target_ = transform().position().x;
  // The routine holds a reference to target_, so the member must outlive it.
  startRoutine(pickTargets(engine(), target_));
}

void LightMover::onFrame() {
  engine::Vec3 p = transform().position();
  // velocity carries the rate over to the next frame; resetting it would make the motion jerk.
  p.x = engine::smoothDamp(p.x, target_, velocity, smoothTime, engine().time().delta());
  transform().setPosition(p);
}

}  // namespace actors
