#pragma once
// Frame and game time. Game time advances by the real frame time times the scale; the physics
// step length (game seconds) is a setting game code may change at any moment (slow motion).
namespace engine {

class Time {
 public:
  // Game seconds since start, and the last frame's game delta. Inside onPhysicsStep, delta() is
  // the physics step length.
  double now() const { return now_; }
  float delta() const { return inPhysicsStep_ ? physicsStep_ : delta_; }
  double realNow() const { return realNow_; }
  float realDelta() const { return realDelta_; }
  float scale() const { return scale_; }
  // Clamped to [0, kMaxScale]; NaN is treated as 0.
  static constexpr float kMaxScale = 100.0f;
  void setScale(float s) { scale_ = !(s > 0) ? 0 : s > kMaxScale ? kMaxScale : s; }
  float physicsStep() const { return physicsStep_; }
  // Clamped to at least 0.0001 s (NaN too).
  void setPhysicsStep(float seconds) { physicsStep_ = !(seconds >= 0.0001f) ? 0.0001f : seconds; }
  double physicsNow() const { return physicsNow_; }
  long long frameCount() const { return frameCount_; }
  long long physicsStepCount() const { return physicsSteps_; }
  // A frame counts at most this much real time, times the scale in game time (a stall does not run
  // hundreds of steps).
  static constexpr float kMaxFrameDelta = 1.0f / 3.0f;
  // A frame runs at most this many physics steps (a tiny step length after a long one, or a huge
  // scale, would otherwise run millions); the game time beyond them is dropped from the physics
  // clock, so physicsNow() falls behind now() by that much.
  static constexpr int kMaxPhysicsStepsPerFrame = 1000;

 private:
  friend class Engine;
  double now_ = 0;
  double realNow_ = 0;
  double physicsNow_ = 0;
  double accumulator_ = 0;
  float delta_ = 0;
  float realDelta_ = 0;
  float scale_ = 1;
  float physicsStep_ = 0.02f;
  long long frameCount_ = 0;
  long long physicsSteps_ = 0;
  bool inPhysicsStep_ = false;
};

}  // namespace engine
