#pragma once
// A general typewriter: ShowText types a text into a label one letter per `delay` game seconds,
// with the audio source on its object (if any) playing while it types. A new ShowText restarts
// from the empty text.
#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {
class Label;
}

namespace level {

class TypeWriterEffect : public engine::Component {
 public:
  static inline engine::Ref<TypeWriterEffect> Instance;  // the last one created

  float delay = 0.1f;  // game seconds between letters
  std::string fullText;
  std::string currentText;
  engine::Ref<engine::Label> Text;  // the label being typed into

  // Types `text` into `label` from the empty text, stopping any typing in progress.
  void ShowText(std::string text, engine::Ref<engine::Label> label);

  void fields(engine::Fields& f) override;
  void onCreate() override;

 private:
  engine::Routine ShowTextRoutine();
  engine::RoutineId routine_ = 0;
};

}  // namespace level
