#pragma once
// Animation clips: named, keyframed local poses (position, rotation, scale) of the children of an
// animated object, addressed by child path ("Body/Leg"; "" is the animated object itself).
//
// Times are in seconds from the clip's start. Keys of a channel are kept sorted by time; between two
// keys position and scale interpolate linearly and rotation by slerp; before the first key and after
// the last the nearest key holds. Clips are built in code and shared between players (shared_ptr).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// What a clip does when its play time passes its length.
enum class WrapMode {
  Once,          // ends (the last pose is applied, then the clip stops)
  Loop,          // starts again from 0
  ClampForever,  // keeps playing, holding the last pose
};

template <class T>
struct Keyframe {
  float time = 0;
  T value{};
};

// The channels of one child path. An empty channel leaves that part of the pose alone.
struct ClipTrack {
  std::string path;
  std::vector<Keyframe<Vec3>> position;
  std::vector<Keyframe<Quat>> rotation;
  std::vector<Keyframe<Vec3>> scale;
};

class AnimationClip {
 public:
  // A negative length is taken as 0.
  AnimationClip(std::string name, float lengthSeconds, WrapMode wrap = WrapMode::Once);

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  WrapMode wrap() const { return wrap_; }
  void setWrap(WrapMode wrap) { wrap_ = wrap; }

  // Adds a key (a key at the same time as an existing one replaces it). Returns *this for chaining.
  AnimationClip& addPosition(std::string_view path, float time, const Vec3& value);
  AnimationClip& addRotation(std::string_view path, float time, const Quat& value);
  AnimationClip& addEuler(std::string_view path, float time, const Vec3& degrees);
  AnimationClip& addScale(std::string_view path, float time, const Vec3& value);

  const std::vector<ClipTrack>& tracks() const { return tracks_; }
  // nullptr when the clip does not animate `path`.
  const ClipTrack* track(std::string_view path) const;

  // The clip time (0..length) that play time `t` (seconds, unwrapped) samples under `wrap`.
  float sampleTime(float t, WrapMode wrap) const;

  static Vec3 sample(const std::vector<Keyframe<Vec3>>& keys, float time);
  static Quat sample(const std::vector<Keyframe<Quat>>& keys, float time);

 private:
  ClipTrack& trackFor(std::string_view path);

  std::string name_;
  float length_;
  WrapMode wrap_;
  std::vector<ClipTrack> tracks_;
};

}  // namespace engine
