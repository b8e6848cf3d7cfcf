#pragma once
// The OpenGL 3.3 core drawing backend of the renderer. It draws each frame into its own frame
// target (so that captures read exactly what was shown): the cameras' passes at the quality
// level's resolution scale, each camera's screen effects as a post pass, then the UI canvases and
// the overlay at full size; the window then copies the target to its framebuffer and swaps.
//
// Needs a current GL 3.3 core context for its whole life (construction through destruction).
#include <memory>
#include <string>
#include <vector>

#include "engine/render/renderer.h"

namespace engine {

// Figures of the last drawn frame.
struct GlFrameStats {
  int drawCalls = 0;  // every draw call of the frame (scene, sky, shadows, post, UI)
  int triangles = 0;  // scene triangles submitted (instanced copies counted)
  int culled = 0;     // renderer instances left out by the view frustum or draw distance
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
  // Copies the frame target to the window's framebuffer of `width` x `height` pixels.
  void copyToWindow(int width, int height);
  // The frame target as RGB8, top row first, at the screen size.
  bool readFrame(FrameImage& out) override;

  // Off while the window is minimised or zero-sized: frames are skipped, nothing is touched.
  void setDrawing(bool on) { drawing_ = on; }
  bool drawing() const { return drawing_; }
  // Whether a frame has been drawn into the target since the last copy.
  bool frameReady() const { return frameReady_; }
  const GlFrameStats& stats() const { return stats_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Engine* engine_;
  bool drawing_ = true;
  bool frameReady_ = false;
  GlFrameStats stats_;
};

}  // namespace engine
