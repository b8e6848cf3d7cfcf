#pragma once
// A TrueType font rasterised on demand into one glyph atlas (8-bit coverage), at the exact pixel
// sizes asked for so text stays crisp. Private to the GL backend.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::gl {

class Font {
 public:
  static constexpr int kAtlasSide = 1024;
  // Pixel sizes are clamped to this range.
  static constexpr int kMinSize = 4;
  static constexpr int kMaxSize = 256;

  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Reads a .ttf file; false with one logged error when it cannot be read or parsed.
  bool load(const std::string& path);
  bool loaded() const { return !file_.empty(); }

  struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas rectangle, v0 at the bitmap's top row
    int width = 0, height = 0;             // bitmap pixels
    int left = 0, top = 0;                 // offsets from the pen: right, and up from the baseline
    float advance = 0;                     // pen advance in pixels
  };
  // The glyph at a pixel size (em height), rasterised on first use. When the atlas is full it is
  // emptied at the next beginFrame(); until then new glyphs come back blank.
  const Glyph& glyph(std::uint32_t codepoint, int pixelSize);
  float kerning(std::uint32_t left, std::uint32_t right, int pixelSize) const;
  float ascent(int pixelSize) const;
  float lineHeight(int pixelSize) const;
  // Text width of one line (no wrapping), in pixels.
  float width(std::string_view utf8, int pixelSize);

  void beginFrame();
  // The atlas texture, uploaded when glyphs were added.
  GLuint texture();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::vector<unsigned char> file_;
  std::vector<unsigned char> atlas_;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
  bool full_ = false;
  bool dirty_ = true;
  GLuint texture_ = 0;
};

// The next code point of UTF-8 text at `i` (advanced past it); U+FFFD for a malformed sequence.
std::uint32_t nextCodepoint(std::string_view text, std::size_t& i);

}  // namespace engine::gl
