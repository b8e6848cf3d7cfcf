/*
 * Resolves clip names to mixer state indices and forwards requests to the mixer, which holds each
 * clip's time, speed and weight. Control calls go through lookup, which warns about an unknown
 * name, while hasClip, clip, isPlaying and weight ask the mixer directly and stay quiet. Each late
 * frame moves the clocks on and then poses the children, so the pose shows the current frame's
 * time.
 */
#include "engine/animation/clip_player.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

void ClipPlayer::addClip(std::shared_ptr<AnimationClip> clip) {
  if (!clip) return;
  if (defaultClip_.empty()) defaultClip_ = clip->name();
  // Copied out first because argument evaluation order is not fixed: reading the name in the same
  // call as the move could go through an emptied pointer.
  std::string name = clip->name();
  mixer_.add(std::move(name), std::move(clip));
}

int ClipPlayer::lookup(std::string_view name) const {
  const int i = mixer_.find(name);
  if (i < 0) {
    // The key holds only the clip name, so several objects missing the same clip share one
    // warning.
    log::warningOnce(fmt::format("clip:{}", name),
                     fmt::format("clip player on '{}' has no clip '{}'", object().name(), name));
  }
  return i;
}

bool ClipPlayer::hasClip(std::string_view name) const { return mixer_.find(name) >= 0; }

std::shared_ptr<AnimationClip> ClipPlayer::clip(std::string_view name) const {
  const int i = mixer_.find(name);
  return i < 0 ? nullptr : mixer_.state(i).clip;
}

// The name is not checked here; an unknown one makes play() warn and return false.
void ClipPlayer::setDefaultClip(std::string_view name) { defaultClip_ = std::string(name); }

bool ClipPlayer::play(std::string_view name) {
  const int i = lookup(name);
  if (i < 0) return false;
  mixer_.play(i);
  return true;
}

bool ClipPlayer::play() { return !defaultClip_.empty() && play(defaultClip_); }

bool ClipPlayer::crossFade(std::string_view name, float fadeSeconds) {
  const int i = lookup(name);
  if (i < 0) return false;
  mixer_.crossFade(i, fadeSeconds);
  return true;
}

bool ClipPlayer::playQueued(std::string_view name) {
  const int i = lookup(name);
  if (i < 0) return false;
  mixer_.queue(i);
  return true;
}

void ClipPlayer::stop() { mixer_.stopAll(); }

void ClipPlayer::stop(std::string_view name) {
  if (const int i = lookup(name); i >= 0) mixer_.stop(i);
}

bool ClipPlayer::isPlaying(std::string_view name) const {
  const int i = mixer_.find(name);
  return i >= 0 && mixer_.state(i).playing;
}

float ClipPlayer::speed(std::string_view name) const {
  const int i = lookup(name);
  return i < 0 ? 0 : mixer_.state(i).speed;
}

void ClipPlayer::setSpeed(std::string_view name, float speed) {
  if (const int i = lookup(name); i >= 0) mixer_.state(i).speed = speed;
}

float ClipPlayer::normalizedTime(std::string_view name) const {
  const int i = lookup(name);
  return i < 0 ? 0 : mixer_.normalizedTime(i);
}

void ClipPlayer::setNormalizedTime(std::string_view name, float t) {
  if (const int i = lookup(name); i >= 0) mixer_.setNormalizedTime(i, t);
}

float ClipPlayer::weight(std::string_view name) const {
  const int i = mixer_.find(name);
  return i < 0 ? 0 : mixer_.state(i).weight;
}

WrapMode ClipPlayer::wrap(std::string_view name) const {
  const int i = lookup(name);
  return i < 0 ? WrapMode::Once : mixer_.state(i).wrap;
}

void ClipPlayer::setWrap(std::string_view name, WrapMode wrap) {
  if (const int i = lookup(name); i >= 0) mixer_.state(i).wrap = wrap;
}

// The clocks advance even when the pose is skipped, so clips still end and queued ones still start
// out of view.
void ClipPlayer::sample(float dt) {
  mixer_.advance(dt);
  if (visible_ || animateOffscreen_) mixer_.apply(object());
}

void ClipPlayer::onStart() {
  if (playAutomatically_ && !defaultClip_.empty()) play();
}

void ClipPlayer::onLateFrame() { sample(engine().time().delta()); }

}  // namespace engine
