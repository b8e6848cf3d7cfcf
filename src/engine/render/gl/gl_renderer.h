#pragma once
// The OpenGL 3.3 core drawing backend of the renderer. Each frame: the cameras' passes at the
// quality level's resolution scale, each camera's screen effects as a post pass, then the UI
// canvases and the overlay at full size; the window then swaps.
//
// Frames are drawn straight into the window's back buffer, where a capture reads them (exact until
// the swap; after it, exact on drivers that swap by copying, as Mesa's software renderer does).
// With keepFrames on, frames go through an off-screen target that is copied to the window, so a
// capture at any time reads exactly the last shown frame, at the cost of that copy.
//
// Needs a current GL 3.3 core context for its whole life (construction through destruction).
#include <memory>
#include <string>
#include <vector>

#include "engine/render/renderer.h"

namespace engine {

namespace gl {
struct Surface;
}

// Figures of the last drawn frame.
struct GlFrameStats {
  int drawCalls = 0;    // every draw call of the frame (scene, sky, shadows, post, UI)
  int triangles = 0;    // scene triangles submitted (instanced copies counted)
  int culled = 0;       // renderer instances left out by the view frustum or draw distance
  int colorTables = 0;  // screen-effect colour tables baked (0 while the effects stay as they were)
  int samples = 0;      // samples per pixel of the scene (0: not multisampled)
  int shadowDraws = 0;  // draw calls into the sun's shadow map (0 while the map is kept)
};

class GlRenderer : public RenderBackend {
 public:
  explicit GlRenderer(Engine& engine);
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Draws the scene of this frame (clears the frame target first). Nothing while not drawing.
  void drawFrame(const std::vector<CameraPass>& passes) override;
  // Draws the UI canvases and this frame's overlay commands over the scene.
  void drawInterface();
  // Brings the frame to the window's framebuffer of `width` x `height` pixels (a copy with
  // keepFrames on) and leaves that framebuffer bound over the whole drawable.
  void copyToWindow(int width, int height);
  // The last frame as RGB8, top row first, at the screen size.
  bool readFrame(FrameImage& out) override;
  void setKeepFrames(bool on) { keepFrames_ = on; }
  bool keepFrames() const { return keepFrames_; }

  // Off while the window is minimised or zero-sized: frames are skipped, nothing is touched.
  void setDrawing(bool on) { drawing_ = on; }
  bool drawing() const { return drawing_; }
  // Whether a frame has been drawn into the target since the last copy.
  bool frameReady() const { return frameReady_; }
  const GlFrameStats& stats() const { return stats_; }

  // Anti-aliasing: the quality level's samples per pixel, as far as the driver offers them.
  // Off by default on a software rasteriser (Mesa's llvmpipe and softpipe), where it would cost
  // more than the rest of the frame; setMultisampling(true) turns it on there too.
  bool softwareDriver() const { return software_; }
  void setMultisampling(bool on) { multisampling_ = on; }
  // Samples per pixel a level asking for `asked` gets now: 0 (off) or at least 2.
  int samplesFor(int asked) const;

 private:
  struct Impl;
  // Where frames are drawn: the off-screen frame target or the window's framebuffer.
  gl::Surface output() const;
  std::unique_ptr<Impl> impl_;
  Engine* engine_;
  bool keepFrames_ = false;
  bool drawing_ = true;
  bool frameReady_ = false;
  bool software_ = false;
  bool multisampling_ = true;
  GlFrameStats stats_;
};

}  // namespace engine
