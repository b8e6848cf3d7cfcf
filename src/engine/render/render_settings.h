#pragma once
// Scene-wide look: the sky (a colour, a three-colour gradient or a sky material), distance fog and
// ambient light. One per engine; colours are RGBA in [0, 1]; fog distances in metres.
#include <string>

#include "engine/core/engine.h"
#include "engine/render/material.h"

namespace engine {

enum class SkyMode { Color, Gradient, Material };
enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings : public Service {
 public:
  explicit RenderSettings(Engine&) {}

  // --- sky ---
  SkyMode skyMode() const { return skyMode_; }
  void setSkyColor(const Vec4& c);
  void setSkyGradient(const Vec4& top, const Vec4& horizon, const Vec4& bottom);
  // A sky material (its colour stands for the sky where nothing else is drawn); nullptr goes back to
  // the colour or gradient set before.
  void setSkybox(MaterialPtr material);
  const MaterialPtr& skybox() const { return skybox_; }
  const Vec4& skyTop() const { return skyTop_; }
  const Vec4& skyHorizon() const { return skyHorizon_; }
  const Vec4& skyBottom() const { return skyBottom_; }
  // The sky seen in a direction `up` from -1 (straight down) to 1 (straight up).
  Vec4 skyColorAt(float up) const;

  // --- fog ---
  bool fog() const { return fog_; }
  void setFog(bool on) { fog_ = on; }
  FogMode fogMode() const { return fogMode_; }
  void setFogMode(FogMode m) { fogMode_ = m; }
  const Vec4& fogColor() const { return fogColor_; }
  void setFogColor(const Vec4& c) { fogColor_ = c; }
  // Exponential modes; at least 0.
  float fogDensity() const { return fogDensity_; }
  void setFogDensity(float d) { fogDensity_ = d < 0 ? 0 : d; }
  // Linear mode: fog starts at `start` and is full at `end` (end kept beyond start).
  float fogStart() const { return fogStart_; }
  float fogEnd() const { return fogEnd_; }
  void setFogRange(float start, float end);
  // How much of the scene's own colour survives at a distance: 1 near (or fog off), 0 fully fogged.
  float fogVisibility(float distance) const;

  // --- ambient light ---
  const Vec4& ambientLight() const { return ambient_; }
  void setAmbientLight(const Vec4& c) { ambient_ = c; }
  float ambientIntensity() const { return ambientIntensity_; }
  void setAmbientIntensity(float i) { ambientIntensity_ = i < 0 ? 0 : i; }

 private:
  SkyMode skyMode_ = SkyMode::Color;
  SkyMode baseMode_ = SkyMode::Color;  // what the sky is without a material
  Vec4 skyTop_{0.36f, 0.55f, 0.85f, 1};
  Vec4 skyHorizon_{0.36f, 0.55f, 0.85f, 1};
  Vec4 skyBottom_{0.36f, 0.55f, 0.85f, 1};
  MaterialPtr skybox_;
  bool fog_ = false;
  FogMode fogMode_ = FogMode::ExponentialSquared;
  Vec4 fogColor_{0.5f, 0.5f, 0.5f, 1};
  float fogDensity_ = 0.01f;
  float fogStart_ = 0;
  float fogEnd_ = 300;
  Vec4 ambient_{0.2f, 0.2f, 0.2f, 1};
  float ambientIntensity_ = 1;
};

}  // namespace engine
