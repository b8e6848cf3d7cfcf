/*
 * Types the briefing and holds the level back until the player dismisses it. Messenger starts the
 * typing routine, onFrame waits for the full text and shows the button, and DeActive then releases
 * the rifle and sets the flags that LevelManager and Timer wait for.
 */
#include "level/TextTyper.h"

#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "level/CutSceneManager.h"
#include "level/LevelManager.h"
#include "level/typing.h"
#include "rifle/Gun.h"

void TextTyper::fields(engine::Fields& f) {
  ENGINE_FIELD(f, letterPause);
  ENGINE_FIELD(f, textComp);
  ENGINE_FIELD(f, Instructions);
  ENGINE_FIELD(f, CutScene);
  ENGINE_FIELD(f, timer);
  ENGINE_FIELD(f, ControlsRig);
  ENGINE_FIELD(f, Dimg);
  ENGINE_FIELD(f, button);
  ENGINE_FIELD(f, once);
  ENGINE_FIELD(f, message);
  ENGINE_FIELD(f, activeGun);
  ENGINE_FIELD(f, levelManager);
  ENGINE_FIELD(f, RunUpdate);
}

const engine::MessageTableBase* TextTyper::messageTable() const {
  static const engine::MessageTable<TextTyper> table{{"DeActive", &TextTyper::DeActive},
                                                     {"Messenger", &TextTyper::Messenger}};
  return &table;
}

// Leaves once, message and typed_ alone, because GameLogic may already have called Messenger from
// LevelManager::onCreate. It relies on finalSniper having been chosen there.
void TextTyper::onStart() {
  levelManager = object().getComponent<level::LevelManager>();
  // The rifle waits, switched off, until the player dismisses the briefing.
  if (levelManager && levelManager->finalSniper) {
    activeGun = levelManager->finalSniper->getComponentInChildren<Footsteps::Gun>(true);
    if (activeGun) activeGun->setEnabled(false);
  }
  // Static, so it may still be true from an earlier briefing.
  chkTrue = false;
  RunUpdate = true;
}

void TextTyper::Messenger(std::string text) {
  once = true;
  message = std::move(text);
  typed_ = false;
  // A new briefing replaces one still being typed rather than interleaving with it.
  if (typing_) stopRoutine(typing_);
  // The whole message in: the button may show even when the label did not start empty.
  typing_ = startRoutine(level::typeLetters(textComp, message, letterPause, [this](bool last) {
    if (last) typed_ = true;
  }));
  // An empty text has no last letter, so it counts as typed at once.
  if (message.empty()) typed_ = true;
  engine::contentCheck(static_cast<bool>(Instructions), "TextTyper has no Instructions panel");
  Instructions->setActive(true);
}

void TextTyper::onFrame() {
  if (!once) return;
  bool complete = typed_ || (textComp && textComp->text() == message);
  if (!complete) return;
  // Cleared before the check, so a missing button is reported once and not every frame.
  once = false;
  engine::contentCheck(static_cast<bool>(button), "TextTyper has no continue button");
  button->setActive(true);
}

void TextTyper::DeActive() {
  engine::contentCheck(static_cast<bool>(levelManager), "TextTyper found no LevelManager on its object");
  if (levelManager->cutscene) levelManager->cutscene->Set_Active(levelManager->animalType, false);
  levelManager->ActiveLevels();
  if (levelManager->finalSniper) levelManager->finalSniper->setActive(true);
  if (ControlsRig) ControlsRig->setActive(true);
  if (activeGun) activeGun->setEnabled(true);
  chkTrue = true;
  // Set after the level's objects and the rifle are on, because this starts the countdown.
  level::LevelManager::levelsActivated = true;
  if (Dimg)
    if (auto* dimCanvas = Dimg->getComponentInParent<engine::Canvas>()) dimCanvas->setInputEnabled(false);
  // Checked last, so a missing panel cannot keep the level from going live.
  engine::contentCheck(static_cast<bool>(Instructions), "TextTyper has no Instructions panel");
  Instructions->setActive(false);
}
