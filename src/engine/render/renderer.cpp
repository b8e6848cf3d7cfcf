/*
 * Turns the scene into one pass per camera and hands the passes to the backend or, without one,
 * only marks them stale so that lastPasses() builds them on demand. That getter is const, which is
 * why the cached passes and their flag are mutable. readFrame() prefers the backend's picture and
 * otherwise paints the cameras' backgrounds itself, and captureFrame() writes the result to a
 * file.
 */
#include "engine/render/renderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/effects.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"

namespace engine {

namespace {

std::uint8_t toByte(float v) {
  // Clamping before the cast keeps the value within 0 to 255, so it cannot wrap. For example, 0.5
  // gives 127.5, which lround takes to 128.
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

int queueOf(const MeshRenderer& r) {
  MaterialPtr m = r.sharedMaterial();
  // A renderer without a material sorts as if it used the default shader.
  return m ? m->renderQueue() : Shader::defaultShader()->renderQueue();
}

}  // namespace

std::vector<CameraPass> Renderer::buildPasses() const {
  // Each renderer's bounds and queue once, then a sphere test per camera.
  struct Candidate {
    MeshRenderer* renderer;
    Vec3 centre;
    float radius;
    std::uint32_t layerBit;
    int queue;
  };
  std::vector<Candidate> candidates;
  for (MeshRenderer* r : engine_->findAll<MeshRenderer>()) {
    if (!r->visible()) continue;
    AxisBox box = r->worldBounds();
    candidates.push_back({r, box.center(), glm::length(box.extents()), layerBit(r->layer()), queueOf(*r)});
  }
  // The sort is stable, so renderers with equal queues keep the order findAll() gave them. Sorting
  // once is enough for all cameras, because each pass below picks from the candidates in this
  // order.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.queue < b.queue; });
  std::vector<CameraPass> passes;
  for (Camera* cam : Camera::allCameras(*engine_)) {
    CameraPass pass;
    pass.camera = Ref<Camera>(cam);
    Camera::Frustum frustum = cam->frustum();
    for (const Candidate& c : candidates)
      if ((cam->cullingMask() & c.layerBit) && frustum.seesSphere(c.centre, c.radius))
        pass.renderers.emplace_back(c.renderer);
    passes.push_back(std::move(pass));
  }
  return passes;
}

void Renderer::draw() {
  if (backend_) {
    passes_ = buildPasses();
    passesStale_ = false;
    backend_->drawFrame(passes_);
  } else {
    passesStale_ = true;
  }
  ++frames_;
}

// The reference points at the cached list, whose contents are replaced by the next draw() with a
// backend or the next rebuild here.
const std::vector<CameraPass>& Renderer::lastPasses() const {
  if (passesStale_) {
    passes_ = buildPasses();
    passesStale_ = false;
  }
  return passes_;
}

FrameImage Renderer::readFrame() const {
  const Screen& screen = engine_->service<Screen>();
  FrameImage img;
  img.width = screen.width();
  img.height = screen.height();
  if (backend_) {
    FrameImage fromBackend;
    fromBackend.width = img.width;
    fromBackend.height = img.height;
    // The backend may change the size in the image it fills, so the byte count is checked against
    // the size it reports. A failed or inconsistent read falls through to the composed picture.
    if (backend_->readFrame(fromBackend) && fromBackend.width > 0 && fromBackend.height > 0 &&
        fromBackend.rgb.size() == static_cast<std::size_t>(fromBackend.width) * fromBackend.height * 3)
      return fromBackend;
  }
  img.rgb.assign(static_cast<std::size_t>(img.width) * img.height * 3, 0);
  const RenderSettings& settings = engine_->service<RenderSettings>();
  for (Camera* cam : Camera::allCameras(*engine_)) {
    Vec3 color;
    if (cam->clearMode() == ClearMode::SolidColor)
      color = Vec3(cam->backgroundColor());
    else if (cam->clearMode() == ClearMode::Sky)
      color = Vec3(settings.skyColorAt(0));
    else
      continue;  // keeps what earlier cameras left
    // One colour fills the whole rectangle, so the effects run once per camera and not per pixel.
    // Where rectangles overlap, the later camera overwrites the earlier one.
    color = ScreenEffect::applyAll(*cam, color);
    const std::uint8_t px[3] = {toByte(color.x), toByte(color.y), toByte(color.z)};
    Vec4 r = cam->pixelRect();
    // Both edges are rounded rather than the width, so rectangles sharing an edge at 640.5 both
    // round it to 641 and leave no gap. Clamping keeps the writes inside the picture, and a
    // rectangle wholly outside gives an empty loop.
    int x0 = std::clamp(static_cast<int>(std::lround(r.x)), 0, img.width);
    int x1 = std::clamp(static_cast<int>(std::lround(r.x + r.z)), 0, img.width);
    int y0 = std::clamp(static_cast<int>(std::lround(r.y)), 0, img.height);
    int y1 = std::clamp(static_cast<int>(std::lround(r.y + r.w)), 0, img.height);
    for (int y = y0; y < y1; ++y) {
      int row = img.height - 1 - y;  // screen y is from the bottom, the picture's rows from the top
      for (int x = x0; x < x1; ++x) {
        // In a picture 4 wide and 3 high, x = 2 and y = 0 give row 2 and byte (2 * 4 + 2) * 3 =
        // 30.
        std::size_t i = (static_cast<std::size_t>(row) * img.width + x) * 3;
        std::copy(px, px + 3, img.rgb.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
  return img;
}

bool Renderer::captureFrame(const std::string& pngPath) const {
  FrameImage img = readFrame();
  // The last argument is the row stride in bytes; rows are packed with no padding, three bytes per
  // pixel.
  int ok = stbi_write_png(pngPath.c_str(), img.width, img.height, 3, img.rgb.data(), img.width * 3);
  if (!ok) {
    log::error("Cannot write the frame capture to \"{}\"", pngPath);
    return false;
  }
  return true;
}

bool captureFrame(const std::string& pngPath) {
  return currentEngine().service<Renderer>().captureFrame(pngPath);
}

}  // namespace engine
