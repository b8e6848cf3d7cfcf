#pragma once
// Draws the UI over the scene: every root canvas in sort order (images with their fills, labels
// with a real font), faded by their UI groups, then the frame's immediate-mode overlay commands.
// Everything is collected into one vertex buffer and drawn in as few calls as the pictures allow
// (one per run of the same picture; text shares every run). Private to the GL backend.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/gl/gl_font.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/gl_resources.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"

namespace engine::gl {

class UiDrawer {
 public:
  UiDrawer(Engine& engine, TextureCache& textures);
  ~UiDrawer();
  UiDrawer(const UiDrawer&) = delete;
  UiDrawer& operator=(const UiDrawer&) = delete;

  // Draws into the bound target of `width` x `height` pixels. With `noCamera` and nothing else to
  // draw, a notice says so (an empty black window looks like a hang).
  void draw(int width, int height, bool noCamera, GlFrameStats& stats);

  // The font file the UI reads: DejaVu Sans from the system's fonts.
  static std::string defaultFontPath();

 private:
  struct Vertex {
    Vec2 position;  // pixels, origin bottom-left
    Vec2 uv;
    Vec4 color;
    float kind;  // 0 picture, 1 glyph coverage
  };
  struct Run {
    GLuint picture;
    std::size_t first;
    std::size_t count;
  };
  void usePicture(GLuint picture);
  void quad(const Rect& r, const Vec4& uv, const Vec4& color, float kind);
  void image(const Image& img, const Rect& rect, const Vec4& color);
  void radial(const Rect& rect, const Vec4& uv, float amount, const Vec4& color);
  void text(std::string_view text, const Rect& rect, int pixelSize, TextAlign align, bool wrap,
            const Vec4& color);
  void flush(int width, int height, GlFrameStats& stats);

  Engine* engine_;
  TextureCache* textures_;
  Font font_;
  Program program_;
  bool failed_ = false;
  GLuint vao_ = 0;
  GLuint vbo_ = 0;
  GLuint sampler_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
};

}  // namespace engine::gl
