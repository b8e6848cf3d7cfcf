#pragma once
// Text layout for the UI: lines broken at "\n" and, when wrapping, between words to fit a width.
// Private to the GL backend.
#include <string_view>
#include <vector>

#include "engine/render/gl/gl_font.h"

namespace engine::gl {

struct TextLine {
  std::string_view text;  // a view into the laid-out text
  float width = 0;        // pixels
};

// `maxWidth` <= 0 or `wrap` false: only "\n" breaks lines. Spaces where a line breaks are dropped.
std::vector<TextLine> layoutLines(Font& font, std::string_view text, int pixelSize, float maxWidth,
                                  bool wrap);

}  // namespace engine::gl
