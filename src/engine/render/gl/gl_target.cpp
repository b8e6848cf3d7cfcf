/*
 * Builds and frees the framebuffer and attachments of an off-screen target. ensure() first
 * normalises the request, returns at once if the current attachments already match it, and
 * otherwise releases everything and builds anew, with renderbuffers for a multisampled target and
 * a colour texture for a plain one. The stored layout serves both as the key for that comparison
 * and as the record of how release() must delete the depth attachment. These calls need the GL
 * context to be current.
 */
#include "engine/render/gl/gl_target.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine::gl {

namespace {

// A multisampled renderbuffer attached to the bound framebuffer.
GLuint multisampled(GLenum attachment, GLenum format, int samples, int width, int height) {
  // The framebuffer must already be bound; the caller owns the returned id. The renderbuffer stays
  // bound.
  GLuint id = 0;
  glGenRenderbuffers(1, &id);
  glBindRenderbuffer(GL_RENDERBUFFER, id);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, id);
  return id;
}

}  // namespace

void Target::ensure(int width, int height, Depth depth, GLenum colorFormat, int samples) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // One sample means no multisampling, so 0 and 1 become the same layout and switching between
  // them rebuilds nothing.
  samples = samples > 1 ? samples : 0;
  // Done before the comparison below: otherwise a multisampled request for a depth texture would
  // differ from the stored Depth::Buffer and rebuild on every call.
  if (samples && depth == Depth::Texture) depth = Depth::Buffer;
  // Nothing is bound on this path; call bind() before drawing.
  if (fbo_ && width == width_ && height == height_ && depth == depth_ && colorFormat == colorFormat_ &&
      samples == samples_)
    return;
  // Must come before depth_ is overwritten, since release() uses the old value to tell a
  // renderbuffer from a texture.
  release();
  width_ = width;
  height_ = height;
  depth_ = depth;
  colorFormat_ = colorFormat;
  samples_ = samples;
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  if (samples) {
    if (colorFormat) colorBuffer_ = multisampled(GL_COLOR_ATTACHMENT0, colorFormat, samples, width, height);
    if (depth != Depth::None)
      depthId_ = multisampled(GL_DEPTH_STENCIL_ATTACHMENT, GL_DEPTH24_STENCIL8, samples, width, height);
  } else if (colorFormat) {
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    // Storage only: the contents are undefined until something is drawn or cleared.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(colorFormat), width, height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and with a single level the texture would be
    // incomplete when sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  } else {
    // Without a colour attachment there is nothing to write to or read from, so both are switched
    // off for this framebuffer.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
  }
  if (samples) {
    // attached above
  } else if (depth == Depth::Buffer) {
    glGenRenderbuffers(1, &depthId_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthId_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthId_);
  } else if (depth == Depth::Texture) {
    glGenTextures(1, &depthId_);
    glBindTexture(GL_TEXTURE_2D, depthId_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    // Together with the comparison mode, linear filtering blends the results of the comparisons
    // rather than the depths, which softens shadow edges where the driver supports it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float white[4] = {1, 1, 1, 1};  // outside the map: lit
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthId_, 0);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    log::error("GL: an off-screen target of {} x {} is incomplete", width, height);
  // Leaves the window's framebuffer bound, not the one that was bound before the call.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// May be called repeatedly: the ids are zeroed, so a second call deletes nothing, and the next
// ensure() finds no framebuffer and rebuilds.
void Target::release() {
  if (color_) glDeleteTextures(1, &color_);
  if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
  if (depthId_) {
    if (depth_ == Depth::Buffer)
      glDeleteRenderbuffers(1, &depthId_);
    else
      glDeleteTextures(1, &depthId_);
  }
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  fbo_ = color_ = depthId_ = colorBuffer_ = 0;
  width_ = height_ = samples_ = 0;
}

void Target::bind() const {
  // The viewport is set as well, because it is not part of a framebuffer's state and would
  // otherwise keep the size of the previous target.
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, width_, height_);
}

}  // namespace engine::gl
