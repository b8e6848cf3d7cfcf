/*
 * Stores keyframes per child path and turns a play time into a pose value. The add methods find or
 * create the path's track and insert the key in time order, which the binary searches behind
 * sample rely on. A player first maps its running time through sampleTime, then passes the result
 * to sample for each channel.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

template <class T>
void insertKey(std::vector<Keyframe<T>>& keys, float time, const T& value) {
  // Finds the first key not earlier than `time`: with keys at 0, 1 and 2, a key at 1 replaces the
  // second, while one at 1.5 goes in before the last.
  auto it = std::lower_bound(keys.begin(), keys.end(), time,
                             [](const Keyframe<T>& k, float t) { return k.time < t; });
  if (it != keys.end() && it->time == time)
    it->value = value;
  else
    keys.insert(it, Keyframe<T>{time, value});
}

// The pair of keys around `time` and the blend factor between them.
template <class T>
const Keyframe<T>* bracket(const std::vector<Keyframe<T>>& keys, float time, float& f) {
  // Needs at least one key. A factor of 0 means the returned key holds alone; above 0, the key
  // after it exists and is the other end of the blend.
  f = 0;
  // `!(a > b)` so that a NaN time holds the first key instead of searching past the end.
  if (!(time > keys.front().time)) return &keys.front();
  if (time >= keys.back().time) return &keys.back();
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe<T>& k) { return t < k.time; });
  // The two returns above leave `time` strictly between the first and last key, so `next` is
  // neither begin nor end. With keys at 1 and 3, time 1.5 gives 0.5 / 2 = 0.25.
  auto prev = next - 1;
  const float span = next->time - prev->time;
  f = span > 0 ? (time - prev->time) / span : 0;
  return &*prev;
}

}  // namespace

AnimationClip::AnimationClip(std::string name, float lengthSeconds, WrapMode wrap)
    : name_(std::move(name)), length_(lengthSeconds > 0 ? lengthSeconds : 0), wrap_(wrap) {}

ClipTrack& AnimationClip::trackFor(std::string_view path) {
  for (auto& t : tracks_)
    if (t.path == path) return t;
  // Adding a track can move the others, so a reference returned earlier may no longer be valid.
  tracks_.push_back(ClipTrack{std::string(path), {}, {}, {}});
  return tracks_.back();
}

const ClipTrack* AnimationClip::track(std::string_view path) const {
  for (auto& t : tracks_)
    if (t.path == path) return &t;
  return nullptr;
}

AnimationClip& AnimationClip::addPosition(std::string_view path, float time, const Vec3& value) {
  insertKey(trackFor(path).position, time, value);
  return *this;
}

AnimationClip& AnimationClip::addRotation(std::string_view path, float time, const Quat& value) {
  // Slerp expects unit quaternions, so the length is removed once here.
  insertKey(trackFor(path).rotation, time, glm::normalize(value));
  return *this;
}

AnimationClip& AnimationClip::addEuler(std::string_view path, float time, const Vec3& degrees) {
  return addRotation(path, time, quatFromEuler(degrees));
}

AnimationClip& AnimationClip::addScale(std::string_view path, float time, const Vec3& value) {
  insertKey(trackFor(path).scale, time, value);
  return *this;
}

float AnimationClip::sampleTime(float t, WrapMode wrap) const {
  if (length_ <= 0) return 0;
  switch (wrap) {
    case WrapMode::Loop: {
      // fmod keeps the sign of t, hence the correction: with length 2, t = 5 gives 1, t = -0.5
      // gives 1.5, and t = 2 wraps to 0.
      float w = std::fmod(t, length_);
      return w < 0 ? w + length_ : w;
    }
    case WrapMode::Once:
    case WrapMode::ClampForever: break;
  }
  return std::clamp(t, 0.0f, length_);
}

Vec3 AnimationClip::sample(const std::vector<Keyframe<Vec3>>& keys, float time) {
  if (keys.empty()) return Vec3(0);
  float f;
  const auto* k = bracket(keys, time, f);
  // The test also keeps k + 1 from being read when k is the last key.
  return f > 0 ? glm::mix(k->value, (k + 1)->value, f) : k->value;
}

Quat AnimationClip::sample(const std::vector<Keyframe<Quat>>& keys, float time) {
  if (keys.empty()) return Quat(1, 0, 0, 0);
  float f;
  const auto* k = bracket(keys, time, f);
  return f > 0 ? glm::slerp(k->value, (k + 1)->value, f) : k->value;
}

}  // namespace engine
