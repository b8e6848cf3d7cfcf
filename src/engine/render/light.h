#pragma once
// Lights: a directional light (the sun; shines along its object's +Z) or a point or spot light at
// its object's position. Colour is linear RGB in [0, 1]; intensity multiplies it.
#include "engine/core/object.h"

namespace engine {

enum class LightType { Directional, Point, Spot };
enum class ShadowMode { None, Hard, Soft };

class Light : public Component {
 public:
  explicit Light(LightType type = LightType::Directional) : type_(type) {}

  LightType type() const { return type_; }
  void setType(LightType t) { type_ = t; }
  const Vec3& color() const { return color_; }
  void setColor(const Vec3& c) { color_ = c; }
  // At least 0.
  float intensity() const { return intensity_; }
  void setIntensity(float i) { intensity_ = i < 0 ? 0 : i; }
  // Point and spot lights: reach in metres (at least 0); spot: full cone angle in degrees.
  float range() const { return range_; }
  void setRange(float r) { range_ = r < 0 ? 0 : r; }
  float spotAngle() const { return spotAngle_; }
  void setSpotAngle(float degrees) { spotAngle_ = degrees < 1 ? 1 : (degrees > 179 ? 179 : degrees); }
  ShadowMode shadows() const { return shadows_; }
  void setShadows(ShadowMode s) { shadows_ = s; }
  // The direction the light travels (directional and spot lights).
  Vec3 direction() const { return transform().forward(); }

 private:
  LightType type_;
  Vec3 color_{1, 0.96f, 0.84f};
  float intensity_ = 1;
  float range_ = 10;
  float spotAngle_ = 30;
  ShadowMode shadows_ = ShadowMode::None;
};

}  // namespace engine
