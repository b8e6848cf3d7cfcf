/*
 * Types a text into a label as a routine that gives control back to the engine after each letter.
 */
#include "level/typing.h"

#include "engine/core/content_error.h"
#include "engine/ui/graphic.h"

namespace level {

engine::Routine typeLetters(engine::Ref<engine::Label> label, std::string text, float pause,
                            std::function<void(bool last)> afterEach) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Checked for each letter, since the label can go away during the waits.
    engine::contentCheck(static_cast<bool>(label), "the briefing typer has no text label");
    label->setText(label->text() + text[i]);
    afterEach(i + 1 == text.size());
    co_await engine::nextFrame();
    co_await engine::waitSeconds(pause);
  }
}

}  // namespace level
