#include "engine/render/gl/gl_impostors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/gl/gl_batches.h"
#include "engine/render/gl/gl_shaders.h"

namespace engine::gl {

namespace {

// A mesh whose version changed more often than this is animated: picturing it again each time
// would cost more than the quads save.
constexpr int kMaxChanges = 3;
// A quad is two triangles, so a mesh below this count has little to gain; suits() turns it down.
constexpr int kMinTriangles = 64;
// The pictures leave a little room round the mesh, so that no mip level clips its edge.
constexpr float kMargin = 1.06f;
constexpr float kTwoPi = 6.28318531f;

// A picture's transparent texels take the mean colour of their covered neighbours, ring by ring
// outwards (and what is still left the picture's mean), so that filtering and mip levels blend
// the edge with the model's own colour, never with black: no dark halo round the alpha test.
void dilate(std::uint8_t* rgba, const std::vector<std::uint8_t>& coverage, int w, int h) {
  // coverage stays as the original mask, while filled grows by one ring per pass, up to 16 texels
  // outwards. Only the three colour channels are written, so alpha still marks the true outline.
  std::vector<std::uint8_t> filled(coverage);
  std::vector<std::size_t> ring;
  for (int pass = 0; pass < 16; ++pass) {
    ring.clear();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * w + x;
        if (filled[i]) continue;
        int sum[3] = {}, count = 0;
        for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, h - 1); ++ny)
          for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, w - 1); ++nx) {
            const std::size_t j = static_cast<std::size_t>(ny) * w + nx;
            if (!filled[j]) continue;
            for (int c = 0; c < 3; ++c) sum[c] += rgba[j * 4 + c];
            ++count;
          }
        if (!count) continue;
        for (int c = 0; c < 3; ++c) rgba[i * 4 + c] = static_cast<std::uint8_t>(sum[c] / count);
        ring.push_back(i);
      }
    if (ring.empty()) break;
    for (std::size_t i : ring) filled[i] = 1;  // a source for the next ring on
  }
  // The mean is taken over coverage, not filled, so colours spread by the rings do not count
  // twice. With nothing covered, the whole picture becomes black.
  long long sum[3] = {}, count = 0;
  for (std::size_t i = 0; i < filled.size(); ++i)
    if (coverage[i]) {
      for (int c = 0; c < 3; ++c) sum[c] += rgba[i * 4 + c];
      ++count;
    }
  for (std::size_t i = 0; i < filled.size(); ++i)
    if (!filled[i])
      for (int c = 0; c < 3; ++c) rgba[i * 4 + c] = static_cast<std::uint8_t>(count ? sum[c] / count : 0);
}

GLuint pictureArray(int w, int h, const std::vector<std::uint8_t>& layers) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D_ARRAY, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, w, h, kImpostorViews, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               layers.data());
  glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
  // One level of detail per lookup, not a blend of two: a software rasteriser then reads half the
  // texels, and a quad under kImpostorPixels tall shows no seam between levels.
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
  return id;
}

// Local space to picture `view`: across along (sin, 0, -cos), up along y, depth towards the
// camera at (cos, 0, sin) from the centre; the box of `half` (across, up) and `radius` (depth)
// fills the picture.
Mat4 captureMatrix(int view, const Vec3& centre, const Vec2& half, float radius) {
  // For view 0 the angle is 0: the camera looks from +x, and across is -z. A point at centre +
  // (radius, 0, 0) gets depth -1, the near end of GL's clip range.
  const float a = kTwoPi * static_cast<float>(view) / kImpostorViews;
  const Vec3 toCamera(std::cos(a), 0, std::sin(a)), across(std::sin(a), 0, -std::cos(a));
  const Vec3 rows[3] = {across / half.x, Vec3(0, 1, 0) / half.y, -toCamera / radius};
  Mat4 m(1);
  for (int r = 0; r < 3; ++r) {
    // glm indexes columns first, so the rows are written across the columns. The last column then
    // moves the centre to the origin.
    for (int c = 0; c < 3; ++c) m[c][r] = rows[r][c];
    m[3][r] = -glm::dot(rows[r], centre);
  }
  return m;
}

}  // namespace

ImpostorCache::ImpostorCache() : quad_(std::make_shared<Mesh>("Impostor quad")) {
  quad_->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  quad_->indices = {0, 1, 2, 0, 2, 3};
  quad_->apply();
}

ImpostorCache::~ImpostorCache() {
  for (auto& [key, p] : pictures_) release(p);
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  glDeleteRenderbuffers(2, colour_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
}

// Zeroing the names matters as much as deleting them: draw() takes albedo 0 to mean that there are
// no pictures.
void ImpostorCache::release(Pictures& p) {
  if (p.albedo) glDeleteTextures(1, &p.albedo);
  if (p.normal) glDeleteTextures(1, &p.normal);
  p.albedo = p.normal = 0;
}

// Besides answering, this counts the version changes it notices between calls. With kMaxChanges at
// 3, a mesh is still accepted after its third change and refused from the fourth on, for as long
// as it lives. Two-sided looks are refused because capture() culls back faces, which would leave
// holes in their pictures.
bool ImpostorCache::suits(Mesh& mesh, Material& material, int look) {
  if (!(look & kLit) || (look & (kCutout | kWind | kSky | kTwoSided))) return false;
  // Pictures are kept by weak references: what no shared pointer holds would be pictured anew
  // each frame.
  if (mesh.triangleCount() < kMinTriangles || mesh.weakSelf().expired() || material.weakSelf().expired())
    return false;
  MeshRecord& r = meshes_[&mesh];
  // Either a new record or one left by a dead mesh at the same address; the count starts again at
  // 0.
  if (r.mesh.lock().get() != &mesh) {
    r = MeshRecord{mesh.weakSelf(), mesh.version(), 0};
  } else if (r.version != mesh.version()) {
    r.version = mesh.version();
    ++r.changes;
  }
  return r.changes <= kMaxChanges;
}

bool ImpostorCache::seenFromTheSide(const Mat4& model, const AxisBox& bounds, const Vec3& eye) {
  const glm::mat3 basis(model);
  // A model matrix squashed flat has no inverse to bring the eye into local space.
  if (std::abs(glm::determinant(basis)) < 1e-12f) return false;
  // The eye relative to the bounds' centre, in the model's own axes, where the pictures were
  // taken; the model's rotation and scale are thereby undone.
  const Vec3 local = glm::inverse(basis) * (eye - Vec3(model * Vec4(bounds.center(), 1)));
  const float length = glm::length(local);
  // local.y / length is the sine of the eye's elevation: 10 across and 2 up gives about 0.2. An
  // eye exactly at the centre has no direction and is refused.
  return length > 0 && std::abs(local.y) < kImpostorMaxElevation * length;
}

// Has to be called every frame for a renderer, since a gap restarts its count: last seen at frame
// 10, it carries on at 11 but starts afresh at 12. Matrices are compared exactly, so the slightest
// movement restarts it too.
bool ImpostorCache::standsStill(const void* renderer, const Mat4& model, long long frame) {
  // Kept for sweep(), which measures the age of the motion records against it.
  frame_ = frame;
  auto [it, added] = motion_.try_emplace(renderer, Motion{model, frame, frame});
  Motion& m = it->second;
  // A renderer not seen for a while may have moved meanwhile, or be a new one at a freed one's
  // address: it starts afresh.
  if (!added && (m.model != model || m.seen < frame - 1)) m.model = model, m.since = frame;
  m.seen = frame;
  return frame - m.since >= kImpostorStillFrames;
}

void ImpostorCache::prepare(Mesh& mesh, Material& material, TextureCache& textures, MeshCache& meshes) {
  Pictures& p = pictures_[{&mesh, &material}];
  const Texture* texture = material.mainTexture().get();
  // The locked pointers are compared as well as the key, since a new mesh or material may sit at a
  // freed one's address with the same version.
  if (p.taken && p.mesh.lock().get() == &mesh && p.material.lock().get() == &material &&
      p.meshVersion == mesh.version() && p.materialVersion == material.version() && p.texture == texture &&
      (!texture || p.textureVersion == texture->version()))
    return;
  release(p);
  p.mesh = mesh.weakSelf();
  p.material = material.weakSelf();
  p.meshVersion = mesh.version();
  p.materialVersion = material.version();
  p.texture = texture;
  p.textureVersion = texture ? texture->version() : 0;
  // Set whether or not capture() succeeds, so a failed capture is not tried again until something
  // it depends on changes.
  p.taken = true;
  capture(p, mesh, material, textures, meshes);
}

// Draws the mesh once per view into an offscreen framebuffer, reads the pixels back, spreads their
// edge colours and uploads them as two texture arrays. It leaves its framebuffer bound and its
// viewport, depth and culling state set, so the caller has to set its own before drawing on.
void ImpostorCache::capture(Pictures& p, Mesh& mesh, Material& material, TextureCache& textures,
                            MeshCache& meshes) {
  // Built at the first capture; a failure is remembered, so the build is not repeated.
  if (!capture_.valid() && !captureFailed_)
    captureFailed_ = !capture_.build("impostor pictures", "", shaders::kImpostorCaptureVertex,
                                     shaders::kImpostorCaptureFragment);
  if (captureFailed_ || mesh.vertices.empty()) return;
  p.centre = mesh.bounds().center();
  // The views turn around the vertical axis, so the width must hold the farthest vertex from that
  // axis at any angle. A vertex at (3, 1, 4) from the centre gives across 5 and radius about 5.1.
  // Height does not change with the turn and comes from the bounds.
  float across = 0, radius = 0;
  for (const Vec3& v : mesh.vertices) {
    const Vec3 d = v - p.centre;
    across = std::max(across, glm::length(Vec2(d.x, d.z)));
    radius = std::max(radius, glm::length(d));
  }
  // The floors keep captureMatrix() from dividing by zero for a mesh without width or height.
  p.halfSize = Vec2(std::max(across, 1e-3f), std::max(mesh.bounds().extents().y, 1e-3f)) * kMargin;
  p.radius = std::max(radius, 1e-3f) * kMargin;
  // The longer side gets kImpostorTexels; the other keeps the model's proportions.
  const float aspect = p.halfSize.x / p.halfSize.y;
  // An aspect of 0.25 gives a quarter of kImpostorTexels across and all of them up. The floor of 8
  // keeps very thin models visible.
  const int w =
      std::clamp(static_cast<int>(std::lround(kImpostorTexels * std::min(aspect, 1.0f))), 8, kImpostorTexels);
  const int h = std::clamp(static_cast<int>(std::lround(kImpostorTexels * std::min(1 / aspect, 1.0f))), 8,
                           kImpostorTexels);
  if (!framebuffer_) {
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(2, colour_);
    glGenRenderbuffers(1, &depth_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  // Storage is made again only when the size differs from the last capture's; otherwise the
  // attachments are reused as they are.
  if (w != targetWidth_ || h != targetHeight_) {
    for (int i = 0; i < 2; ++i) {
      glBindRenderbuffer(GL_RENDERBUFFER, colour_[i]);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_RENDERBUFFER, colour_[i]);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    targetWidth_ = w, targetHeight_ = h;
  }
  const GLenum buffers[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
  glDrawBuffers(2, buffers);
  glViewport(0, 0, w, h);
  // A scissor left on would crop the clears as well as the drawing, and blending would alter the
  // alpha that coverage is read from.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // The depth mask also governs glClear: with it off, one view's depth would remain for the next.
  glDepthMask(GL_TRUE);
  // The pictures' axes turn the other way from the view's: outward faces wind anticlockwise.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glCullFace(GL_BACK);
  capture_.use();
  capture_.set("uColor", material.color());
  capture_.set("uMainTex", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D,
                material.mainTexture() ? textures.get(*material.mainTexture()) : textures.white());
  // The mesh's own vertex array (its instance attributes are not read here).
  const GpuMesh& gpu = meshes.get(mesh);
  // Bytes in one view: 32 by 64 texels make 8192, so view 2 starts at byte 16384.
  const std::size_t layer = static_cast<std::size_t>(w) * h * 4;
  std::vector<std::uint8_t> albedo(layer * kImpostorViews), normal(layer * kImpostorViews);
  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(w) * h);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  for (int view = 0; view < kImpostorViews; ++view) {
    // Alpha 0 marks the texels that no triangle reaches.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    capture_.set("uCapture", captureMatrix(view, p.centre, p.halfSize, p.radius));
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    std::uint8_t* a = albedo.data() + layer * view;
    std::uint8_t* n = normal.data() + layer * view;
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, a);
    glReadBuffer(GL_COLOR_ATTACHMENT1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, n);
    // The albedo's alpha decides coverage for both pictures, so colour and normal are spread from
    // the same outline.
    for (std::size_t i = 0; i < coverage.size(); ++i) coverage[i] = a[i * 4 + 3] >= 128 ? 1 : 0;
    dilate(a, coverage, w, h);
    dilate(n, coverage, w, h);
  }
  glBindVertexArray(0);
  // Both settings belong to the framebuffer object, so they are put back to its first attachment.
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glDrawBuffers(1, buffers);
  p.albedo = pictureArray(w, h, albedo);
  p.normal = pictureArray(w, h, normal);
}

// Programs are built on first use, one per fog mode; values outside 0 to 3 are clamped, so 5 uses
// the FOG_EXP2 variant. A program that failed to build is kept as well, and draw() tests valid()
// rather than building it again.
Program& ImpostorCache::program(int fogMode) {
  std::unique_ptr<Program>& p = programs_[std::clamp(fogMode, 0, 3)];
  if (!p) {
    static const char* const kDefines[4] = {"", "#define FOG\n", "#define FOG\n#define FOG_EXP\n",
                                            "#define FOG\n#define FOG_EXP2\n"};
    p = std::make_unique<Program>();
    p->build("impostors", kDefines[std::clamp(fogMode, 0, 3)], shaders::kImpostorVertex,
             shaders::kImpostorFragment);
  }
  return *p;
}

// Draws count quads, one per instance starting at first in the instances buffer. Face culling is
// left off and depth writes on afterwards.
void ImpostorCache::draw(Mesh& mesh, Material& material, GLuint instances, std::size_t first, int count,
                         const ImpostorFrame& f, MeshCache& meshes) {
  auto it = pictures_.find({&mesh, &material});
  if (it == pictures_.end() || !it->second.albedo || count <= 0) return;
  const Pictures& pic = it->second;
  Program& p = program(f.fogMode);
  if (!p.valid()) return;
  p.use();
  p.set("uViewProj", f.viewProj);
  p.set("uCameraPos", f.eye);
  p.set("uCentre", pic.centre);
  p.set("uHalfSize", pic.halfSize);
  p.set("uViews", kImpostorViews);
  p.set("uSunDir", f.sunDir);
  p.set("uSunColor", f.sunColor);
  p.set("uAmbient", f.ambient);
  p.set("uFogColor", f.fogColor);
  p.set("uFogParams", f.fogParams);
  p.set("uAlbedo", 2);
  p.set("uNormal", 3);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D_ARRAY, pic.albedo);
  glActiveTexture(GL_TEXTURE3);
  glBindTexture(GL_TEXTURE_2D_ARRAY, pic.normal);
  // Makes unit 0 active again, so that a later texture bind that names no unit does not replace a
  // picture.
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);  // which way a quad winds depends on the side it is seen from
  const GpuMesh& quad = meshes.get(*quad_);
  meshes.bindInstances(quad, instances, first);
  glDrawElementsInstanced(GL_TRIANGLES, quad.indexCount, GL_UNSIGNED_INT, nullptr, count);
}

// Pictures hold GL textures, so they are released before their entry is erased, which needs the GL
// context to be current.
void ImpostorCache::sweep() {
  for (auto it = pictures_.begin(); it != pictures_.end();)
    if (it->second.mesh.expired() || it->second.material.expired()) {
      release(it->second);
      it = pictures_.erase(it);
    } else {
      ++it;
    }
  std::erase_if(meshes_, [](const auto& kv) { return kv.second.mesh.expired(); });
  // A record dropped here loses nothing: after such a gap standsStill() would have started it
  // afresh anyway.
  std::erase_if(motion_, [this](const auto& kv) { return kv.second.seen < frame_ - kImpostorStillFrames; });
}

}  // namespace engine::gl
