/*
 * Decodes UTF-8, rasterises glyphs with stb_truetype into a CPU-side atlas and uploads that to a
 * GL texture. glyph() fills the atlas shelf by shelf and remembers the result per code point and
 * size; width() goes through it as well, so measuring text also rasterises it. New glyphs mark the
 * atlas dirty, and texture() uploads it when next asked, so it has to be called after the glyphs
 * of a draw were requested. A full atlas is emptied in beginFrame(), which makes earlier glyph
 * references and atlas coordinates invalid.
 */
#include "engine/render/gl/gl_font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"

namespace engine::gl {

struct Font::Impl {
  stbtt_fontinfo info{};
};

namespace {

int clampSize(int px) { return std::clamp(px, Font::kMinSize, Font::kMaxSize); }

}  // namespace

// Needs i < s.size(). The lead byte tells how many continuation bytes follow, and each of those
// adds six bits. For C3 A9, extra is 1, the lead keeps 3, and (3 << 6) | 0x29 gives U+00E9.
std::uint32_t nextCodepoint(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i++);
  if (c < 0x80) return c;
  int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0) return 0xFFFD;
  std::uint32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so the next call decodes it as the start of a character.
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp > 0x10FFFF ? 0xFFFD : cp;
}

Font::Font()
    : impl_(std::make_unique<Impl>()), atlas_(static_cast<std::size_t>(kAtlasSide) * kAtlasSide, 0) {}

Font::~Font() {
  if (texture_) glDeleteTextures(1, &texture_);
}

bool Font::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty() ||
      !stbtt_InitFont(&impl_->info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
    log::error("Cannot read the font \"{}\"; text is not drawn", path);
    // An empty file_ is what loaded() tests, so after a failure the other methods take their
    // no-font path.
    file_.clear();
    return false;
  }
  file_ = std::move(bytes);
  // The font info points into the bytes: set it up again on their final home.
  stbtt_InitFont(&impl_->info, file_.data(), stbtt_GetFontOffsetForIndex(file_.data(), 0));
  return true;
}

const Font::Glyph& Font::glyph(std::uint32_t codepoint, int pixelSize) {
  static const Glyph kBlank;
  if (!loaded()) return kBlank;
  pixelSize = clampSize(pixelSize);
  // Sizes are at most 256 and fit the low 16 bits: 'A' (0x41) at 32 pixels gives 0x410020.
  const std::uint64_t key =
      (static_cast<std::uint64_t>(codepoint) << 16) | static_cast<std::uint64_t>(pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  if (full_) return kBlank;
  const float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(pixelSize));
  int index = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
  // The test for '?' ends the recursion when the font lacks that too; glyph 0 is then used.
  if (index == 0 && codepoint != '?') return glyph('?', pixelSize);  // not in the font
  int advance = 0, lsb = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphHMetrics(&impl_->info, index, &advance, &lsb);
  stbtt_GetGlyphBitmapBox(&impl_->info, index, scale, scale, &x0, &y0, &x1, &y1);
  Glyph g;
  g.width = x1 - x0;
  g.height = y1 - y0;
  g.left = x0;
  // Bitmap rows count downwards from the baseline, so y0 = -20 means 20 pixels above it.
  g.top = -y0;
  g.advance = advance * scale;
  // A glyph without ink, such as a space, takes no atlas room but is still cached for its advance.
  if (g.width > 0 && g.height > 0) {
    // The shelf is used up: at shelfX_ 1000, a glyph 30 wide would need 1031 of 1024, so a new
    // shelf starts below the tallest glyph of this one.
    if (shelfX_ + g.width + 1 > kAtlasSide) {
      shelfX_ = 1;
      shelfY_ += shelfHeight_ + 1;
      shelfHeight_ = 0;
    }
    if (shelfY_ + g.height + 1 > kAtlasSide) {
      log::warning("The glyph atlas is full; it starts afresh next frame");
      full_ = true;
      return kBlank;
    }
    stbtt_MakeGlyphBitmap(&impl_->info, &atlas_[static_cast<std::size_t>(shelfY_) * kAtlasSide + shelfX_],
                          g.width, g.height, kAtlasSide, scale, scale, index);
    const float side = kAtlasSide;
    g.u0 = shelfX_ / side;
    g.v0 = shelfY_ / side;
    g.u1 = (shelfX_ + g.width) / side;
    g.v1 = (shelfY_ + g.height) / side;
    // The empty texel between neighbours keeps linear filtering from picking up the next glyph's
    // edge.
    shelfX_ += g.width + 1;
    shelfHeight_ = std::max(shelfHeight_, g.height);
    dirty_ = true;
  }
  // References into an unordered_map survive later insertions, so the result stays good until
  // beginFrame() clears the map.
  return glyphs_.emplace(key, g).first->second;
}

float Font::kerning(std::uint32_t left, std::uint32_t right, int pixelSize) const {
  if (!loaded()) return 0;
  const float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(clampSize(pixelSize)));
  return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right)) * scale;
}

float Font::ascent(int pixelSize) const {
  if (!loaded()) return static_cast<float>(pixelSize);
  int a = 0, d = 0, gap = 0;
  stbtt_GetFontVMetrics(&impl_->info, &a, &d, &gap);
  return a * stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(clampSize(pixelSize)));
}

float Font::lineHeight(int pixelSize) const {
  if (!loaded()) return pixelSize * 1.2f;
  int a = 0, d = 0, gap = 0;
  stbtt_GetFontVMetrics(&impl_->info, &a, &d, &gap);
  // The descent d is normally negative, so subtracting it adds the part below the baseline.
  return (a - d + gap) *
         stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(clampSize(pixelSize)));
}

float Font::width(std::string_view text, int pixelSize) {
  float w = 0;
  std::uint32_t previous = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t cp = nextCodepoint(text, i);
    if (previous) w += kerning(previous, cp, pixelSize);
    w += glyph(cp, pixelSize).advance;
    previous = cp;
  }
  return w;
}

void Font::beginFrame() {
  if (!full_) return;
  glyphs_.clear();
  std::fill(atlas_.begin(), atlas_.end(), 0);
  shelfX_ = shelfY_ = 1;
  shelfHeight_ = 0;
  full_ = false;
  dirty_ = true;
}

GLuint Font::texture() {
  if (!texture_) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // There are no mip levels, and GL's default minifying filter would need them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  if (dirty_) {
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSide, kAtlasSide, 0, GL_RED, GL_UNSIGNED_BYTE, atlas_.data());
    dirty_ = false;
  }
  return texture_;
}

}  // namespace engine::gl
