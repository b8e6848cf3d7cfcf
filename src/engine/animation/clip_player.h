#pragma once
// The named-clip player: a component that plays animation clips by name on the children of its
// object (play stopping the others, cross-fade, queue, stop, per-clip speed and normalised time).
//
// It advances in onLateFrame by the frame's game time (so it freezes at time scale 0) and then
// puts the blended pose on the child transforms. An unknown clip name plays nothing and logs at
// most one warning per name. Clips are shared (shared_ptr); the player keeps its own play state.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/clip_mixer.h"
#include "engine/core/object.h"

namespace engine {

class ClipPlayer : public Component {
 public:
  std::string typeName() const override { return "ClipPlayer"; }

  // Adds a clip under its own name (replacing one of the same name). The first clip added becomes
  // the default clip unless one is set. nullptr is ignored.
  void addClip(std::shared_ptr<AnimationClip> clip);
  bool hasClip(std::string_view name) const;
  int clipCount() const { return mixer_.size(); }
  std::shared_ptr<AnimationClip> clip(std::string_view name) const;

  // The default clip ("the current clip"): play() without a name plays it, and it plays on start
  // when playAutomatically is set (the default).
  const std::string& defaultClip() const { return defaultClip_; }
  void setDefaultClip(std::string_view name);
  bool playAutomatically() const { return playAutomatically_; }
  void setPlayAutomatically(bool on) { playAutomatically_ = on; }

  // Plays the clip at full weight, stopping every other clip; a clip already playing keeps its
  // time. Returns false (nothing changes) for an unknown name.
  bool play(std::string_view name);
  bool play();
  // Fades the clip in from its current weight to 1 over `fadeSeconds` while every other playing clip
  // fades to 0 and stops. Calling it again each frame with the same clip keeps the same pace.
  bool crossFade(std::string_view name, float fadeSeconds = 0.3f);
  // Plays the clip after every playing clip has ended (a looping clip ends at the end of its current
  // cycle); at once when nothing plays.
  bool playQueued(std::string_view name);
  void stop();
  void stop(std::string_view name);

  // A clip that does not loop ends after its length; then nothing plays.
  bool isPlaying() const { return mixer_.anyPlaying(); }
  bool isPlaying(std::string_view name) const;

  // Playback speed of one clip (1 = normal, 0 holds, negative runs backwards); 0 for an unknown name.
  float speed(std::string_view name) const;
  void setSpeed(std::string_view name, float speed);
  // Time in clip lengths since the clip started (a looping clip counts on past 1); 0 for an unknown
  // name.
  float normalizedTime(std::string_view name) const;
  void setNormalizedTime(std::string_view name, float t);
  // The clip's blend weight 0..1 (0 when stopped or unknown).
  float weight(std::string_view name) const;
  WrapMode wrap(std::string_view name) const;
  void setWrap(std::string_view name, WrapMode wrap);

  // When off, an object reported as not visible keeps its clocks running but its pose is not
  // updated. Headless, everything counts as visible.
  bool animateOffscreen() const { return animateOffscreen_; }
  void setAnimateOffscreen(bool on) { animateOffscreen_ = on; }
  void setVisible(bool visible) { visible_ = visible; }

  // Advances by `dt` game seconds and applies the pose (what onLateFrame does each frame).
  void sample(float dt);

  void onStart() override;
  void onLateFrame() override;

 private:
  int lookup(std::string_view name) const;

  ClipMixer mixer_;
  std::string defaultClip_;
  bool playAutomatically_ = true;
  bool animateOffscreen_ = false;
  bool visible_ = true;
};

}  // namespace engine
