#include "engine/render/gl/gl_scene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/gl/gl_batches.h"
#include "engine/render/gl/gl_shaders.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality.h"
#include "engine/render/render_settings.h"

namespace engine::gl {

namespace {

// Materials queued from here up are blended even when their shader is not transparent.
constexpr int kTransparentQueue = 3000;

// Each bit becomes a preprocessor switch placed ahead of the shared shader source. kNoShadowsHere
// has no switch, since drawLook() takes it out before a program is chosen.
std::string definesOf(int look) {
  std::string d;
  if (look & kLit) d += "#define LIT\n";
  if (look & kTextured) d += "#define TEXTURED\n";
  if (look & kCutout) d += "#define CUTOUT\n";
  if (look & kWind) d += "#define WIND\n";
  if (look & kSky) d += "#define SKY\n";
  if (look & kShadowPass) d += "#define SHADOW_PASS\n";
  if (look & kShadows) d += "#define SHADOWS\n";
  if (look & kFog) d += "#define FOG\n";
  if (look & kTwoSided) d += "#define TWO_SIDED\n";
  if (look & kLocalLights) d += "#define LOCAL_LIGHTS\n";
  if (look & kFogExp) d += "#define FOG_EXP\n";
  if (look & kFogExp2) d += "#define FOG_EXP2\n";
  if (look & kSoftShadows) d += "#define SOFT_SHADOWS\n";
  if (look & kVertexFog) d += "#define FOG_VERTEX\n";
  return d;
}

// Label for a program: kLit | kFog | kFogExp reads "scene lit fogged (exponential)".
std::string lookName(int look) {
  std::string name = "scene";
  for (auto [bit, word] : {std::pair{kLit, " lit"},
                           {kTextured, " textured"},
                           {kCutout, " cutout"},
                           {kWind, " wind"},
                           {kSky, " sky"},
                           {kShadowPass, " shadow pass"},
                           {kShadows, " shadowed"},
                           {kFog, " fogged"},
                           {kTwoSided, " two-sided"},
                           {kLocalLights, " local lights"},
                           {kFogExp, " (exponential)"},
                           {kFogExp2, " (exponential squared)"},
                           {kSoftShadows, " soft"},
                           {kVertexFog, " (per vertex)"}})
    if (look & bit) name += word;
  return name;
}

// The brightest enabled directional light on an active object.
const Light* findSun(Engine& engine) {
  // The comparison is strict, so of equally bright lights the first one found wins. Null when
  // there is none.
  const Light* sun = nullptr;
  for (const Light* l : engine.findAll<Light>())
    if (l->activeAndEnabled() && l->type() == LightType::Directional &&
        (!sun || l->intensity() > sun->intensity()))
      sun = l;
  return sun;
}

Vec3 rgb(const Vec4& c) { return Vec3(c); }

// Point and spot lights that are on and reach somewhere.
std::vector<LocalLight> localLights(Engine& engine) {
  std::vector<LocalLight> out;
  for (const Light* l : engine.findAll<Light>()) {
    if (!l->activeAndEnabled() || l->type() == LightType::Directional || l->intensity() <= 0 ||
        l->range() <= 0)
      continue;
    const Vec3 colour = l->color() * l->intensity();
    // -2 lies below any cosine, so no spot light can have it as its outer edge; it stands for a
    // light without a cone.
    float outer = -2, inner = 0;
    if (l->type() == LightType::Spot) {
      // The spot angle spans the whole cone: 60 degrees gives a half angle of 30, so outer is cos
      // 30 = 0.866 and inner is cos 24 = 0.914.
      const float half = glm::radians(l->spotAngle() * 0.5f);
      outer = std::cos(half);
      inner = std::cos(half * 0.8f);  // full strength inside four fifths of the cone
    }
    // The spare w components carry the range, the outer cosine and the inner cosine. pickLights()
    // and asImpostor() read the range back from position.w.
    out.push_back({Vec4(l->transform().position(), l->range()), Vec4(colour, outer),
                   Vec4(glm::normalize(l->direction()), inner)});
  }
  return out;
}

// Where the sky's rows meet on screen. The gradient bends hardest at the horizon, so the rows
// are laid where the eased colour moves in even steps down the middle of the view (kSkySteps a
// side, none taller than kSkyMaxRowHeight): a few large cells instead of a fine grid of small
// ones, which a software rasteriser fills much faster, and within about three levels of 255 of the
// exact gradient at any pitch. A rolled view, whose horizon crosses the rows, gets the even grid.
struct SkyGrid {
  int columns = 16;
  int rows = 24;
  float rowY[shaders::kSkyMaxRows + 1] = {};
};

SkyGrid skyGrid(const Mat4& inverseViewProj, const Vec3& eye) {
  constexpr int kSkySteps = 8;
  constexpr float kSkyMaxRowHeight = 0.5f;  // in screen heights of 2
  auto up = [&](float x, float y) {
    const Vec4 far = inverseViewProj * Vec4(x, y, 1, 1);
    const Vec3 d = Vec3(far) / far.w - eye;
    const float len = glm::length(d);
    return len > 0 ? d.y / len : 0.0f;
  };
  SkyGrid g;
  const float bottom = up(0, -1), top = up(0, 1);
  if (!(std::abs(up(-1, 0) - up(1, 0)) <= 1e-3f) || !(bottom < top)) {
    for (int r = 0; r <= g.rows; ++r) g.rowY[r] = static_cast<float>(r) / static_cast<float>(g.rows) * 2 - 1;
    return g;
  }
  std::vector<float> edges{-1, 1};
  for (int k = 0; k < kSkySteps; ++k)
    for (float side : {1.0f, -1.0f}) {
      const float target = side * std::pow(static_cast<float>(k) / kSkySteps, 1 / shaders::kSkyCurve);
      if (!(target > bottom && target < top)) continue;
      float lo = -1, hi = 1;  // the height in the middle of the view where `up` meets the target
      for (int i = 0; i < 24; ++i) (up(0, (lo + hi) / 2) < target ? lo : hi) = (lo + hi) / 2;
      edges.push_back((lo + hi) / 2);
    }
  std::sort(edges.begin(), edges.end());
  g.columns = 6;
  g.rows = 0;
  g.rowY[0] = -1;
  for (std::size_t i = 1; i < edges.size(); ++i) {
    const float from = edges[i - 1], span = edges[i] - from;
    if (!(span > 1e-4f)) continue;
    const int parts = std::max(1, static_cast<int>(std::ceil(span / kSkyMaxRowHeight - 1e-4f)));
    for (int p = 1; p <= parts && g.rows < shaders::kSkyMaxRows; ++p)
      g.rowY[++g.rows] = from + span * static_cast<float>(p) / static_cast<float>(parts);
  }
  g.rowY[g.rows] = 1;
  return g;
}

// Distance from a point to a box (0 inside).
float distanceTo(const AxisBox& box, const Vec3& p) {
  // On each axis at most one of the two differences is positive, and inside neither is. For a box
  // from 0 to 1 and the point (4, 0.5, -4) they come to (3, 0, 4), a distance of 5.
  return glm::length(glm::max(glm::max(box.min - p, p - box.max), Vec3(0)));
}

// How much of a surface `d` metres away shows through the fog (1 without fog), as the scene
// program works it out.
float fogVisibility(const RenderSettings& rs, float d) {
  if (!rs.fog()) return 1;
  float f = 1;
  // Linear fog from 10 to 110 m lets half through at 60 m: (110 - 60) / 100. The 0.001 floor
  // avoids dividing by zero when start and end coincide, and the clamp below handles distances
  // before the start or past the end.
  switch (rs.fogMode()) {
    case FogMode::Linear: f = (rs.fogEnd() - d) / std::max(rs.fogEnd() - rs.fogStart(), 0.001f); break;
    case FogMode::Exponential: f = std::exp(-rs.fogDensity() * d); break;
    case FogMode::ExponentialSquared: f = std::exp(-(rs.fogDensity() * d) * (rs.fogDensity() * d)); break;
  }
  return std::clamp(f, 0.0f, 1.0f);
}

}  // namespace

SceneDrawer::SceneDrawer(Engine& engine, TextureCache& textures) : engine_(&engine), textures_(&textures) {
  skyFailed_ = !sky_.build(shader_names::kSky, "", shaders::kSkyVertex, shaders::kColorFragment);
  // A core profile refuses to draw without a vertex array bound, even when no attributes are read,
  // so the sky gets an empty one.
  glGenVertexArrays(1, &emptyVao_);
}

SceneDrawer::~SceneDrawer() { glDeleteVertexArrays(1, &emptyVao_); }

// Programs are cached by look alone; `shaderName` just labels the one built first. A failed
// program is stored too, so it is not compiled again for each batch.
Program& SceneDrawer::program(int look, std::string_view shaderName) {
  // A look whose program failed is drawn by the default shader's (the failure was logged once).
  const int fallback = lookOf(*Shader::defaultShader()) | (look & kDrawBits);
  // Working out the fallback of the fallback gives the same look, so the recursion goes one level
  // deep. If that one failed as well, its invalid program is returned and drawBatches() skips the
  // batch.
  if (failed_.count(look) && look != fallback) return program(fallback, shader_names::kDiffuse);
  auto it = programs_.find(look);
  if (it != programs_.end()) return *it->second;
  auto p = std::make_unique<Program>();
  if (!p->build(std::string(shaderName) + " (" + lookName(look) + ")",
                definesOf(look) + shaders::kSceneCommon, shaders::kSceneVertex, shaders::kSceneFragment))
    failed_.insert(look);
  Program& made = *programs_.emplace(look, std::move(p)).first->second;
  return failed_.count(look) && look != fallback ? program(fallback, shader_names::kDiffuse) : made;
}

std::vector<Batch> SceneDrawer::batches(const CameraPass& pass, const Camera& cam, float viewHeight,
                                        const std::vector<LocalLight>& lights, GlFrameStats& stats) {
  const QualityLevel& q = engine_->service<QualitySettings>().current();
  const RenderSettings& rs = engine_->service<RenderSettings>();
  const Vec3 eye = cam.transform().position();
  // Pixels per metre at 1 m in front of the camera.
  const float pixelsAtOneMetre = viewHeight / (2 * std::tan(glm::radians(cam.fieldOfView()) * 0.5f));
  std::unordered_map<const Mesh*, int> copies;  // of each mesh in the pass
  for (const Ref<MeshRenderer>& ref : pass.renderers)
    if (const MeshRenderer* r = ref.get(); r && r->mesh()) ++copies[r->mesh().get()];
  BatchList list;
  for (const Ref<MeshRenderer>& ref : pass.renderers) {
    MeshRenderer* r = ref.get();
    if (!r || !r->mesh()) continue;
    const Material& m = materialOf(*r);
    const Shader& shader = m.shader() ? *m.shader() : *Shader::defaultShader();
    const int look = lookOf(shader);
    AxisBox box = r->worldBounds();
    const float distance = boundsDistance(box, eye);
    float limit = q.drawDistance > 0 ? std::min(q.drawDistance, cam.farClip()) : cam.farClip();
    if (look & kWind && q.detailDistance > 0) limit = std::min(limit, q.detailDistance);
    if (distance > limit) {
      ++stats.culled;
      continue;
    }
    const bool blend = shader.transparent() || m.renderQueue() >= kTransparentQueue;
    // The level of detail follows the bounds' longest side as it appears on screen, and fog: what
    // shows through it at a fraction of its contrast keeps its shape as well as something that
    // much smaller would in clear air.
    const Vec3 half = box.extents();
    const float span = 2 * std::max({half.x, half.y, half.z}), centre = glm::length(box.center() - eye);
    const float pixels = span / centre * pixelsAtOneMetre * std::max(fogVisibility(rs, distance), 0.05f);
    auto* material = const_cast<Material*>(&m);
    if (centre > span && !blend &&
        asImpostor(*r, m, look, box, pixels, copies[r->mesh().get()], eye, lights)) {
      list.add(r->mesh().get(), material, look | kImpostor, false, r->transform().localToWorld(), distance,
               box);
      continue;
    }
    const bool textured = (look & (kTextured | kCutout)) && m.mainTexture();
    Mesh* mesh = centre > span ? lods_.pick(*r->mesh(), pixels, textured) : r->mesh().get();
    list.add(mesh, material, r->receiveShadows() ? look : look | kNoShadowsHere, blend,
             r->transform().localToWorld(), distance, box);
  }
  return list.take();
}

// Runs the cheap tests first. standsStill() comes last, so it is asked just about renderers that
// passed everything else.
bool SceneDrawer::asImpostor(MeshRenderer& r, const Material& m, int look, const AxisBox& box, float pixels,
                             int copies, const Vec3& eye, const std::vector<LocalLight>& lights) {
  if (!(pixels < kImpostorPixels) || copies < kImpostorMinCopies ||
      !impostors_.suits(*r.mesh(), const_cast<Material&>(m), look))
    return false;
  // The pictures are lit by the sun and ambient light only.
  for (const LocalLight& l : lights)
    if (distanceTo(box, Vec3(l.position)) <= l.position.w) return false;
  const Mat4 model = r.transform().localToWorld();
  return ImpostorCache::seenFromTheSide(model, r.mesh()->bounds(), eye) &&
         impostors_.standsStill(&r, model, engine_->time().frameCount());
}

// Uniform values belong to a program, so these are set again each time drawBatches() switches to
// another one.
void SceneDrawer::applyFrameUniforms(Program& p, const Frame& f) {
  p.set("uViewProj", f.viewProj);
  p.set("uLightViewProj", f.lightViewProj);
  p.set("uTime", f.time);
  p.set("uSunDir", f.sunDir);
  p.set("uSunColor", f.sunColor);
  p.set("uAmbient", f.ambient);
  p.set("uCameraPos", f.eye);
  p.set("uFogColor", f.fogColor);
  p.set("uFogParams", f.fogParams);
  p.set("uShadowTexel", f.shadowTexel);
  p.set("uSkyTop", f.skyTop);
  p.set("uSkyHorizon", f.skyHorizon);
  p.set("uSkyBottom", f.skyBottom);
  // Texture units, not GL names: bindMaterial() binds the picture to unit 0 and drawCamera() the
  // shadow map to unit 1.
  p.set("uMainTex", 0);
  p.set("uShadowMap", 1);
}

// Keeps up to kMaxLocalLights lights whose range reaches the batch's bounds. The result points
// into f.lights, so it is valid only while that vector is left alone.
SceneDrawer::LightPick SceneDrawer::pickLights(const Frame& f, const Batch& b) {
  LightPick pick;
  float distance[kMaxLocalLights];
  for (const LocalLight& l : f.lights) {
    const float d = distanceTo(b.bounds, Vec3(l.position));
    if (d > l.position.w) continue;
    // Kept sorted, nearest first; a light farther than every kept one drops off the end.
    int at = pick.count < kMaxLocalLights ? pick.count++ : kMaxLocalLights;
    // With 2 and 5 kept, room for a third and a new distance of 3, `at` starts at 2, 5 moves up to
    // slot 2 and the new light lands in slot 1. When the list is full, `at` starts one past the
    // end, and the bounds checks let the farthest light fall off.
    for (; at > 0 && distance[at - 1] > d; --at)
      if (at < kMaxLocalLights) distance[at] = distance[at - 1], pick.lights[at] = pick.lights[at - 1];
    if (at < kMaxLocalLights) distance[at] = d, pick.lights[at] = &l;
  }
  return pick;
}

// Sent for each batch, not with the frame uniforms, because the pick depends on the batch's
// bounds. Only the first pick.count entries are filled and sent.
void SceneDrawer::applyLocalLights(Program& p, const LightPick& pick) {
  Vec4 pos[kMaxLocalLights], colour[kMaxLocalLights], dir[kMaxLocalLights];
  for (int i = 0; i < pick.count; ++i)
    pos[i] = pick.lights[i]->position, colour[i] = pick.lights[i]->color, dir[i] = pick.lights[i]->direction;
  p.set("uLightCount", pick.count);
  p.set("uLightPos", pos, pick.count);
  p.set("uLightColor", colour, pick.count);
  p.set("uLightDir", dir, pick.count);
}

void SceneDrawer::bindMaterial(Program& p, const Material& m, int look) {
  p.set("uColor", m.color());
  p.set("uCutoff", m.getFloat("_Cutoff", 0.5f));
  if (look & kWind) p.set("uWind", Vec2(m.getFloat("_WindStrength", 0.08f), m.getFloat("_WindSpeed", 1.5f)));
  // The unit is chosen before asking for the texture, since TextureCache::get() may bind and
  // upload on whichever unit is active.
  glActiveTexture(GL_TEXTURE0);
  const auto& tex = m.mainTexture();
  glBindTexture(GL_TEXTURE_2D, tex ? textures_->get(*tex) : textures_->white());
}

// Combines the batch's own look with the frame's shadow and fog settings to give the bits of the
// program to draw with.
int SceneDrawer::drawLook(const Batch& b, const Frame& frame, bool shadowPass) {
  // Swaying casters cast the shadow of their rest pose (see prepareShadows).
  int look = shadowPass ? ((b.look & (kCutout | kTextured)) | kShadowPass) : b.look;
  // A material without a picture is drawn without sampling one (white would change nothing).
  if (!b.material->mainTexture()) look &= ~kTextured;
  if (shadowPass) return look;
  if (frame.shadows && (look & kLit) && !(look & kNoShadowsHere))
    look |= kShadows | (frame.shadows == 2 ? kSoftShadows : 0);
  // Fog mode 1 is linear and adds no bit beyond kFog; 2 and 3 add their own. Copies that are all
  // small enough get their fog per vertex.
  if (frame.fogMode != 0 && !(look & kSky)) {
    look |= kFog | (frame.fogMode == 2 ? kFogExp : frame.fogMode == 3 ? kFogExp2 : 0);
    if (largestCopy(b) <= kVertexFogSize) look |= kVertexFog;
  }
  return look & ~kNoShadowsHere;
}

// The length of a model matrix's first three columns is its scale on each axis. Longest side times
// largest scale may overstate: a 1 x 4 x 1 mesh scaled by (3, 1, 1) gives 12 though its longest
// side is 4. That errs towards fog per pixel.
float SceneDrawer::largestCopy(const Batch& b) {
  const Vec3 size = b.mesh->bounds().size();
  const float side = std::max({size.x, size.y, size.z});
  float scale = 0;
  for (const Mat4& m : b.models)
    scale = std::max({scale, glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
  return side * scale;
}

void SceneDrawer::drawBatches(std::vector<Batch>& list, Frame& frame, const Camera& cam, Pass pass,
                              GlFrameStats& stats) {
  if (list.empty()) return;
  const bool shadowPass = pass == Pass::Shadow;
  // The matrices of the whole list go into one buffer in a single upload, and b.first records
  // where each batch starts in it.
  instanceData_.clear();
  for (Batch& b : list) {
    b.first = instanceData_.size();
    instanceData_.insert(instanceData_.end(), b.models.begin(), b.models.end());
  }
  const GLuint instances = meshes_.uploadInstances(&cam, static_cast<int>(pass), instanceData_);
  Program* current = nullptr;
  for (const Batch& b : list) {
    if (b.look & kImpostor) {
      drawImpostors(b, frame, instances, stats);
      // Forgetting the program makes the next batch call use() and set its frame uniforms again,
      // whatever the impostor draw left bound.
      current = nullptr;
      continue;
    }
    const GpuMesh& mesh = meshes_.get(*b.mesh);
    if (mesh.indexCount == 0) continue;
    int look = drawLook(b, frame, shadowPass);
    const LightPick lights = (look & kLit) && !shadowPass ? pickLights(frame, b) : LightPick{};
    // Batches that no local light reaches keep the program variant without the light code.
    if (lights.count) look |= kLocalLights;
    const Shader* shader = b.material->shader().get();
    Program& p = program(look, shader ? std::string_view(shader->name()) : shader_names::kDiffuse);
    if (!p.valid()) continue;
    if (&p != current) {
      p.use();
      applyFrameUniforms(p, frame);
      current = &p;
    }
    bindMaterial(p, *b.material, look);
    if (lights.count) applyLocalLights(p, lights);
    if (!shadowPass) {
      // Blended surfaces are tested against depth but do not write it, so one does not hide
      // another drawn after it. They also show their back faces.
      if (b.blend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
      } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
      }
      if (b.twoSided || b.blend)
        glDisable(GL_CULL_FACE);
      else
        glEnable(GL_CULL_FACE);
    }
    // Many copies go in pieces of about the hand-off size, so that the driver can start on one
    // while the next is set up.
    const std::size_t count = b.models.size();
    const long long perCopy = mesh.indexCount / 3;
    // With a hand-off size of 30000 triangles and a mesh of 1000, a piece is 30 copies, so 100
    // copies go as 30, 30, 30 and 10. A mesh of 50000 would give 0, which is raised to 1 so that
    // the loop advances. A size of 0 draws the batch in one piece.
    const std::size_t piece =
        handOff_ > 0 ? static_cast<std::size_t>(std::max<long long>(1, handOff_ / std::max(1LL, perCopy)))
                     : count;
    for (std::size_t at = 0; at < count; at += piece) {
      const std::size_t n = std::min(piece, count - at);
      meshes_.bindInstances(mesh, instances, b.first + at);
      glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(n));
      ++stats.drawCalls;
      // The tally is a member and carries over between batches and passes, so many small draws
      // also add up to a flush.
      sinceHandOff_ += perCopy * static_cast<long long>(n);
      if (handOff_ > 0 && sinceHandOff_ >= handOff_) {
        glFlush();
        sinceHandOff_ = 0;
      }
    }
    if (!shadowPass) stats.triangles += mesh.indexCount / 3 * static_cast<int>(count);
  }
  // The depth mask has to be back on, or a later depth clear would have no effect. Unbinding the
  // vertex array protects it from index buffer bindings made elsewhere.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void SceneDrawer::drawImpostors(const Batch& b, const Frame& frame, GLuint instances, GlFrameStats& stats) {
  ImpostorFrame f;
  f.viewProj = frame.viewProj;
  f.eye = frame.eye;
  f.sunDir = frame.sunDir;
  f.sunColor = frame.sunColor;
  f.ambient = frame.ambient;
  f.fogMode = frame.fogMode;
  f.fogColor = frame.fogColor;
  f.fogParams = frame.fogParams;
  const auto count = static_cast<int>(b.models.size());
  impostors_.draw(*b.mesh, *b.material, instances, b.first, count, f, meshes_);
  ++stats.drawCalls;
  // Each impostor counts as two triangles, whatever its mesh has.
  stats.triangles += 2 * count;
}

void SceneDrawer::drawSky(const Camera& cam, Frame& frame, GlFrameStats& stats) {
  if (skyFailed_) return;  // the clear colour (the horizon) stands in
  const Mat4 inverseViewProj = glm::inverse(cam.projectionMatrix() * cam.viewMatrix());
  sky_.use();
  sky_.set("uInverseViewProj", inverseViewProj);
  sky_.set("uCameraPos", frame.eye);
  sky_.set("uSkyTop", frame.skyTop);
  sky_.set("uSkyHorizon", frame.skyHorizon);
  sky_.set("uSkyBottom", frame.skyBottom);
  // Drawn after the opaque batches at the far plane: only pixels nothing covers are shaded.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(emptyVao_);
  const SkyGrid grid = skyGrid(inverseViewProj, frame.eye);
  sky_.set("uColumns", grid.columns);
  sky_.set("uRowY", grid.rowY, grid.rows + 1);
  sky_.set("uSkyCurve", shaders::kSkyCurve);
  glDrawArrays(GL_TRIANGLES, 0, grid.columns * grid.rows * 6);
  ++stats.drawCalls;
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

// `box` is x, y, width and height in the target's pixels; its height also sets the scale for
// choosing levels of detail. Nothing is drawn if the camera is gone.
void SceneDrawer::drawCamera(const CameraPass& pass, const Surface& target, const Vec4& box,
                             GlFrameStats& stats) {
  Camera* cam = pass.camera.get();
  if (!cam) return;
  const RenderSettings& rs = engine_->service<RenderSettings>();
  Frame frame;
  frame.viewProj = cam->projectionMatrix() * cam->viewMatrix();
  frame.eye = cam->transform().position();
  frame.time = static_cast<float>(engine_->time().now());
  frame.ambient = rgb(rs.ambientLight()) * rs.ambientIntensity();
  frame.skyTop = rgb(rs.skyColorAt(1));
  frame.skyHorizon = rgb(rs.skyColorAt(0));
  frame.skyBottom = rgb(rs.skyColorAt(-1));
  if (rs.fog()) {
    // These codes are what drawLook() turns into fog bits, where 0 means no fog.
    frame.fogMode = rs.fogMode() == FogMode::Linear ? 1 : rs.fogMode() == FogMode::Exponential ? 2 : 3;
    frame.fogColor = rgb(rs.fogColor());
    frame.fogParams = {rs.fogDensity(), rs.fogStart(), rs.fogEnd()};
  }
  // Has to be filled before batches(), which turns down impostors that a local light reaches.
  frame.lights = localLights(*engine_);
  const Light* sun = findSun(*engine_);
  if (sun) {
    frame.sunDir = glm::normalize(sun->direction());
    frame.sunColor = sun->color() * sun->intensity();
  }
  std::vector<Batch> list = batches(pass, *cam, box.w, frame.lights, stats);
  // The test is still on from the previous camera, whose rectangle would otherwise clip what is
  // drawn for the impostors and the shadow map.
  glDisable(GL_SCISSOR_TEST);
  // Done before the target is bound, so that the lines below put right any framebuffer or viewport
  // change made here.
  for (const Batch& b : list)
    if (b.look & kImpostor) impostors_.prepare(*b.mesh, *b.material, *textures_, meshes_);
  const bool shadows = !list.empty() && prepareShadows(*cam, sun, frame, stats);
  // Back to the camera's rectangle of its target (the shadow pass drew elsewhere).
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  const auto x = static_cast<GLint>(box.x), y = static_cast<GLint>(box.y);
  const auto w = static_cast<GLsizei>(box.z), h = static_cast<GLsizei>(box.w);
  glViewport(x, y, w, h);
  glScissor(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);  // the view matrix mirrors z, so outward-wound faces turn clockwise
  glCullFace(GL_BACK);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadows && shown_ ? shown_->depthTexture() : 0);
  // Keeps drawLook() from choosing programs that sample a shadow map when none is bound.
  if (!shadows) frame.shadows = 0;
  // Everything from the first blended batch on counts as see-through, so this relies on the list
  // having all blended batches at its end.
  auto firstBlend = std::find_if(list.begin(), list.end(), [](const Batch& b) { return b.blend; });
  std::vector<Batch> seeThrough(std::make_move_iterator(firstBlend), std::make_move_iterator(list.end()));
  list.erase(firstBlend, list.end());
  drawBatches(list, frame, *cam, Pass::Opaque, stats);
  // The sky goes between the two passes. See-through surfaces write no depth, so a sky drawn after
  // them would paint over them where nothing opaque lies behind.
  if (cam->clearMode() == ClearMode::Sky) drawSky(*cam, frame, stats);
  drawBatches(seeThrough, frame, *cam, Pass::SeeThrough, stats);
  // The shadow map must not stay bound for sampling while a later shadow pass draws into it. Unit
  // 0 is made active again for code that binds textures without choosing a unit.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace engine::gl
