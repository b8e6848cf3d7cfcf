/*
 * Draws a frame's cameras into the window or a kept frame, puts the interface on top and hands the
 * result to the window or to a capture. Within a frame the order is drawFrame(), drawInterface(),
 * copyToWindow(): the first sets frameReady_, the second needs it and the last clears it. A
 * camera's picture may pass through a multisampled target and a reduced-size one before it reaches
 * the output, and output() decides what that is for drawing, interface and reading alike.
 */
#include "engine/render/gl/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/gl/gl_post.h"
#include "engine/render/gl/gl_scene.h"
#include "engine/render/gl/gl_target.h"
#include "engine/render/gl/gl_ui.h"
#include "engine/render/quality.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"

namespace engine {

struct GlRenderer::Impl {
  // The scene and the interface are both handed the one texture cache, so it must stay declared
  // before them: members are built in this order and destroyed in reverse.
  explicit Impl(Engine& engine) : scene(engine, textures), ui(engine, textures) {}
  gl::TextureCache textures;
  gl::SceneDrawer scene;
  gl::UiDrawer ui;
  gl::PostEffects post;
  gl::Target frame;    // what the window shows and captures read, at the screen size
  gl::Target scaled;   // the scene below full resolution (quality levels with a resolution scale)
  gl::Target msaa;     // the scene with several samples per pixel, resolved into the one above
  int maxSamples = 0;  // what the driver offers
  long long frames = 0;
  std::size_t cameras = 0;  // passes of the last drawn frame
};

namespace {

// Triangles handed to a software rasteriser's threads at a time (see SceneDrawer): large enough
// that a flush's own cost is lost in it, small enough that the threads start early.
constexpr int kSoftwareHandOff = 8000;

// A camera's rectangle in whole pixels of a target of `w` x `h`.
struct PixelBox {
  int x, y, w, h;
};

// Rounds the edges, not the sizes, so that neighbouring viewports meet without a gap or overlap.
// Two halves of a target 101 pixels wide share the edge 50.5, rounded to 51, and become 51 and 50
// pixels wide. The result is at least one pixel each way, even for an empty viewport.
PixelBox cameraBox(const Camera& cam, int w, int h) {
  Vec4 v = cam.viewport();
  int x0 = static_cast<int>(std::lround(v.x * w)), y0 = static_cast<int>(std::lround(v.y * h));
  int x1 = static_cast<int>(std::lround((v.x + v.z) * w)),
      y1 = static_cast<int>(std::lround((v.y + v.w) * h));
  x0 = std::clamp(x0, 0, w), x1 = std::clamp(x1, 0, w), y0 = std::clamp(y0, 0, h), y1 = std::clamp(y1, 0, h);
  return {x0, y0, std::max(x1 - x0, 1), std::max(y1 - y0, 1)};
}

// Relies on the scissor box drawFrame() has set, because glClear ignores the viewport and would
// otherwise wipe the other cameras' rectangles. DepthOnly keeps the colours already there, so a
// camera can draw on top of an earlier one.
void clearCamera(const Camera& cam, const RenderSettings& settings) {
  GLbitfield bits = GL_DEPTH_BUFFER_BIT;
  Vec4 c(0);
  switch (cam.clearMode()) {
    case ClearMode::SolidColor: c = cam.backgroundColor(), bits |= GL_COLOR_BUFFER_BIT; break;
    case ClearMode::Sky: c = settings.skyColorAt(0), bits |= GL_COLOR_BUFFER_BIT; break;
    case ClearMode::DepthOnly: break;
    case ClearMode::Nothing: bits = 0; break;
  }
  if (!bits) return;
  glClearColor(c.x, c.y, c.z, 1);
  glClear(bits);
}

}  // namespace

// Needs a current GL context, both for the queries here and for the GL objects that the members
// create.
GlRenderer::GlRenderer(Engine& engine) : impl_(std::make_unique<Impl>(engine)), engine_(&engine) {
  glGetIntegerv(GL_MAX_SAMPLES, &impl_->maxSamples);
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string renderer = name ? name : "";
  software_ = renderer.find("llvmpipe") != std::string::npos ||
              renderer.find("softpipe") != std::string::npos ||
              renderer.find("Software Rasterizer") != std::string::npos;
  // A software rasteriser shades every sample: anti-aliasing would cost it more than the rest of
  // the frame.
  multisampling_ = !software_;
  impl_->scene.setHandOffTriangles(software_ ? kSoftwareHandOff : 0);
}

// Returns 0 for no multisampling, else at least 2. With a driver limit of 4, asking for 8 gives 4
// and asking for 1 gives 0; a limit below 2 gives 0 whatever is asked.
int GlRenderer::samplesFor(int asked) const {
  if (!multisampling_ || asked < 2) return 0;
  return std::min(asked, impl_->maxSamples) >= 2 ? std::min(asked, impl_->maxSamples) : 0;
}

GlRenderer::~GlRenderer() = default;

// Framebuffer 0 is the window itself, used when frames are not kept.
gl::Surface GlRenderer::output() const {
  if (keepFrames_) return impl_->frame.surface();
  const Screen& screen = engine_->service<Screen>();
  return {0, screen.width(), screen.height()};
}

void GlRenderer::drawFrame(const std::vector<CameraPass>& passes) {
  if (!drawing_) return;
  stats_ = {};
  impl_->cameras = passes.size();
  const Screen& screen = engine_->service<Screen>();
  const RenderSettings& settings = engine_->service<RenderSettings>();
  const float scale = std::clamp(engine_->service<QualitySettings>().current().resolutionScale, 0.25f, 1.0f);
  if (keepFrames_) impl_->frame.ensure(screen.width(), screen.height(), gl::Target::Depth::Buffer);
  const gl::Surface out = output();
  // At scale 0.5 an output of 1280 x 720 is drawn at 640 x 360; the lower bound of 1 keeps a tiny
  // window from asking for an empty target.
  const int sw = std::max(1, static_cast<int>(std::lround(out.width * scale)));
  const int sh = std::max(1, static_cast<int>(std::lround(out.height * scale)));
  const bool scaled = sw != out.width || sh != out.height;
  if (scaled) impl_->scaled.ensure(sw, sh, gl::Target::Depth::Buffer);
  const gl::Surface target = scaled ? impl_->scaled.surface() : out;
  const int samples = samplesFor(engine_->service<QualitySettings>().current().antiAliasing);
  if (samples) impl_->msaa.ensure(sw, sh, gl::Target::Depth::Buffer, GL_RGBA8, samples);
  stats_.samples = samples;
  // The cameras draw here; with several samples per pixel, each camera's rectangle is then
  // resolved into the target before its screen effects read it.
  const gl::Surface drawn = samples ? impl_->msaa.surface() : target;
  // Both clears cover the whole surface, with the scissor off because it would limit them, so
  // parts that no camera covers come out black instead of showing an older frame.
  if (samples) {
    glBindFramebuffer(GL_FRAMEBUFFER, drawn.framebuffer);
    glViewport(0, 0, drawn.width, drawn.height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glViewport(0, 0, target.width, target.height);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (const CameraPass& pass : passes) {
    Camera* cam = pass.camera.get();
    if (!cam) continue;
    // The multisampled surface has the same size as the target, so this one box serves for
    // drawing, resolving and the effects. The resolve depends on that: a multisampled blit cannot
    // scale.
    PixelBox box = cameraBox(*cam, target.width, target.height);
    const Vec4 rect(box.x, box.y, box.w, box.h);
    glBindFramebuffer(GL_FRAMEBUFFER, drawn.framebuffer);
    glViewport(box.x, box.y, box.w, box.h);
    glScissor(box.x, box.y, box.w, box.h);
    glEnable(GL_SCISSOR_TEST);
    clearCamera(*cam, settings);
    impl_->scene.drawCamera(pass, drawn, rect, stats_);
    // Has to be off before the resolve and the effects, since the scissor also cuts blits and
    // draws.
    glDisable(GL_SCISSOR_TEST);
    if (samples) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, drawn.framebuffer);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.framebuffer);
      glBlitFramebuffer(box.x, box.y, box.x + box.w, box.y + box.h, box.x, box.y, box.x + box.w,
                        box.y + box.h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    }
    // Runs after the resolve because the effects read and write the target, not the multisampled
    // surface.
    impl_->post.apply(*cam, target, rect, impl_->scene.emptyVertexArray(), stats_);
  }
  if (scaled) {
    // Stretches the finished picture to the output size, filtered to soften the enlarged pixels.
    // The interface is not in it yet.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, out.framebuffer);
    glBlitFramebuffer(0, 0, sw, sh, 0, 0, out.width, out.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  // GPU copies of freed meshes and textures go every few seconds.
  if (++impl_->frames % 300 == 0) {
    impl_->scene.sweep();
    impl_->textures.sweep();
  }
  // Lets drawInterface() draw until copyToWindow() takes the frame.
  frameReady_ = true;
}

// Draws at the output's full size, after any upscaling, so text stays sharp when the scene has a
// lower resolution.
void GlRenderer::drawInterface() {
  if (!drawing_ || !frameReady_) return;
  const gl::Surface out = output();
  glBindFramebuffer(GL_FRAMEBUFFER, out.framebuffer);
  glViewport(0, 0, out.width, out.height);
  impl_->ui.draw(out.width, out.height, impl_->cameras == 0, stats_);
}

void GlRenderer::copyToWindow(int width, int height) {
  frameReady_ = false;
  // Without a kept frame the cameras have already drawn into the window, so there is nothing to
  // copy.
  if (!keepFrames_) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    return;
  }
  const gl::Target& frame = impl_->frame;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.framebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Equal sizes are copied pixel for pixel; filtering is for a window whose size differs from the
  // kept frame's.
  glBlitFramebuffer(0, 0, frame.width(), frame.height(), 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                    frame.width() == width && frame.height() == height ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
}

bool GlRenderer::readFrame(FrameImage& out) {
  const gl::Surface from = output();
  // A zero here means that the kept frame has no framebuffer yet; reading on would take the
  // window's pixels instead.
  if (keepFrames_ && !from.framebuffer) return false;
  const int w = from.width, h = from.height;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from.framebuffer);
  // The window's picture is in the back buffer only until the buffers are swapped, so a read
  // without kept frames must come before that.
  if (!from.framebuffer) glReadBuffer(GL_BACK);
  // Rows without padding, as the offsets of w * 4 bytes below assume.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  out.width = w;
  out.height = h;
  out.rgb.resize(static_cast<std::size_t>(w) * h * 3);
  // Turns the picture the right way up and drops alpha: with h = 3, output row 0 comes from GL row
  // 2, and three of each pixel's four bytes are copied.
  for (int y = 0; y < h; ++y) {
    // GL rows start at the bottom.
    const std::uint8_t* src = rgba.data() + static_cast<std::size_t>(h - 1 - y) * w * 4;
    std::uint8_t* dst = out.rgb.data() + static_cast<std::size_t>(y) * w * 3;
    for (int x = 0; x < w; ++x) std::copy(src + x * 4, src + x * 4 + 3, dst + x * 3);
  }
  return true;
}

}  // namespace engine
