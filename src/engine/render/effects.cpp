/*
 * Screen effects that recolour one RGB value at a time, plus a shake that moves the object's
 * transform. applyAll() feeds each active effect's result into the next, so component order
 * changes the picture. The settings() methods append the values their apply() depends on, and must
 * grow with it.
 */
#include "engine/render/effects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/camera.h"

namespace engine {

namespace {
float luminance(const Vec3& c) { return glm::dot(c, Vec3(0.299f, 0.587f, 0.114f)); }
Vec3 saturate(const Vec3& c) { return glm::clamp(c, Vec3(0), Vec3(1)); }
}  // namespace

std::vector<ScreenEffect*> ScreenEffect::activeOn(const Camera& camera) {
  std::vector<ScreenEffect*> out;
  for (ScreenEffect* e : camera.object().getComponents<ScreenEffect>())
    if (e->on()) out.push_back(e);
  return out;
}

Vec3 ScreenEffect::applyAll(const Camera& camera, const Vec3& rgb) {
  Vec3 c = rgb;
  for (ScreenEffect* e : activeOn(camera)) c = e->apply(c);
  return c;
}

Vec3 InfraredEffect::apply(const Vec3& rgb) const {
  Vec3 heat = glm::mix(coldColor, hotColor, luminance(rgb));
  return saturate(glm::mix(rgb, heat, strength_));
}

bool InfraredEffect::settings(std::vector<float>& out) const {
  out.insert(out.end(),
             {strength_, coldColor.x, coldColor.y, coldColor.z, hotColor.x, hotColor.y, hotColor.z});
  return true;
}

NightVisionLook NightVisionEffect::look(NightVisionPreset preset) {
  switch (preset) {
    case NightVisionPreset::Low: return {1.5f, 0.1f, 0.2f, Vec3(0.1f, 1.0f, 0.2f)};
    case NightVisionPreset::Medium: return {2.5f, 0.2f, 0.35f, Vec3(0.1f, 1.0f, 0.2f)};
    // Full shares the return below, which also covers a value outside the enum.
    case NightVisionPreset::Full: break;
  }
  return {4.0f, 0.3f, 0.5f, Vec3(0.1f, 1.0f, 0.2f)};
}

void NightVisionEffect::turnOn(NightVisionPreset preset, float fadeSeconds) {
  preset_ = preset;
  look_ = look(preset);
  fadeSeconds_ = std::max(fadeSeconds, 0.0f);
  strength_ = fadeSeconds_ > 0 ? 0 : 1;
  // Must be set before setEnabled(), because onEnable() reads it and would otherwise jump to full
  // strength.
  fadePending_ = true;
  setEnabled(true);
}

void NightVisionEffect::onEnable() {
  // Switched on through the enabled flag alone: full strength at once.
  if (!fadePending_) strength_ = 1;
  fadePending_ = false;
}

void NightVisionEffect::onFrame() {
  if (strength_ >= 1) return;
  // Runs on real time, unlike the shake: a 2 second fade gains 0.25 from a 0.5 second frame.
  strength_ = fadeSeconds_ > 0 ? std::min(1.0f, strength_ + engine().time().realDelta() / fadeSeconds_) : 1;
}

Vec3 NightVisionEffect::apply(const Vec3& rgb) const {
  // At brightness 2.5, luminance 0.3 becomes 0.75, while 0.5 would give 1.25 and is capped at 1
  // before tinting.
  Vec3 amplified = look_.tint * std::min(1.0f, luminance(rgb) * look_.brightness);
  return saturate(glm::mix(rgb, amplified, strength_));
}

bool NightVisionEffect::settings(std::vector<float>& out) const {
  out.insert(out.end(), {strength_, look_.brightness, look_.tint.x, look_.tint.y, look_.tint.z});
  return true;
}

bool ColorGrading::settings(std::vector<float>& out) const {
  out.insert(out.end(), {saturation, contrast, brightness, tint.x, tint.y, tint.z});
  return true;
}

Vec3 ColorGrading::apply(const Vec3& rgb) const {
  Vec3 c = glm::mix(Vec3(luminance(rgb)), rgb, saturation);
  // Contrast pivots on mid grey: at contrast 2, 0.6 becomes 0.7 and 0.5 stays. Clamping waits
  // until after the tint, so values may pass 1 in between.
  c = (c - Vec3(0.5f)) * contrast + Vec3(0.5f) + Vec3(brightness);
  return saturate(c * tint);
}

void ScreenShake::shake(float amplitude, float duration) {
  if (!std::isfinite(amplitude) || !std::isfinite(duration)) amplitude = duration = 0;
  amplitude_ = std::max(amplitude, 0.0f);
  duration_ = std::max(duration, 0.0f);
  // A new shake replaces the running one; zero amplitude leaves no time, and the next late frame
  // removes any offset.
  remaining_ = amplitude_ > 0 ? duration_ : 0;
}

float ScreenShake::currentAmplitude() const {
  // Fades linearly: amplitude 0.4 over 2 seconds is down to 0.1 with 0.5 seconds left.
  return remaining_ > 0 && duration_ > 0 ? amplitude_ * remaining_ / duration_ : 0;
}

Vec3 ScreenShake::restPosition() const {
  const Vec3& now = transform().localPosition();
  // Moved by someone else since the last offset: their position is the rest.
  return now == applied_ && offset_ != Vec3(0) ? rest_ : now;
}

void ScreenShake::stop() {
  // Restore before clearing offset_, since restPosition() ignores rest_ once the offset is zero.
  if (offset_ != Vec3(0)) transform().setLocalPosition(restPosition());
  offset_ = Vec3(0);
  remaining_ = 0;
}

void ScreenShake::onLateFrame() {
  // A leftover offset still needs one more pass to put the object back, even with no time
  // remaining.
  if (remaining_ <= 0 && offset_ == Vec3(0)) return;
  float dt = engine().time().delta();
  if (dt <= 0 && remaining_ > 0) return;  // game time stands still: so does the shake
  // Read before applied_ and offset_ change, or the old offset would be taken for part of the rest
  // position and the object would drift.
  Vec3 rest = restPosition();
  rest_ = rest;
  remaining_ = std::max(0.0f, remaining_ - dt);
  offset_ = remaining_ > 0 ? engine().random().insideUnitSphere() * currentAmplitude() : Vec3(0);
  applied_ = rest + offset_;
  transform().setLocalPosition(applied_);
}

}  // namespace engine
