#pragma once
// The blending core shared by the clip player and the state animator: a set of named clip states
// with play time, speed and weight, linear weight fades, a play queue, and the weighted pose they
// put on the children of an object.
//
// Times are game seconds. A state's time is unwrapped (a looping clip's normalised time passes 1 on
// its second cycle); the wrap mode decides what the pose samples. Weights are 0..1; the pose of a
// child is the weight-normalised blend of every playing state that animates it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/ref.h"

namespace engine {

class SceneObject;
class Transform;

class ClipMixer {
 public:
  struct State {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    WrapMode wrap = WrapMode::Once;
    float time = 0;
    float speed = 1;
    float weight = 0;
    bool playing = false;
    // A running fade moves `weight` toward `target` at `fadeRate` per second; a state fading out
    // stops when it reaches 0.
    float target = 0;
    float fadeRate = 0;
    // The pose this frame (set by advance): a state that just ended still shows its last pose.
    bool shows = false;
    float showTime = 0;
    float showWeight = 0;
    std::vector<int> trackSlot;  // track index -> slot in the mixer's path table
  };

  // Adds or replaces the state `name`; returns its index.
  int add(std::string name, std::shared_ptr<AnimationClip> clip);
  int find(std::string_view name) const;
  int size() const { return static_cast<int>(states_.size()); }
  State& state(int i) { return states_[static_cast<std::size_t>(i)]; }
  const State& state(int i) const { return states_[static_cast<std::size_t>(i)]; }

  // Plays state i at full weight, stopping every other state and clearing the queue. A state that is
  // already playing keeps its time.
  void play(int i);
  // Fades state i in and every other playing state out over `seconds` (<= 0: play at once).
  void crossFade(int i, float seconds);
  // Plays state i once every playing state has ended (a looping one ends at its next cycle's end);
  // at once when nothing plays.
  void queue(int i);
  void stop(int i);
  void stopAll();
  bool anyPlaying() const;
  bool queued() const { return !queue_.empty(); }
  float normalizedTime(int i) const;
  void setNormalizedTime(int i, float t);

  // Moves times and fades on by `dt` game seconds, ends clips that end, and starts queued ones.
  void advance(float dt);
  // Puts the blended pose of the shown states on the children of `root`.
  void apply(SceneObject& root);

 private:
  void stopState(State& s);
  void start(State& s);
  int slotFor(const std::string& path);
  Transform* resolve(SceneObject& root, int slot);

  std::vector<State> states_;
  std::vector<int> queue_;
  // Child paths animated by any clip, with the object each last resolved to.
  std::vector<std::string> paths_;
  std::vector<Ref<SceneObject>> targets_;
};

}  // namespace engine
