/*
 * Draws a camera's active screen effects in one pass over its rectangle, from a 3D colour table
 * and summed grain and vignette strengths. apply() asks stillBaked() whether the table can be
 * kept, refills it if not, copies the rectangle aside, then draws over the original while sampling
 * the copy.
 */
#include "engine/render/gl/gl_post.h"

#include <vector>

#include "engine/render/camera.h"
#include "engine/render/effects.h"
#include "engine/render/gl/gl_shaders.h"

namespace engine::gl {

PostEffects::PostEffects() {
  // A failed build only switches the pass off: apply() returns early and the picture stays as the
  // scene drew it.
  failed_ = !program_.build("screen effects", "", shaders::kFullscreenVertex, shaders::kPostFragment);
  glGenTextures(1, &lut_);
  glBindTexture(GL_TEXTURE_3D, lut_);
  glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  for (GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
    glTexParameteri(GL_TEXTURE_3D, axis, GL_CLAMP_TO_EDGE);
}

PostEffects::~PostEffects() { glDeleteTextures(1, &lut_); }

// Replaces the stored key even when it returns false, so the caller must refill the table straight
// after, or the next call would vouch for a table never baked.
bool PostEffects::stillBaked(const std::vector<ScreenEffect*>& effects) {
  Baked now;
  bool known = true;
  for (const ScreenEffect* e : effects) {
    now.kinds.push_back(&typeid(*e));
    known = e->settings(now.settings) && known;
  }
  // The table is a function of the effects' kinds and settings alone, whichever camera has them.
  const bool same = known && bakedValid_ && now == baked_;
  baked_ = std::move(now);
  bakedValid_ = known;
  return same;
}

void PostEffects::apply(const Camera& camera, const Surface& target, const Vec4& box, GLuint emptyVao,
                        GlFrameStats& stats) {
  std::vector<ScreenEffect*> effects = ScreenEffect::activeOn(camera);
  if (effects.empty() || failed_) return;
  constexpr int n = kLutSize;
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_3D, lut_);
  if (!stillBaked(effects)) {
    // The colour looks as a table: red fastest, then green, then blue (the 3D texture's order).
    std::vector<float> table(static_cast<std::size_t>(n) * n * n * 3);
    std::size_t i = 0;
    for (int b = 0; b < n; ++b)
      for (int g = 0; g < n; ++g)
        for (int r = 0; r < n; ++r) {
          // With 17 points an axis the divisor is 16: index 0 gives 0, 8 gives 0.5 and 16 gives
          // exactly 1, so both ends of the range are in the table.
          Vec3 c = ScreenEffect::applyAll(camera, Vec3(r, g, b) / static_cast<float>(n - 1));
          table[i++] = c.x, table[i++] = c.y, table[i++] = c.z;
        }
    glTexImage3D(GL_TEXTURE_3D, 0, GL_RGB16F, n, n, n, 0, GL_RGB, GL_FLOAT, table.data());
    ++stats.colorTables;
  }
  float noise = 0, vignette = 0;
  for (ScreenEffect* e : effects)
    if (auto* nv = dynamic_cast<NightVisionEffect*>(e)) {
      noise += nv->currentLook().noise * nv->strength();
      vignette += nv->currentLook().vignette * nv->strength();
    }

  // The rectangle as it is now, read from a copy while the pass writes the target.
  copy_.ensure(target.width, target.height, Target::Depth::None);
  const auto x = static_cast<GLint>(box.x), y = static_cast<GLint>(box.y);
  const auto w = static_cast<GLint>(box.z), h = static_cast<GLint>(box.w);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copy_.framebuffer());
  glBlitFramebuffer(x, y, x + w, y + h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glViewport(x, y, w, h);

  program_.use();
  program_.set("uScene", 0);
  program_.set("uLut", 2);
  program_.set("uLutSize", static_cast<float>(n));
  const float tw = static_cast<float>(target.width), th = static_cast<float>(target.height);
  // Fractions of the whole target: the right half of 800 x 600, box (400, 0, 400, 600), becomes
  // (0.5, 0, 0.5, 1).
  program_.set("uRect", Vec4(box.x / tw, box.y / th, box.z / tw, box.w / th));
  program_.set("uNoise", std::min(noise, 1.0f));
  program_.set("uVignette", std::min(vignette, 1.0f));
  // The remainder keeps the seed within 0 to 976, which a float holds exactly. It steps once per
  // pass, not once per frame.
  program_.set("uSeed", static_cast<float>(++frame_ % 977));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, copy_.color());
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  glBindVertexArray(0);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_3D, 0);
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace engine::gl
