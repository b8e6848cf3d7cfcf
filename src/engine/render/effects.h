#pragma once
// Camera screen effects: full-screen looks on a camera's object (infrared, night vision with
// presets, colour grading) that switch on and off with their enabled flag, and a screen shake that
// jitters the camera's local position. Each look says what it does to one colour (apply), which the
// window renderer does per pixel and the headless frame capture does to its background.
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Camera;

class ScreenEffect : public Component {
 public:
  bool on() const { return activeAndEnabled(); }
  void turnOn() { setEnabled(true); }
  void turnOff() { setEnabled(false); }
  // Linear RGB in [0, 1] in and out.
  virtual Vec3 apply(const Vec3& rgb) const = 0;
  // Appends every value apply() depends on, so that a drawer can keep what it baked from apply()
  // until one of them changes. False (the default) when the effect cannot say: it is then
  // baked afresh every frame.
  virtual bool settings(std::vector<float>& out) const {
    (void)out;
    return false;
  }
  // The effects that are on for a camera (on its object, in component order).
  static std::vector<ScreenEffect*> activeOn(const Camera& camera);
  static Vec3 applyAll(const Camera& camera, const Vec3& rgb);
};

// Heat look: brightness mapped from a cold colour to a hot one, blended in by strength.
class InfraredEffect : public ScreenEffect {
 public:
  float strength() const { return strength_; }
  void setStrength(float s) { strength_ = s < 0 ? 0 : (s > 1 ? 1 : s); }
  Vec3 coldColor{0.05f, 0.0f, 0.35f};
  Vec3 hotColor{1.0f, 0.85f, 0.2f};
  Vec3 apply(const Vec3& rgb) const override;
  bool settings(std::vector<float>& out) const override;

 private:
  float strength_ = 1;
};

enum class NightVisionPreset { Low, Medium, Full };

struct NightVisionLook {
  float brightness = 1;  // gain on the scene's brightness
  float noise = 0;       // grain amount in [0, 1]
  float vignette = 0;    // edge darkening in [0, 1]
  Vec3 tint{0.1f, 1.0f, 0.2f};
};

// Green amplified look. It fades in over real seconds (so it fades in a paused or slowed game too).
class NightVisionEffect : public ScreenEffect {
 public:
  static NightVisionLook look(NightVisionPreset preset);
  // Switches on with a preset; fadeSeconds 0 means at full strength at once.
  void turnOn(NightVisionPreset preset = NightVisionPreset::Full, float fadeSeconds = 0);
  NightVisionPreset preset() const { return preset_; }
  const NightVisionLook& currentLook() const { return look_; }
  // 0 to 1 while fading in; 1 once faded in.
  float strength() const { return strength_; }
  Vec3 apply(const Vec3& rgb) const override;
  bool settings(std::vector<float>& out) const override;

  void onEnable() override;
  void onFrame() override;

 private:
  NightVisionPreset preset_ = NightVisionPreset::Full;
  NightVisionLook look_ = look(NightVisionPreset::Full);
  float fadeSeconds_ = 0;
  float strength_ = 1;
  bool fadePending_ = false;
};

// Colour curves: saturation and contrast around mid grey, an exposure offset, and a tint.
class ColorGrading : public ScreenEffect {
 public:
  float saturation = 1;  // 0 = grey, 1 = unchanged
  float contrast = 1;    // 1 = unchanged
  float brightness = 0;  // added after contrast
  Vec3 tint{1, 1, 1};
  Vec3 apply(const Vec3& rgb) const override;
  bool settings(std::vector<float>& out) const override;
};

// Shakes its object's local position: a random offset of up to the amplitude (metres), falling
// linearly to 0 over the duration in game seconds (frozen at time scale 0). When the shake ends or
// the component is disabled, the object is back at its rest position; a position set by someone
// else during the shake becomes the new rest.
class ScreenShake : public Component {
 public:
  // Starts or restarts a shake; amplitude and duration below 0 are taken as 0 (no shake), and
  // so is a shake with a NaN or infinite value.
  void shake(float amplitude, float duration);
  // Ends the shake now and puts the object back at rest.
  void stop();
  bool shaking() const { return remaining_ > 0; }
  // The amplitude now (falls to 0) and the offset applied this frame.
  float currentAmplitude() const;
  const Vec3& offset() const { return offset_; }

  void onLateFrame() override;
  void onDisable() override { stop(); }

 private:
  Vec3 restPosition() const;

  float amplitude_ = 0;
  float duration_ = 0;
  float remaining_ = 0;
  Vec3 offset_{0};
  Vec3 applied_{0};  // the local position right after the offset was applied
  Vec3 rest_{0};     // the local position without the offset (kept, not recomputed: no drift)
};

}  // namespace engine
