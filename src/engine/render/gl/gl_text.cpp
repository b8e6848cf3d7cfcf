#include "engine/render/gl/gl_text.h"

namespace engine::gl {

namespace {

// Breaks one paragraph (no "\n") greedily into lines no wider than maxWidth.
void wrapParagraph(Font& font, std::string_view p, int px, float maxWidth, std::vector<TextLine>& out) {
  std::size_t start = 0;
  while (start < p.size()) {
    // The longest run from `start` that fits, preferring to end before a space.
    std::size_t end = start, lastSpace = std::string_view::npos;
    float width = 0;
    std::uint32_t previous = 0;
    for (std::size_t i = start; i < p.size();) {
      std::size_t next = i;
      const std::uint32_t cp = nextCodepoint(p, next);
      width += (previous ? font.kerning(previous, cp, px) : 0) + font.glyph(cp, px).advance;
      previous = cp;
      if (width > maxWidth && end > start) break;
      if (p[i] == ' ') lastSpace = i;
      end = i = next;
    }
    if (end < p.size() && lastSpace != std::string_view::npos && lastSpace > start) end = lastSpace;
    std::string_view line = p.substr(start, end - start);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    out.push_back({line, font.width(line, px)});
    start = end;
    while (start < p.size() && p[start] == ' ') ++start;
  }
}

}  // namespace

std::vector<TextLine> layoutLines(Font& font, std::string_view text, int px, float maxWidth, bool wrap) {
  std::vector<TextLine> lines;
  std::size_t start = 0;
  for (;;) {
    std::size_t nl = text.find('\n', start);
    std::string_view p =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (wrap && maxWidth > 0 && !p.empty() && font.width(p, px) > maxWidth)
      wrapParagraph(font, p, px, maxWidth, lines);
    else
      lines.push_back({p, font.width(p, px)});
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

}  // namespace engine::gl
