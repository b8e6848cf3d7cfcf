#include "content/toolkit/clip_authoring.h"

#include <algorithm>
#include <cmath>

#include "engine/core/content_error.h"

namespace content::kit {
namespace {

constexpr float kPi = 3.14159265358979f;

bool finite(const engine::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float fraction(float x) { return x - std::floor(x); }

void checkGait(const Gait& g, std::string_view name) {
  auto check = [&](bool ok, std::string_view what) {
    engine::contentCheck(ok, fmt::format("gait \"{}\": {}", name, what));
  };
  check(std::isfinite(g.cycleSeconds) && g.cycleSeconds > 0, "the cycle must last a finite time above 0");
  check(std::isfinite(g.duty) && g.duty > 0 && g.duty < 1, "the duty must lie strictly between 0 and 1");
  check(std::isfinite(g.stride) && g.stride >= 0, "the stride must be finite and at least 0");
  check(std::isfinite(g.bodyBob) && g.bodyBob >= 0, "the body bob must be finite and at least 0");
  check(g.samples >= 4, "a cycle needs at least 4 keys");
  check(!g.legs.empty(), "a gait needs at least one leg");
  for (const GaitLeg& leg : g.legs) {
    check(std::isfinite(leg.phase) && std::isfinite(leg.kneeBend), "leg \"" + leg.hip + "\" is not finite");
    check(std::isfinite(leg.length) && leg.length > 0 && g.stride * g.duty < 2 * leg.length,
          "leg \"" + leg.hip +
              "\" is too short for its sweep (stride * duty must stay below twice its length)");
  }
}

}  // namespace

ClipAuthor::ClipAuthor(const Skeleton& skeleton, std::string name, float lengthSeconds, engine::WrapMode wrap)
    : skeleton_(&skeleton) {
  engine::contentCheck(std::isfinite(lengthSeconds) && lengthSeconds >= 0,
                       fmt::format("clip \"{}\": length {} is not a finite time", name, lengthSeconds));
  clip_ = std::make_shared<engine::AnimationClip>(std::move(name), lengthSeconds, wrap);
}

float ClipAuthor::checkedTime(float time) const {
  engine::contentCheck(
      std::isfinite(time) && time >= 0 && time <= clip_->length(),
      fmt::format("clip \"{}\": key time {} is outside 0..{}", clip_->name(), time, clip_->length()));
  return time;
}

ClipAuthor& ClipAuthor::turn(std::string_view bone, float time, const engine::Vec3& eulerDegrees) {
  const auto& b = skeleton_->bone(bone);
  engine::contentCheck(finite(eulerDegrees),
                       fmt::format("clip \"{}\": a turn of \"{}\" is not finite", clip_->name(), bone));
  clip_->addRotation(b.path, checkedTime(time), b.restRotation * engine::quatFromEuler(eulerDegrees));
  return *this;
}

ClipAuthor& ClipAuthor::shift(std::string_view bone, float time, const engine::Vec3& offset) {
  const auto& b = skeleton_->bone(bone);
  engine::contentCheck(finite(offset),
                       fmt::format("clip \"{}\": a shift of \"{}\" is not finite", clip_->name(), bone));
  clip_->addPosition(b.path, checkedTime(time), b.restPosition + offset);
  return *this;
}

ClipAuthor& ClipAuthor::scale(std::string_view bone, float time, const engine::Vec3& s) {
  const auto& b = skeleton_->bone(bone);
  engine::contentCheck(finite(s),
                       fmt::format("clip \"{}\": a scale of \"{}\" is not finite", clip_->name(), bone));
  clip_->addScale(b.path, checkedTime(time), s);
  return *this;
}

ClipAuthor& ClipAuthor::rest(float time) {
  checkedTime(time);
  for (const auto& b : skeleton_->bones()) {
    clip_->addPosition(b.path, time, b.restPosition);
    clip_->addRotation(b.path, time, b.restRotation);
  }
  return *this;
}

Gait walkGait(std::vector<GaitLeg> legs, std::string body, float stride, float cycleSeconds) {
  Gait g;
  g.legs = std::move(legs);
  g.body = std::move(body);
  g.stride = stride;
  g.cycleSeconds = cycleSeconds;
  g.duty = 0.65f;
  g.bodyBob = 0.02f;
  return g;
}

Gait runGait(std::vector<GaitLeg> legs, std::string body, float stride, float cycleSeconds) {
  Gait g = walkGait(std::move(legs), std::move(body), stride, cycleSeconds);
  g.duty = 0.35f;
  g.bodyBob = 0.06f;
  for (GaitLeg& leg : g.legs) leg.kneeBend *= 1.5f;
  return g;
}

LegPose legPose(const Gait& gait, const GaitLeg& leg, float cycle) {
  const float u = fraction(cycle - leg.phase);
  // While a foot is down the body passes over it at the gait's speed: the foot sweeps back by
  // speed * duty * cycle = stride * duty.
  const float sweep = gait.stride * gait.duty;
  const float half = sweep * 0.5f;
  LegPose pose;
  float forward;  // the foot's distance ahead of the hip, metres
  if (u < gait.duty) {
    pose.planted = true;
    forward = half - sweep * (u / gait.duty);
  } else {
    // In the air it swings forward, easing in and out, with the knee bent most at mid-swing.
    const float s = (u - gait.duty) / (1 - gait.duty);
    const float eased = s * s * (3 - 2 * s);
    forward = -half + sweep * eased;
    pose.kneeBend = leg.kneeBend * std::sin(kPi * s);
  }
  // A leg hanging along -y and pitched by a (about +x) puts the foot at z = -length * sin(a).
  pose.hipPitch = -std::asin(forward / leg.length) * 180.0f / kPi;
  return pose;
}

// The cycle points (0..1) a leg is keyed at: even samples plus its touch-down and lift-off, so that
// interpolation between keys never blends a planted foot with a swinging one (it would slide).
std::vector<float> legKeys(const Gait& gait, const GaitLeg& leg) {
  std::vector<float> keys;
  for (int k = 0; k < gait.samples; ++k)
    keys.push_back(static_cast<float>(k) / static_cast<float>(gait.samples));
  keys.push_back(fraction(leg.phase));
  keys.push_back(fraction(leg.phase + gait.duty));
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end(), [](float a, float b) { return b - a < 1e-5f; }),
             keys.end());
  return keys;
}

std::shared_ptr<engine::AnimationClip> gaitClip(const Skeleton& skeleton, std::string name,
                                                const Gait& gait) {
  checkGait(gait, name);
  ClipAuthor author(skeleton, std::move(name), gait.cycleSeconds, engine::WrapMode::Loop);
  for (const GaitLeg& leg : gait.legs) {
    std::vector<float> keys = legKeys(gait, leg);
    keys.push_back(1);  // the last key repeats the first exactly, so the loop has no seam
    for (float cycle : keys) {
      const LegPose p = legPose(gait, leg, cycle < 1 ? cycle : 0);
      author.turn(leg.hip, cycle * gait.cycleSeconds, {p.hipPitch, 0, 0});
      if (!leg.knee.empty()) author.turn(leg.knee, cycle * gait.cycleSeconds, {p.kneeBend, 0, 0});
    }
  }
  if (!gait.body.empty())
    for (int k = 0; k <= gait.samples; ++k) {
      // Highest twice per cycle, as the legs pass under the body.
      const float cycle = static_cast<float>(k % gait.samples) / static_cast<float>(gait.samples);
      const float time = gait.cycleSeconds * static_cast<float>(k) / static_cast<float>(gait.samples);
      author.shift(gait.body, time, {0, gait.bodyBob * 0.5f * (1 - std::cos(4 * kPi * cycle)), 0});
    }
  return author.clip();
}

}  // namespace content::kit
