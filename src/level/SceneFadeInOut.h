#pragma once
// The hunting scene's full-screen fade overlay. While `sceneStarting` it fades towards clear;
// otherwise it shows the overlay and fades towards opaque black. The blend per frame is
// fadeSpeed x game frame time (clamped to 1), so time scale 0 freezes the fade.
#include "engine/core/object.h"

namespace engine {
class Image;
}

namespace level {

class SceneFadeInOut : public engine::Component {
 public:
  float fadeSpeed = 1.5f;                 // blend factor per game second
  engine::Ref<engine::Image> guiTexture;  // taken from this object when created
  bool sceneStarting = true;

  void FadeToClear();
  void FadeToBlack();
  // Enables the overlay image, then FadeToBlack().
  void EndScene();
  // FadeToClear(); at alpha 0.05 or less the overlay becomes transparent and disabled and
  // sceneStarting false.
  void StartScene();
  // The overlay's colour alpha (0 when there is no overlay image).
  float alpha() const;

  void onCreate() override;
  void onFrame() override;
  void fields(engine::Fields& f) override;
};

}  // namespace level
