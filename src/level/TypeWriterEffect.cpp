/*
 * Reveals a text in a label letter by letter, with the object's audio source enabled while typing
 * runs. ShowText stores the text and starts the routine that reads it.
 */
#include "level/TypeWriterEffect.h"

#include "engine/audio/audio_source.h"
#include "engine/core/content_error.h"
#include "engine/ui/graphic.h"

namespace level {

void TypeWriterEffect::fields(engine::Fields& f) {
  ENGINE_FIELD(f, delay);
  ENGINE_FIELD(f, fullText);
  ENGINE_FIELD(f, currentText);
  ENGINE_FIELD(f, Text);
}

void TypeWriterEffect::onCreate() { Instance = this; }

void TypeWriterEffect::ShowText(std::string text, engine::Ref<engine::Label> label) {
  engine::contentCheck(static_cast<bool>(label), "TypeWriterEffect.ShowText was given no label");
  Text = std::move(label);
  // The running routine reads fullText, so it must stop before that text is replaced.
  stopAllRoutines();
  fullText = std::move(text);
  currentText.clear();
  if (auto* audio = object().getComponent<engine::AudioSource>()) audio->setEnabled(true);
  routine_ = startRoutine(ShowTextRoutine());
}

engine::Routine TypeWriterEffect::ShowTextRoutine() {
  // Includes the full length: "Hi" shows as "", "H", "Hi" with two waits. The break skips a wait
  // after the last letter, so the audio goes off at once.
  for (std::size_t i = 0; i <= fullText.size(); ++i) {
    currentText = fullText.substr(0, i);
    Text->setText(currentText);
    if (i == fullText.size()) break;
    co_await engine::waitSeconds(delay);
  }
  if (auto* audio = object().getComponent<engine::AudioSource>()) audio->setEnabled(false);
}

}  // namespace level
