// The sun's shadow map for one camera: an orthographic depth picture from the sun over a sphere
// that holds the camera's view out to the quality level's shadow distance.
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/gl/gl_scene.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality.h"
#include "engine/render/texture.h"

namespace engine::gl {

namespace {

// Shadows need both the quality level and the light to ask for them; soft only when both do.
ShadowMode shadowModeFor(const QualityLevel& q, const Light* sun) {
  if (!sun || q.shadowDistance <= 0 || q.shadows == ShadowMode::None || sun->shadows() == ShadowMode::None)
    return ShadowMode::None;
  return q.shadows == ShadowMode::Soft && sun->shadows() == ShadowMode::Soft ? ShadowMode::Soft
                                                                             : ShadowMode::Hard;
}

}  // namespace

bool SceneDrawer::prepareShadows(const Camera& cam, const Light* sun, Frame& frame, GlFrameStats& stats) {
  const QualityLevel& q = engine_->service<QualitySettings>().current();
  const ShadowMode mode = shadowModeFor(q, sun);
  if (mode == ShadowMode::None) return false;
  const int size = mode == ShadowMode::Soft ? 2048 : 1024;
  const float distance = std::min(q.shadowDistance, cam.farClip());
  const float halfHeight = distance * std::tan(glm::radians(cam.fieldOfView()) * 0.5f);
  const float radius =
      std::sqrt(distance * distance * 0.25f + halfHeight * halfHeight * (1 + cam.aspect() * cam.aspect()));
  const Vec3 centre = frame.eye + cam.transform().forward() * (distance * 0.5f);
  const Vec3 dir = frame.sunDir;
  const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  constexpr float kBehind = 150;  // casters this far beyond the sphere towards the sun still count
  Mat4 view = glm::lookAt(centre - dir * (radius + kBehind), centre, up);
  // Whole texels: the map does not shimmer as the camera moves.
  const float texel = 2 * radius / size;
  Vec4 origin = view * Vec4(0, 0, 0, 1);
  view = glm::translate(Mat4(1), Vec3(std::round(origin.x / texel) * texel - origin.x,
                                      std::round(origin.y / texel) * texel - origin.y, 0)) *
         view;
  const Mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.1f, 2 * radius + kBehind);
  frame.lightViewProj = proj * view;

  frame.shadows = mode == ShadowMode::Soft ? 2 : 1;
  frame.shadowTexel = 1.0f / size;
  std::vector<Batch> list = shadowCasters(cam, centre, radius + kBehind, frame.eye);
  // A map of the same casters seen the same way is still right: keep it. Swaying casters cast
  // the shadow of their rest pose: the sway is a few centimetres, about a texel of the map.
  ShadowKey all = shadowKeyOf(frame.lightViewProj, size, list);
  if (shown_ && shown_->width() == size && all == shownKey_) return true;
  shownKey_ = std::move(all);
  drawShadowLayers(list, size, frame, cam, stats);
  return true;
}

std::vector<Batch> SceneDrawer::shadowCasters(const Camera& cam, const Vec3& centre, float reach,
                                              const Vec3& eye) {
  const QualityLevel& q = engine_->service<QualitySettings>().current();
  // Swaying casters are left out where the view leaves them out: what is not drawn casts nothing.
  const float detail = q.detailDistance > 0 ? q.detailDistance : std::numeric_limits<float>::max();
  BatchList casters;
  for (MeshRenderer* r : engine_->findAll<MeshRenderer>()) {
    if (!r->visible() || !r->castShadows() || !cam.drawsLayer(r->layer())) continue;
    const Material& m = materialOf(*r);
    const Shader& shader = m.shader() ? *m.shader() : *Shader::defaultShader();
    if (shader.transparent() || lookOf(shader) == kSky) continue;
    AxisBox box = r->worldBounds();
    if (glm::length(box.center() - centre) > reach + glm::length(box.extents())) continue;
    if (lookOf(shader) & kWind && boundsDistance(box, eye) > detail) continue;
    casters.add(r->mesh().get(), const_cast<Material*>(&m), lookOf(shader), false,
                r->transform().localToWorld(), 0, box);
  }
  return casters.take();
}

void SceneDrawer::drawShadowLayers(std::vector<Batch>& list, int size, const Frame& frame, const Camera& cam,
                                   GlFrameStats& stats) {
  // The casters that stood still since the last frame are drawn into a layer that is kept while
  // they stay so; the others are drawn over a copy of it each frame.
  std::vector<Batch> still, moving;
  std::map<CasterId, CasterState> seen;
  for (Batch& b : list) {
    const CasterId id{b.mesh, b.material, b.look};
    const CasterState now{b.models, casterLookOf(b)};
    auto last = casterStates_.find(id);
    const bool same = last != casterStates_.end() && last->second == now;
    seen.emplace(id, now);
    (same ? still : moving).push_back(std::move(b));
  }
  casterStates_ = std::move(seen);
  ShadowKey stillKey = shadowKeyOf(frame.lightViewProj, size, still);
  Frame fromSun = frame;
  fromSun.viewProj = frame.lightViewProj;
  if (stillLayer_.width() != size || stillKey != stillKey_ || !stillValid_) {
    stillKey_ = std::move(stillKey);
    stillValid_ = true;
    movingMatches_ = false;
    drawShadowLayer(stillLayer_, size, still, fromSun, cam, stats);
  }
  if (moving.empty()) {
    shown_ = &stillLayer_;
    return;
  }
  if (movingLayer_.width() != size) movingMatches_ = false;
  movingLayer_.ensure(size, size, Target::Depth::Texture, 0);
  // The moving layer is the still one with last frame's moving casters over it: only where those
  // stood and where this frame's stand is it copied again (a whole copy would cost a full-map
  // pass each frame, for a few animals).
  const TexelRect now = texelRectOf(moving, frame.lightViewProj, size);
  TexelRect copy = movingMatches_ ? movingRect_ : TexelRect{0, 0, size, size};
  copy = {std::min(copy.x0, now.x0), std::min(copy.y0, now.y0), std::max(copy.x1, now.x1),
          std::max(copy.y1, now.y1)};
  glBindFramebuffer(GL_READ_FRAMEBUFFER, stillLayer_.framebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, movingLayer_.framebuffer());
  if (copy.x1 > copy.x0 && copy.y1 > copy.y0)
    glBlitFramebuffer(copy.x0, copy.y0, copy.x1, copy.y1, copy.x0, copy.y0, copy.x1, copy.y1,
                      GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  drawShadowLayer(movingLayer_, size, moving, fromSun, cam, stats, false);
  movingRect_ = now;
  movingMatches_ = true;
  shown_ = &movingLayer_;
}

SceneDrawer::TexelRect SceneDrawer::texelRectOf(const std::vector<Batch>& list, const Mat4& lightViewProj,
                                                int size) {
  Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const Batch& b : list)
    for (int c = 0; c < 8; ++c) {
      const Vec3 corner((c & 1) ? b.bounds.max.x : b.bounds.min.x, (c & 2) ? b.bounds.max.y : b.bounds.min.y,
                        (c & 4) ? b.bounds.max.z : b.bounds.min.z);
      const Vec4 p = lightViewProj * Vec4(corner, 1);
      const Vec2 texel = (Vec2(p) / p.w * 0.5f + 0.5f) * static_cast<float>(size);
      lo = glm::min(lo, texel);
      hi = glm::max(hi, texel);
    }
  // A few texels more: the depth offset and the soft edge's filter reach past the bounds.
  constexpr int kPad = 3;
  auto clampTexel = [size](float v) { return std::clamp(static_cast<int>(std::floor(v)), 0, size); };
  if (!(lo.x <= hi.x)) return {0, 0, 0, 0};
  return {clampTexel(lo.x - kPad), clampTexel(lo.y - kPad), clampTexel(hi.x + kPad + 1),
          clampTexel(hi.y + kPad + 1)};
}

SceneDrawer::CasterLook SceneDrawer::casterLookOf(const Batch& b) {
  CasterLook look{b.mesh, b.mesh->version()};
  if (b.look & kCutout) {
    look.material = b.material;
    look.materialVersion = b.material->version();
    if (const auto& picture = b.material->mainTexture()) {
      look.picture = picture.get();
      look.pictureVersion = picture->version();
    }
  }
  return look;
}

SceneDrawer::ShadowKey SceneDrawer::shadowKeyOf(const Mat4& lightViewProj, int size,
                                                const std::vector<Batch>& list) {
  ShadowKey key{lightViewProj, size, {}, {}};
  for (const Batch& b : list) {
    key.models.insert(key.models.end(), b.models.begin(), b.models.end());
    key.looks.push_back(casterLookOf(b));
  }
  return key;
}

void SceneDrawer::drawShadowLayer(Target& layer, int size, std::vector<Batch>& list, Frame& fromSun,
                                  const Camera& cam, GlFrameStats& stats, bool clear) {
  layer.ensure(size, size, Target::Depth::Texture, 0);
  layer.bind();
  if (clear) glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  const int before = stats.drawCalls;
  drawBatches(list, fromSun, cam, Pass::Shadow, stats);
  stats.shadowDraws += stats.drawCalls - before;
  glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace engine::gl
