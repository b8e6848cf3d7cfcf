#include "level/DeactiveObjAccordingToLevel.h"

#include <string>

#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/message.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture.h"
#include "engine/storage/storage.h"
#include "level/hunt_banners.h"

namespace level {

namespace {

constexpr const char* kCutsceneNumber = "CutsceneNumber";

enum class Look { Kept, Green, Dirt };

// Levels 1 to 7 of either mode have a look of their own; later levels keep the scene's.
Look lookOf(int level) {
  switch (level) {
    case 1:
    case 3:
    case 4:
    case 7: return Look::Green;
    case 2:
    case 5:
    case 6: return Look::Dirt;
    default: return Look::Kept;
  }
}

void wearTexture(const std::shared_ptr<engine::Material>& material,
                 const std::shared_ptr<engine::Texture>& t) {
  if (material) material->setMainTexture(t);
}

}  // namespace

void DeactiveObjAccordingToLevel::DeactiveObjsAccordingToLevel::fields(engine::Fields& f) {
  ENGINE_FIELD(f, Objs);
}

void DeactiveObjAccordingToLevel::fields(engine::Fields& f) {
  ENGINE_FIELD(f, Env);
  ENGINE_FIELD(f, Cutscenes);
  ENGINE_FIELD(f, deactiveObjsAccordingToLevel);
  ENGINE_FIELD(f, LevelManagerObj);
  ENGINE_FIELD(f, GameManagerObj);
  ENGINE_FIELD(f, SkipButton);
}

const engine::MessageTableBase* DeactiveObjAccordingToLevel::messageTable() const {
  static const engine::MessageTable<DeactiveObjAccordingToLevel> table{
      {"SkipCutscene", &DeactiveObjAccordingToLevel::SkipCutscene},
      {"EnableSkipButton", &DeactiveObjAccordingToLevel::EnableSkipButton}};
  return &table;
}

void DeactiveObjAccordingToLevel::onCreate() {
  invoke("EnableSkipButton", kSkipButtonDelay);
  if (Env) Env->setActive(true);
  auto& store = engine().service<engine::Storage>().prefs();
  j = store.getInt(kCutsceneNumber, 0);

  hideHuntBanners(engine());

  int level = 0;
  const int mode = store.getInt("animalLevel", 0);
  if (mode == 0 || mode == 1) {
    level = store.getInt(mode == 0 ? "StartHerbilevel" : "StartCarnilevel", 0);
    if (mode == 0)
      engine::log::debug("Herbi Level: {}", level);
    else
      engine::log::debug("Carni Level: {}", level);
    // The level table plays a level never stored as the mode's first; the scene is dressed for it.
    if (level == 0) level = 1;
  }
  applyLook(level);
  // Only a level the table can play has object lists; any other plays the scene as it stands.
  if (level >= 1 && level <= 10) {
    const int b = mode == 1 ? level + 7 : level;
    engine::log::debug("A : {}", b - 1);
    switchOffList(b - 1);
    // b 10 (Herbi 10, and Carni 3 with it) and b 17 (Carni 10) clear one more list.
    if (b == 17 || b == 10) {
      engine::log::debug("n==9");
      switchOffList(b == 17 ? 13 : 6);
    }
  }

  startCutscene();
}

void DeactiveObjAccordingToLevel::applyLook(int level) {
  const Look look = lookOf(level);
  if (look == Look::Kept) return;
  const bool green = look == Look::Green;
  wearTexture(Ground, green ? GroundGreenTexture : GroundDurtTexture);
  wearTexture(Water, green ? WaterTextrue : WaterTransparentTexture);
  // A look without a sky of its own leaves the scene's sky as it is.
  if (const auto& sky = green ? Skybox_Green : Skybox_Dirt)
    engine().service<engine::RenderSettings>().setSkybox(sky);
}

void DeactiveObjAccordingToLevel::switchOffList(int index) {
  for (const auto& obj : engine::at(deactiveObjsAccordingToLevel, index, "deactiveObjsAccordingToLevel").Objs)
    if (obj) obj->setActive(false);
}

void DeactiveObjAccordingToLevel::startCutscene() {
  auto& store = engine().service<engine::Storage>().prefs();
  if (Cutscenes.empty()) {
    // Without a cutscene there is nothing to wait for: the hunt starts at once.
    engine::log::warning("DeactiveObjAccordingToLevel has no cutscenes; the hunt starts without one");
    store.setInt(kCutsceneNumber, 0);
    SkipCutscene();
    return;
  }
  const int count = static_cast<int>(Cutscenes.size());
  // A number stored by a build with more cutscenes starts the rotation again.
  if (j < 0 || j >= count) j = 0;
  if (const auto& cutscene = Cutscenes[static_cast<std::size_t>(j)]) cutscene->setActive(true);
  j = j + 1 >= count ? 0 : j + 1;
  store.setInt(kCutsceneNumber, j);
  engine::log::debug("J : {}", j);
}

void DeactiveObjAccordingToLevel::EnableSkipButton() {
  if (SkipButton) SkipButton->setActive(true);
}

void DeactiveObjAccordingToLevel::SkipCutscene() {
  // Once the hunt has it, a skip button still to come would skip nothing.
  cancelInvoke("EnableSkipButton");
  if (LevelManagerObj) LevelManagerObj->setActive(true);
  if (GameManagerObj) GameManagerObj->setActive(true);
  object().setActive(false);
  // Reported after the hand-over so that a scene missing one controller still leaves the cutscene.
  engine::contentCheck(LevelManagerObj && GameManagerObj,
                       "DeactiveObjAccordingToLevel lacks a controller object");
}

}  // namespace level
