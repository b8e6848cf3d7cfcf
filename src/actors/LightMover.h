#pragma once
// A flickering light: a routine picks a target x (a whole number in [50, 84] times 0.01) every
// 0.8 s of game time; each frame the object's x eases toward it with critically damped smoothing.
// Complete.
#include "engine/core/object.h"

namespace actors {

class LightMover : public engine::Component {
 public:
  float smoothTime = 0.3f;  // seconds
  float velocity = 0;       // the smoothing's rate, units per second
  float target() const { return target_; }

  void onStart() override;
  void onFrame() override;
  void fields(engine::Fields& f) override;

 private:
  float target_ = 0;
};

}  // namespace actors
