/*
 * Moves the overlay image's colour one blend step per frame, with sceneStarting choosing between
 * clear and black. Both directions share blendTowards, and a missing image is skipped.
 */
#include "level/SceneFadeInOut.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/ui/graphic.h"

namespace level {

namespace {
constexpr engine::Vec4 kClear{0, 0, 0, 0};
constexpr engine::Vec4 kBlack{0, 0, 0, 1};
}  // namespace

void SceneFadeInOut::onCreate() { guiTexture = object().getComponent<engine::Image>(); }

void SceneFadeInOut::onFrame() {
  if (sceneStarting)
    FadeToClear();
  else
    EndScene();
}

// The blend follows scaled game time, so a paused game (scale 0) holds the overlay where it is.
static void blendTowards(engine::Image& image, const engine::Vec4& goal, float factor) {
  // At fadeSpeed 1.5 and a 0.02 s frame the factor is 0.03, so alpha 1 drops to 0.97. The clamp
  // keeps a very long frame from overshooting the goal.
  float t = std::clamp(factor, 0.0f, 1.0f);
  image.setColor(image.color() + (goal - image.color()) * t);
}

void SceneFadeInOut::FadeToClear() {
  if (guiTexture) blendTowards(*guiTexture, kClear, fadeSpeed * engine().time().delta());
}

void SceneFadeInOut::FadeToBlack() {
  if (guiTexture) blendTowards(*guiTexture, kBlack, fadeSpeed * engine().time().delta());
}

void SceneFadeInOut::EndScene() {
  if (guiTexture) guiTexture->setEnabled(true);
  FadeToBlack();
}

void SceneFadeInOut::StartScene() {
  FadeToClear();
  // Each step covers a fraction of what is left, so alpha nears 0 without landing on it; the
  // threshold ends the fade.
  if (guiTexture && guiTexture->color().w <= 0.05f) {
    guiTexture->setColor(kClear);
    guiTexture->setEnabled(false);
    sceneStarting = false;
  }
}

float SceneFadeInOut::alpha() const { return guiTexture ? guiTexture->color().w : 0.0f; }

void SceneFadeInOut::fields(engine::Fields& f) {
  ENGINE_FIELD(f, fadeSpeed);
  ENGINE_FIELD(f, guiTexture);
  ENGINE_FIELD(f, sceneStarting);
}

}  // namespace level
