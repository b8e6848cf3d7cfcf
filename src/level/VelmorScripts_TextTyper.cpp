/*
 * Runs a level briefing: FncStart holds the rifle back, Messenger types the description and opens
 * the panel, and DeActive closes the panel and gives the rifle and touch controls back. The typing
 * is a routine that outlives the Messenger call, so its id is kept for the next message to stop
 * it.
 */
#include "level/VelmorScripts_TextTyper.h"

#include "data/SO_MainManager.h"
#include "engine/core/content_error.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "level/typing.h"
#include "rifle/Gun.h"

namespace VelmorScripts {

void TextTyper::fields(engine::Fields& f) {
  ENGINE_FIELD(f, letterPause);
  ENGINE_FIELD(f, textComp);
  ENGINE_FIELD(f, txtReward);
  ENGINE_FIELD(f, Instructions);
  ENGINE_FIELD(f, ControlsRig);
  ENGINE_FIELD(f, button);
  ENGINE_FIELD(f, once);
  ENGINE_FIELD(f, message);
  ENGINE_FIELD(f, activeGun);
}

const engine::MessageTableBase* TextTyper::messageTable() const {
  // Built on the first call and shared by every instance. The strings are the names the two
  // methods are reached by, so they must stay in step with whatever sends them.
  static const engine::MessageTable<TextTyper> table{{"DeActive", &TextTyper::DeActive},
                                                     {"Messenger", &TextTyper::Messenger}};
  return &table;
}

void TextTyper::FncStart() {
  if (activeGun) activeGun->setEnabled(false);
  chkTrue = false;
}

void TextTyper::Messenger(std::string text) {
  once = true;
  message = std::move(text);
  // Two routines appending to one label would mix their letters, so the earlier one stops first.
  // Letters it already typed stay in the label.
  if (typing_) stopRoutine(typing_);
  // The button shows once the whole message is in, also on a label that did not start empty.
  typing_ = startRoutine(level::typeLetters(textComp, message, letterPause, [this](bool last) {
    if (last || (textComp && textComp->text() == message)) {
      engine::contentCheck(static_cast<bool>(button), "TextTyper has no continue button");
      button->setActive(true);
    }
  }));
  engine::contentCheck(static_cast<bool>(Instructions), "TextTyper has no Instructions panel");
  Instructions->setActive(true);
  if (txtReward) txtReward->setText(std::to_string(SO_MainManager::Instance()->GetLevelPassRewardValue()));
}

void TextTyper::DeActive() {
  if (ControlsRig) ControlsRig->setActive(true);
  if (activeGun) activeGun->setEnabled(true);
  chkTrue = true;
  engine::contentCheck(static_cast<bool>(Instructions), "TextTyper has no Instructions panel");
  if (auto* canvas = Instructions->getComponentInParent<engine::Canvas>()) canvas->setInputEnabled(false);
  Instructions->setActive(false);
}

}  // namespace VelmorScripts
