// The sun's shadow map for one camera: an orthographic depth picture from the sun over a sphere
// that holds the camera's view out to the quality level's shadow distance.
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "engine/render/gl/gl_scene.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality.h"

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

  BatchList casters;
  for (MeshRenderer* r : engine_->findAll<MeshRenderer>()) {
    if (!r->visible() || !r->castShadows() || !cam.drawsLayer(r->layer())) continue;
    const Material& m = materialOf(*r);
    const Shader& shader = m.shader() ? *m.shader() : *Shader::defaultShader();
    if (shader.transparent() || lookOf(shader) == kSky) continue;
    AxisBox box = r->worldBounds();
    if (glm::length(box.center() - centre) > radius + kBehind + glm::length(box.extents())) continue;
    casters.add(r->mesh().get(), const_cast<Material*>(&m), lookOf(shader), false,
                r->transform().localToWorld(), 0, box);
  }
  std::vector<Batch> list = casters.take();
  frame.shadows = mode == ShadowMode::Soft ? 2 : 1;
  frame.shadowTexel = 1.0f / size;
  // A map of the same casters seen the same way is still right: keep it. Swaying and
  // alpha-tested casters (their pictures may change) are drawn every time.
  ShadowKey key{frame.lightViewProj, size, {}, {}};
  bool still = shadowValid_ && shadowMap_.width() == size;
  for (const Batch& b : list) {
    key.models.insert(key.models.end(), b.models.begin(), b.models.end());
    key.meshes.emplace_back(b.mesh, b.mesh->version());
    if (b.look & (kWind | kCutout)) still = false;
  }
  if (still && key == shadowKey_) return true;
  shadowKey_ = std::move(key);
  shadowValid_ = true;
  shadowMap_.ensure(size, size, Target::Depth::Texture, 0);
  shadowMap_.bind();
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  Frame fromSun = frame;
  fromSun.viewProj = frame.lightViewProj;
  drawBatches(list, fromSun, cam, Pass::Shadow, stats);
  glDisable(GL_POLYGON_OFFSET_FILL);
  return true;
}

}  // namespace engine::gl
