#pragma once
// Private to this folder: off-screen render targets of the GL backend, a colour texture with an
// optional depth attachment, resized on demand.
#include <epoxy/gl.h>

namespace engine::gl {

// Somewhere to draw: a framebuffer (0 is the window's) and its size in pixels.
struct Surface {
  GLuint framebuffer = 0;
  int width = 0;
  int height = 0;
};

class Target {
 public:
  enum class Depth { None, Buffer, Texture };
  Target() = default;
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;
  ~Target() { release(); }

  // (Re)creates the attachments when the size or layout differs; sides at least 1. A depth
  // texture (for shadow maps) is sampled with comparison; `colorFormat` 0 means no colour.
  // `samples` above 1 makes a multisampled target (renderbuffers only: no textures to sample,
  // and no depth texture); it is read by resolving it with a blit.
  void ensure(int width, int height, Depth depth, GLenum colorFormat = GL_RGBA8, int samples = 0);
  void release();
  void bind() const;

  GLuint framebuffer() const { return fbo_; }
  GLuint color() const { return color_; }
  GLuint depthTexture() const { return depth_ == Depth::Texture ? depthId_ : 0; }
  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }
  Surface surface() const { return {fbo_, width_, height_}; }

 private:
  GLuint fbo_ = 0;
  GLuint color_ = 0;
  GLuint depthId_ = 0;
  Depth depth_ = Depth::None;
  GLenum colorFormat_ = 0;
  GLuint colorBuffer_ = 0;  // multisampled colour
  int samples_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace engine::gl
