#pragma once
// Private to this folder: the letter-by-letter typing both generations' briefing typers share.
#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Label;
}

namespace level {

// Appends the characters of `text` to `label` one at a time, calls `afterEach(last)` after each,
// then waits one frame and `pause` game seconds. A label that is gone is a content error that ends
// the typing.
engine::Routine typeLetters(engine::Ref<engine::Label> label, std::string text, float pause,
                            std::function<void(bool last)> afterEach);

}  // namespace level
