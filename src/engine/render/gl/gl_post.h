#pragma once
// A camera's screen effects as one post pass over its rectangle: every colour look (infrared,
// night vision, colour grading, or any other effect) is baked each frame into a colour lookup
// table from the effects' own apply(), so the window shows exactly what the model says; night
// vision adds its grain and vignette. Private to the GL backend.
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/gl_target.h"

namespace engine::gl {

class PostEffects {
 public:
  PostEffects();
  ~PostEffects();
  PostEffects(const PostEffects&) = delete;
  PostEffects& operator=(const PostEffects&) = delete;

  // Lattice points per colour axis of the lookup table.
  static constexpr int kLutSize = 17;

  // Applies the camera's effects that are on to its rectangle `box` (pixels) of `target`; nothing
  // when none is on. `emptyVao` is a vertex array with no inputs.
  void apply(const Camera& camera, const Surface& target, const Vec4& box, GLuint emptyVao,
             GlFrameStats& stats);

 private:
  Program program_;
  bool failed_ = false;
  GLuint lut_ = 0;
  Target copy_;
  unsigned frame_ = 0;
};

}  // namespace engine::gl
