/*
 * Keeps the sky and fog state and works out a sky colour for a direction and a visibility for a
 * distance. Setting a colour or gradient drops the sky material, while setting a material leaves
 * the three colours and baseMode_ alone, so clearing it brings the earlier sky back.
 */
#include "engine/render/render_settings.h"

#include <algorithm>
#include <cmath>

namespace engine {

void RenderSettings::setSkyColor(const Vec4& c) {
  skyMode_ = baseMode_ = SkyMode::Color;
  skyTop_ = skyHorizon_ = skyBottom_ = c;
  skybox_.reset();
}

void RenderSettings::setSkyGradient(const Vec4& top, const Vec4& horizon, const Vec4& bottom) {
  skyMode_ = baseMode_ = SkyMode::Gradient;
  skyTop_ = top;
  skyHorizon_ = horizon;
  skyBottom_ = bottom;
  skybox_.reset();
}

void RenderSettings::setSkybox(MaterialPtr material) {
  skybox_ = std::move(material);
  skyMode_ = skybox_ ? SkyMode::Material : baseMode_;
}

Vec4 RenderSettings::skyColorAt(float up) const {
  if (skyMode_ == SkyMode::Material && skybox_) return skybox_->color();
  float t = std::clamp(up, -1.0f, 1.0f);
  if (t >= 0) return glm::mix(skyHorizon_, skyTop_, t);
  // Here t is negative: up = -0.25 mixes a quarter of the bottom colour into the horizon colour.
  return glm::mix(skyHorizon_, skyBottom_, -t);
}

void RenderSettings::setFogRange(float start, float end) {
  fogStart_ = start;
  fogEnd_ = std::max(end, start + 0.001f);
}

float RenderSettings::fogVisibility(float distance) const {
  if (!fog_) return 1;
  float d = std::max(distance, 0.0f), f = 1;
  switch (fogMode_) {
    // With the range 0 to 300, a distance of 75 gives 225 / 300 = 0.75. Before the start this
    // exceeds 1 and past the end it is negative, so it relies on the clamp below.
    case FogMode::Linear: f = (fogEnd_ - d) / (fogEnd_ - fogStart_); break;
    case FogMode::Exponential: f = std::exp(-fogDensity_ * d); break;
    case FogMode::ExponentialSquared: f = std::exp(-(fogDensity_ * d) * (fogDensity_ * d)); break;
  }
  return std::clamp(f, 0.0f, 1.0f);
}

}  // namespace engine
