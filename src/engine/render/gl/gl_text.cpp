#include "engine/render/gl/gl_text.h"

namespace engine::gl {

namespace {

// Breaks one paragraph (no "\n") greedily into lines no wider than maxWidth, measuring each
// glyph once: `upTo[k]` is the width of the line's text up to and including its k-th glyph.
void wrapParagraph(Font& font, std::string_view p, int px, float maxWidth, std::vector<TextLine>& out) {
  std::vector<std::size_t> ends;  // byte offset after each glyph of the line being laid out
  std::vector<float> upTo;
  std::size_t start = 0;
  while (start < p.size()) {
    // The longest run from `start` that fits, preferring to end before a space.
    std::size_t end = start, lastSpace = std::string_view::npos;
    float width = 0;
    std::uint32_t previous = 0;
    ends.clear();
    upTo.clear();
    for (std::size_t i = start; i < p.size();) {
      std::size_t next = i;
      const std::uint32_t cp = nextCodepoint(p, next);
      width += (previous ? font.kerning(previous, cp, px) : 0) + font.glyph(cp, px).advance;
      previous = cp;
      if (width > maxWidth && end > start) break;
      if (p[i] == ' ') lastSpace = i;
      ends.push_back(next);
      upTo.push_back(width);
      end = i = next;
    }
    if (start == 0 && end == p.size()) {  // it all fits: one line, as it stands
      out.push_back({p, width});
      return;
    }
    if (end < p.size() && lastSpace != std::string_view::npos && lastSpace > start) end = lastSpace;
    std::string_view line = p.substr(start, end - start);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    // The width up to the line's last glyph, as measured on the way.
    float lineWidth = 0;
    for (std::size_t k = 0; k < ends.size() && ends[k] <= start + line.size(); ++k) lineWidth = upTo[k];
    out.push_back({line, lineWidth});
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
    // Each paragraph is measured once, glyph by glyph, wrapping as it goes.
    if (wrap && maxWidth > 0 && !p.empty())
      wrapParagraph(font, p, px, maxWidth, lines);
    else
      lines.push_back({p, font.width(p, px)});
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

}  // namespace engine::gl
