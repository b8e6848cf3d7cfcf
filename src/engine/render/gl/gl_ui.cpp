/*
 * Draws the UI and the overlay as one batch of textured triangles. draw() walks the UI items and
 * then the overlay commands, and image(), text(), quad() and radial() append vertices in pixels
 * with y upwards. Consecutive vertices that use the same picture form a run, and a new run starts
 * whenever usePicture() sees another picture, so items keep their order from back to front.
 * flush() then uploads all the vertices at once and issues a draw call per run that has any. A
 * picture must be chosen before quad() or radial(), because they count their vertices into the
 * last run.
 */
#include "engine/render/gl/gl_ui.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "engine/render/gl/gl_shaders.h"
#include "engine/render/gl/gl_text.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/overlay.h"

namespace engine::gl {

namespace {

// A picture's rectangle in texture coordinates (u0, v0 at its top-left, u1, v1 at its bottom-right).
Vec4 spriteUv(const Sprite* sprite) {
  if (!sprite || !sprite->texture()) return {0, 0, 1, 1};
  const Texture& t = *sprite->texture();
  Vec4 r = sprite->rect();
  // A sprite without a usable rectangle shows the whole texture.
  if (r.z <= 0 || r.w <= 0 || t.width() < 1 || t.height() < 1) return {0, 0, 1, 1};
  const float w = static_cast<float>(t.width()), h = static_cast<float>(t.height());
  // The rectangle (64, 32, 32, 32) of a 128 x 128 texture becomes (0.5, 0.25, 0.75, 0.5).
  return {r.x / w, r.y / h, (r.x + r.z) / w, (r.y + r.w) / h};
}

// The part of `uv` that a sub-rectangle `part` of `whole` shows.
Vec4 subUv(const Vec4& uv, const Rect& whole, const Rect& part) {
  if (whole.width <= 0 || whole.height <= 0) return uv;
  const float fx0 = (part.x - whole.x) / whole.width, fx1 = (part.xMax() - whole.x) / whole.width;
  // v grows downwards, the rectangle's y upwards.
  const float fy0 = (whole.yMax() - part.yMax()) / whole.height, fy1 = (whole.yMax() - part.y) / whole.height;
  // For the bottom quarter of a rectangle 100 high, fy0 is 0.75 and fy1 is 1, so the lowest
  // quarter of the picture is shown.
  return {uv.x + (uv.z - uv.x) * fx0, uv.y + (uv.w - uv.y) * fy0, uv.x + (uv.z - uv.x) * fx1,
          uv.y + (uv.w - uv.y) * fy1};
}

}  // namespace

std::string UiDrawer::defaultFontPath() {
  for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                        "/usr/share/fonts/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf"}) {
    // The overload with an error code reports a failed lookup as false instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  // Nothing was found: the path is returned anyway, and text() draws nothing while no font is
  // loaded.
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// Needs a current GL context, as does the destructor.
UiDrawer::UiDrawer(Engine& engine, TextureCache& textures) : engine_(&engine), textures_(&textures) {
  font_.load(defaultFontPath());
  // If the program does not build, draw() returns at once.
  failed_ = !program_.build("UI", "", shaders::kUiVertex, shaders::kUiFragment);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  auto attrib = [&](GLuint i, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(i);
    // With a buffer bound to GL_ARRAY_BUFFER the pointer argument is a byte offset into it; the
    // vertex array remembers that buffer.
    glVertexAttribPointer(i, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
  };
  attrib(0, 2, offsetof(Vertex, position));
  attrib(1, 2, offsetof(Vertex, uv));
  attrib(2, 4, offsetof(Vertex, color));
  attrib(3, 1, offsetof(Vertex, kind));
  glBindVertexArray(0);
  // Pictures are not tiled in the UI: their edges clamp (the scene's textures repeat).
  glGenSamplers(1, &sampler_);
  // A sampler overrides the texture's own settings while it is bound, so shared textures need not
  // be changed.
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

UiDrawer::~UiDrawer() {
  glDeleteSamplers(1, &sampler_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

// Compares with the last run only. Merging with an earlier run of the same picture would draw
// these vertices beneath whatever came in between.
void UiDrawer::usePicture(GLuint picture) {
  if (runs_.empty() || runs_.back().picture != picture) runs_.push_back({picture, vertices_.size(), 0});
}

void UiDrawer::quad(const Rect& r, const Vec4& uv, const Vec4& color, float kind) {
  // Returning before anything is counted can leave a run empty; flush() skips those.
  if (r.width <= 0 || r.height <= 0 || color.w <= 0) return;
  // The top corners take uv.y and the bottom ones uv.w, since v grows downwards. The kind is 1 for
  // glyphs and 0 for pictures.
  const Vertex tl{{r.x, r.yMax()}, {uv.x, uv.y}, color, kind},
      tr{{r.xMax(), r.yMax()}, {uv.z, uv.y}, color, kind};
  const Vertex bl{{r.x, r.y}, {uv.x, uv.w}, color, kind}, br{{r.xMax(), r.y}, {uv.z, uv.w}, color, kind};
  vertices_.insert(vertices_.end(), {tl, bl, br, tl, br, tr});
  runs_.back().count += 6;
}

// Fills clockwise from the top with triangles that share the centre; an amount above 1 counts as a
// full turn.
void UiDrawer::radial(const Rect& r, const Vec4& uv, float amount, const Vec4& color) {
  if (amount <= 0 || r.width <= 0 || r.height <= 0) return;
  const Vec2 c = r.center(), half = r.size() * 0.5f;
  auto uvAt = [&](Vec2 p) {
    const float fx = (p.x - r.x) / r.width, fy = (r.yMax() - p.y) / r.height;
    return Vec2(uv.x + (uv.z - uv.x) * fx, uv.y + (uv.w - uv.y) * fy);
  };
  // The rectangle's edge in a direction `a` radians clockwise from the top.
  auto edge = [&](float a) {
    // Sine for x and cosine for y make angle 0 point up and let angles grow clockwise.
    const Vec2 d(std::sin(a), std::cos(a));
    // The ray leaves through whichever side it reaches first. A direction parallel to a side gets
    // a huge distance, which avoids a division by zero and loses the std::min.
    const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e9f;
    const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e9f;
    return c + d * std::min(tx, ty);
  };
  // Steps at every corner angle and at least every 1/64 turn, so the edge is followed exactly.
  const float end = std::min(amount, 1.0f) * 2 * std::numbers::pi_v<float>;
  std::vector<float> angles{0, end};
  // The angle from the top to the upper right corner: 45 degrees for a square, about 63 for a
  // rectangle twice as wide as high. The other three follow by symmetry.
  const float corner = std::atan2(half.x, half.y);
  for (float a : {corner, std::numbers::pi_v<float> - corner, std::numbers::pi_v<float> + corner,
                  2 * std::numbers::pi_v<float> - corner})
    if (a < end) angles.push_back(a);
  for (int i = 1; i < 64; ++i)
    if (float a = i * 2 * std::numbers::pi_v<float> / 64; a < end) angles.push_back(a);
  // For a quarter of a square this holds the two ends, the corner and 15 steps: 18 angles, so 17
  // triangles. The corner coincides with a step there, and the triangle between them has no area.
  std::sort(angles.begin(), angles.end());
  const Vertex centre{c, uvAt(c), color, 0};
  for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
    const Vec2 a = edge(angles[i]), b = edge(angles[i + 1]);
    vertices_.insert(vertices_.end(), {centre, Vertex{a, uvAt(a), color, 0}, Vertex{b, uvAt(b), color, 0}});
    runs_.back().count += 3;
  }
}

void UiDrawer::image(const Image& img, const Rect& rect, const Vec4& color) {
  const Sprite* sprite = img.sprite().get();
  // Without a texture the plain white one is used, so the image shows as a rectangle of its
  // colour.
  usePicture(sprite && sprite->texture() ? textures_->get(*sprite->texture()) : textures_->white());
  const Vec4 uv = spriteUv(sprite);
  switch (img.fillMethod()) {
    case FillMethod::None: quad(rect, uv, color, 0); break;
    case FillMethod::Radial360: radial(rect, uv, img.fillAmount(), color); break;
    case FillMethod::Horizontal:
    case FillMethod::Vertical: {
      // The filled part, placed in this drawn rectangle as the model places it in its own.
      Rect model = img.screenRect(), filled = img.filledRect();
      Rect part = rect;
      if (model.width > 0 && model.height > 0) {
        // With a model 100 wide, 40 of it filled and drawn 200 wide, the part is 80 wide.
        part.x = rect.x + (filled.x - model.x) / model.width * rect.width;
        part.y = rect.y + (filled.y - model.y) / model.height * rect.height;
        part.width = filled.width / model.width * rect.width;
        part.height = filled.height / model.height * rect.height;
      }
      // The texture coordinates are cropped along with the rectangle, so a partly filled picture
      // is cut off rather than squeezed.
      quad(part, subUv(uv, rect, part), color, 0);
      break;
    }
  }
}

void UiDrawer::text(std::string_view s, const Rect& rect, int px, TextAlign align, bool wrap,
                    const Vec4& color) {
  if (s.empty() || !font_.loaded() || color.w <= 0) return;
  px = std::clamp(px, Font::kMinSize, Font::kMaxSize);
  if (runs_.empty()) usePicture(textures_->white());  // glyphs ride along with any picture
  std::vector<TextLine> lines = layoutLines(font_, s, px, rect.width, wrap);
  const float lineH = std::round(font_.lineHeight(px)), block = lineH * static_cast<float>(lines.size());
  // The alignment's value is read as a 3 x 3 grid, row by row: 5 gives row 1 (middle) and column 2
  // (right). Reordering the enum would break this.
  const int row = static_cast<int>(align) / 3, column = static_cast<int>(align) % 3;
  // The top edge of the block of lines, with y upwards: the middle row puts half the block above
  // the centre, the bottom row rests it on the lower edge.
  float top = row == 0 ? rect.yMax() : row == 1 ? rect.center().y + block * 0.5f : rect.y + block;
  float baseline = std::round(top - font_.ascent(px));
  for (const TextLine& line : lines) {
    float pen = column == 0   ? rect.x
                : column == 1 ? rect.center().x - line.width * 0.5f
                              : rect.xMax() - line.width;
    pen = std::round(pen);
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < line.text.size();) {
      // Also moves i past the character's bytes, which is why the loop has no step of its own.
      const std::uint32_t cp = nextCodepoint(line.text, i);
      if (previous) pen += font_.kerning(previous, cp, px);
      const Font::Glyph& g = font_.glyph(cp, px);
      // Whole pixels: each atlas texel lands on one screen pixel, so text is crisp.
      const Rect box{std::round(pen) + static_cast<float>(g.left),
                     baseline + static_cast<float>(g.top - g.height), static_cast<float>(g.width),
                     static_cast<float>(g.height)};
      // A glyph without pixels, such as a space, is dropped by quad(), but the pen still advances.
      quad(box, {g.u0, g.v0, g.u1, g.v1}, color, 1);
      pen += g.advance;
      previous = cp;
    }
    baseline -= lineH;
  }
}

// Everything is gathered before any drawing, so flush() binds the font's texture after the glyphs
// of the frame have been requested.
void UiDrawer::draw(int width, int height, bool noCamera, GlFrameStats& stats) {
  if (failed_) return;
  vertices_.clear();
  runs_.clear();
  font_.beginFrame();
  for (const UIDrawItem& item : uiDrawList(*engine_)) {
    Vec4 color = item.graphic->color() * item.graphic->tint();
    color.w *= item.group.alpha;
    if (color.w <= 0) continue;
    if (auto* img = dynamic_cast<const Image*>(item.graphic)) {
      image(*img, item.rect, color);
    } else if (auto* label = dynamic_cast<const Label*>(item.graphic)) {
      // Text is laid out at its final pixel size rather than stretched: size 14 at a scale of 1.5
      // is measured and drawn at 21.
      const int px = static_cast<int>(std::lround(label->fontSize() * item.canvas->scaleFactor()));
      text(label->text(), item.rect, px, label->alignment(), label->wrap(), color);
    }
  }
  // The overlay's rectangles have their origin at the top-left.
  if (const Overlay* overlay = engine_->findService<Overlay>())
    for (const OverlayCommand& c : overlay->commands()) {
      // In a window 600 high, a command at y 10 and 20 high gets its lower edge at 570.
      const Rect r{c.rect.x, height - c.rect.y - c.rect.height, c.rect.width, c.rect.height};
      switch (c.kind) {
        case OverlayCommand::Kind::Rect:
          usePicture(textures_->white());
          quad(r, {0, 0, 1, 1}, c.color, 0);
          break;
        case OverlayCommand::Kind::Texture:
          usePicture(c.texture ? textures_->get(*c.texture) : textures_->white());
          quad(r, {0, 0, 1, 1}, c.color, 0);
          break;
        case OverlayCommand::Kind::Text:
          text(c.text, r, c.fontSize, TextAlign::UpperLeft, true, c.color);
          break;
      }
    }
  // The notice appears only if neither the UI nor the overlay produced a vertex.
  if (noCamera && vertices_.empty()) {
    // A fortieth of the height but at least 12: 27 pixels at a height of 1080, and 12 instead of
    // 10 at 400.
    const int px = std::max(12, static_cast<int>(std::lround(height / 40.0)));
    text("No camera is drawing this scene", {0, 0, static_cast<float>(width), static_cast<float>(height)}, px,
         TextAlign::MiddleCenter, true, {0.6f, 0.6f, 0.6f, 1});
  }
  flush(width, height, stats);
}

void UiDrawer::flush(int width, int height, GlFrameStats& stats) {
  // With nothing to draw, the GL state is left untouched.
  if (vertices_.empty()) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  program_.use();
  program_.set("uScreen", Vec2(width, height));
  program_.set("uPicture", 0);
  program_.set("uGlyphs", 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, font_.texture());
  // The UI is layered by draw order alone. Depth testing and culling are still off on return, so
  // later passes must enable what they need.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 leaves 0.75, where the
  // colour factors would leave 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Bound to unit 0 only; the glyph texture on unit 1 keeps its own filtering.
  glBindSampler(0, sampler_);
  for (const Run& run : runs_) {
    if (run.count == 0) continue;
    // Unit 1 was made active for the glyphs, and without this the picture would replace them
    // there.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, run.picture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
    ++stats.drawCalls;
  }
  glDisable(GL_BLEND);
  // A sampler left on the unit would override the settings of whatever texture is bound there
  // next.
  glBindSampler(0, 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
}

}  // namespace engine::gl
