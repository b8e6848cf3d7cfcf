#include "actors/SelfDamage.h"

#include <cmath>

#include "actors/PlayerDeath.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/overlay.h"
#include "level/SceneFadeInOut.h"
#include "platform/first_person_controller.h"

namespace actors {
namespace {

constexpr float kDeathHealth = 0.01f;  // health at or below this is death
constexpr float kStun = 10;            // degrees of view jolt per strike

}  // namespace

void SelfDamage::onStart() { gameOver = false; }

void SelfDamage::Damage(float d) {
  // A NaN strike would leave the player neither alive nor dead; a healing strike stops at full.
  if (std::isnan(d)) return;
  health = std::fmin(health - d, 1.0f);
  auto* controller = object().getComponent<platform::FirstPersonController>();
  if (controller) controller->stunY = kStun;
  if (healthFill) healthFill->setFillAmount(std::fmax(health, 0.0f));
  hitalpha = 1;
  if (health <= kDeathHealth) {
    if (auto* fade = engine().findFirst<level::SceneFadeInOut>()) fade->sceneStarting = false;
    gameOver = true;
    engine().service<engine::Device>().vibrate();
    if (auto* roll = object().getComponent<PlayerDeath>()) roll->setEnabled(true);
    return;
  }
  if (auto* source = object().getComponent<engine::AudioSource>(); source && playerHit)
    source->playOneShot(playerHit);
}

void SelfDamage::onOverlay() {
  hitalpha += (0 - hitalpha) / 100;
  if (!TextureDamage) return;
  auto& overlay = engine().service<engine::Overlay>();
  auto& screen = engine().service<engine::Screen>();
  const engine::Vec4 before = overlay.color();
  overlay.setColor(engine::Vec4(1, 1, 1, hitalpha));
  overlay.drawTexture(
      engine::Rect{0, 0, static_cast<float>(screen.width()), static_cast<float>(screen.height())},
      TextureDamage);
  // The tint is this overlay's alone: what others draw later in the frame keeps its colour.
  overlay.setColor(before);
}

void SelfDamage::fields(engine::Fields& f) {
  ENGINE_FIELD(f, playerHit);
  ENGINE_FIELD(f, healthFill);
  ENGINE_FIELD(f, health);
  ENGINE_FIELD(f, hitalpha);
}

}  // namespace actors
