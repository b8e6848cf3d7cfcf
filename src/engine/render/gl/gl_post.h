#pragma once
// A camera's screen effects as one post pass over its rectangle: every colour look (infrared,
// night vision, colour grading, or any other effect) is baked into a colour lookup table from the
// effects' own apply(), so the window shows exactly what the model says; night vision adds its
// grain and vignette. A table is baked again only when the effects or their settings change (an
// effect that cannot list its settings is baked every frame). Without an effect on, no pass.
// Private to the GL backend.
#include <typeinfo>
#include <vector>

#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/gl_target.h"

namespace engine {
class ScreenEffect;
}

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
  // Which effects and settings a table was baked from.
  struct Baked {
    std::vector<const std::type_info*> kinds;
    std::vector<float> settings;
    bool operator==(const Baked&) const = default;
  };
  // Whether the effects on now make the same table as the one baked last.
  bool stillBaked(const std::vector<ScreenEffect*>& effects);

  Program program_;
  bool failed_ = false;
  GLuint lut_ = 0;
  bool bakedValid_ = false;
  Baked baked_;
  Target copy_;
  unsigned frame_ = 0;
};

}  // namespace engine::gl
