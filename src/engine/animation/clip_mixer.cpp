/*
 * Plays several clips at once and blends them by weight. The play, fade and queue calls only set
 * up state; advance then moves times and weights on and records what to show, and apply averages
 * the recorded samples per child path and writes the transforms. Advance must come before apply,
 * because a state that ends is reset at once and only its record still carries the last pose.
 * States share child paths through slot numbers, which index both paths_ and targets_.
 */
#include "engine/animation/clip_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

// Clips that animate the same path get the same slot, which is what lets apply blend them. Both
// lists grow together, and appending leaves earlier slot numbers valid.
int ClipMixer::slotFor(const std::string& path) {
  for (std::size_t i = 0; i < paths_.size(); ++i)
    if (paths_[i] == path) return static_cast<int>(i);
  paths_.push_back(path);
  targets_.emplace_back();
  return static_cast<int>(paths_.size()) - 1;
}

int ClipMixer::add(std::string name, std::shared_ptr<AnimationClip> clip) {
  // A reused name keeps its index, so indices already held or queued still point at it, but its
  // playback is reset.
  int i = find(name);
  if (i < 0) {
    states_.emplace_back();
    i = size() - 1;
  }
  State& s = state(i);
  s = State{};
  s.name = std::move(name);
  s.wrap = clip->wrap();
  // trackSlot runs parallel to the clip's tracks: entry k is the slot of track k.
  for (const auto& t : clip->tracks()) s.trackSlot.push_back(slotFor(t.path));
  s.clip = std::move(clip);
  return i;
}

int ClipMixer::find(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

// The show fields are left alone, since advance calls this after recording the final pose that
// apply still has to use.
void ClipMixer::stopState(State& s) {
  s.playing = false;
  s.time = 0;
  s.weight = 0;
  s.target = 0;
  s.fadeRate = 0;
}

void ClipMixer::start(State& s) {
  // A state already playing keeps its time, so play and crossFade do not restart it.
  if (!s.playing) {
    s.playing = true;
    s.time = 0;
  }
}

void ClipMixer::play(int i) {
  queue_.clear();
  for (int k = 0; k < size(); ++k)
    if (k != i) stopState(state(k));
  State& s = state(i);
  start(s);
  s.weight = s.target = 1;
  s.fadeRate = 0;
}

void ClipMixer::crossFade(int i, float seconds) {
  if (!(seconds > 0)) return play(i);  // NaN included
  queue_.clear();
  // Weight change per second: a 0.25 s fade gives 4, so a 0.05 s frame moves the weight by 0.2. A
  // state interrupted at 0.6 continues from there and is full after 0.1 s.
  const float rate = 1.0f / seconds;
  for (int k = 0; k < size(); ++k) {
    State& s = state(k);
    if (k == i) {
      if (!s.playing) s.weight = 0;
      start(s);
      s.target = 1;
      s.fadeRate = s.weight < 1 ? rate : 0;
    } else if (s.playing) {
      s.target = 0;
      s.fadeRate = rate;
    }
  }
}

void ClipMixer::queue(int i) {
  // A queued clip starts only when no state is playing; while it waits, advance makes looping and
  // clamped states end too.
  if (!anyPlaying()) return play(i);
  queue_.push_back(i);
}

void ClipMixer::stop(int i) {
  stopState(state(i));
  // Removes each waiting entry for this state, so it does not start again from the queue.
  std::erase(queue_, i);
}

void ClipMixer::stopAll() {
  queue_.clear();
  for (auto& s : states_) stopState(s);
}

bool ClipMixer::anyPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const State& s) { return s.playing; });
}

float ClipMixer::normalizedTime(int i) const {
  const State& s = state(i);
  // Time is not wrapped, so a looping 2 s clip at 5 s gives 2.5.
  return s.clip->length() > 0 ? s.time / s.clip->length() : 0;
}

void ClipMixer::setNormalizedTime(int i, float t) {
  State& s = state(i);
  s.time = t * s.clip->length();
}

void ClipMixer::advance(float dt) {
  const bool endCycles = !queue_.empty();
  for (State& s : states_) {
    s.shows = false;
    if (!s.playing) continue;
    const float len = s.clip->length();
    const float before = s.time;
    s.time += dt * s.speed;
    bool ended = false;
    float shown = s.clip->sampleTime(s.time, s.wrap);
    if (s.wrap == WrapMode::Once || (endCycles && s.wrap == WrapMode::ClampForever)) {
      // A negative speed can run the time below 0; the clip then ends on its first pose instead of
      // its last.
      ended = s.time >= len || s.time < 0;
      // Shows the exact end pose even when the frame overshoots it.
      if (ended) shown = s.time < 0 ? 0 : len;
    } else if (endCycles && s.wrap == WrapMode::Loop && dt != 0 &&
               (len <= 0 || std::floor(s.time / len) != std::floor(before / len))) {
      ended = true;  // a queued clip waits for the end of the current cycle
      // The wrapped time would already lie in the next cycle and flash its pose for a frame.
      shown = s.speed >= 0 ? len : 0;
    }
    if (s.fadeRate > 0) {
      const float stepW = s.fadeRate * dt;
      // min and max stop exactly at the target, so the equality test below is reliable.
      s.weight =
          s.weight < s.target ? std::min(s.target, s.weight + stepW) : std::max(s.target, s.weight - stepW);
      if (s.weight == s.target) s.fadeRate = 0;
      if (s.weight <= 0 && s.target <= 0) ended = true;
    }
    // Recorded before stopState clears the weight.
    s.shows = s.weight > 0;
    s.showTime = shown;
    s.showWeight = s.weight;
    if (ended) stopState(s);
  }
  // The next clip starts at time 0 but is first sampled by the next advance; this frame still
  // shows the poses recorded above.
  if (!queue_.empty() && !anyPlaying()) {
    const int next = queue_.front();
    queue_.erase(queue_.begin());
    State& s = state(next);
    start(s);
    s.weight = s.target = 1;
    s.fadeRate = 0;
  }
}

Transform* ClipMixer::resolve(SceneObject& root, int slot) {
  auto& ref = targets_[static_cast<std::size_t>(slot)];
  Transform& rt = root.transform();
  // The cached object is reused while it lives and is still under root, without checking its path
  // again; otherwise the path is searched anew.
  if (SceneObject* o = ref.get(); o && !o->destroyed() && (o == &root || o->transform().isChildOf(rt)))
    return &o->transform();
  const std::string& path = paths_[static_cast<std::size_t>(slot)];
  Transform* t = path.empty() ? &rt : rt.find(path);
  if (!t) {
    log::warningOnce("anim-path:" + root.name() + "/" + path,
                     fmt::format("'{}' has no child '{}' to animate", root.name(), path));
    // With the cache empty, the next call searches again, so a child added later is picked up.
    ref.reset();
    return nullptr;
  }
  ref = Ref<SceneObject>(&t->object());
  return t;
}

void ClipMixer::apply(SceneObject& root) {
  struct Acc {
    Vec3 pos{0};
    Vec4 rot{0};
    Vec3 scale{0};
    // Each channel has its own weight sum because a clip may lack some channels. Dividing by it
    // means a clip that is alone on a channel applies in full, even in mid-fade.
    float wp = 0, wr = 0, ws = 0;
  };
  // Clips stay editable after they were added: give tracks added since then their slots.
  for (State& s : states_)
    for (std::size_t k = s.trackSlot.size(); k < s.clip->tracks().size(); ++k)
      s.trackSlot.push_back(slotFor(s.clip->tracks()[k].path));
  // Sized only after new slots were handed out, so each slot number fits.
  std::vector<Acc> acc(paths_.size());
  bool any = false;
  for (const State& s : states_) {
    if (!s.shows) continue;
    any = true;
    const auto& tracks = s.clip->tracks();
    for (std::size_t k = 0; k < tracks.size(); ++k) {
      const ClipTrack& tr = tracks[k];
      Acc& a = acc[static_cast<std::size_t>(s.trackSlot[k])];
      const float w = s.showWeight;
      if (!tr.position.empty()) {
        a.pos += w * AnimationClip::sample(tr.position, s.showTime);
        a.wp += w;
      }
      if (!tr.rotation.empty()) {
        Quat q = AnimationClip::sample(tr.rotation, s.showTime);
        Vec4 v(q.x, q.y, q.z, q.w);
        // Keep every rotation in the same hemisphere so opposite signs do not cancel.
        if (a.wr > 0 && glm::dot(v, a.rot) < 0) v = -v;
        a.rot += w * v;
        a.wr += w;
      }
      if (!tr.scale.empty()) {
        a.scale += w * AnimationClip::sample(tr.scale, s.showTime);
        a.ws += w;
      }
    }
  }
  if (!any) return;
  for (std::size_t slot = 0; slot < acc.size(); ++slot) {
    const Acc& a = acc[slot];
    // Paths that no shown clip touched are neither searched for nor changed.
    if (a.wp <= 0 && a.wr <= 0 && a.ws <= 0) continue;
    Transform* t = resolve(root, static_cast<int>(slot));
    if (!t) continue;
    // Positions 0 and 4 at weights 0.25 and 0.75 sum to 3, and 3 / 1 gives 3.
    if (a.wp > 0) t->setLocalPosition(a.pos / a.wp);
    // A zero sum has no direction to normalize, so the rotation is then left as it was.
    if (a.wr > 0 && glm::length(a.rot) > 0) {
      Vec4 n = glm::normalize(a.rot);
      t->setLocalRotation(Quat(n.w, n.x, n.y, n.z));
    }
    if (a.ws > 0) t->setLocalScale(a.scale / a.ws);
  }
}

}  // namespace engine
