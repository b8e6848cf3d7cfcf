#pragma once
// The renderer service: each frame it lists, per enabled camera in depth order, the mesh renderers
// that camera sees, and hands that list to the drawing backend (the window's GL renderer). Headless
// there is no backend: the lists are kept, nothing is drawn. Also frame capture to PNG files.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

struct CameraPass {
  Ref<Camera> camera;
  // Visible renderers, in drawing order: by material queue, then creation.
  std::vector<Ref<MeshRenderer>> renderers;
};

// An RGB8 picture, top row first.
struct FrameImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void drawFrame(const std::vector<CameraPass>& passes) = 0;
  // The last drawn frame at the given size; false when it cannot be read.
  virtual bool readFrame(FrameImage& out) = 0;
};

class Renderer : public Service {
 public:
  explicit Renderer(Engine& engine) : engine_(&engine) {}
  int rank() const override { return kRender; }

  void draw() override;
  // Builds the passes for the engine's cameras now (what draw() hands to the backend).
  std::vector<CameraPass> buildPasses() const;
  // The last frame's passes. Headless nothing draws them, so they are built when first asked for
  // after the frame (the scene as it is then).
  const std::vector<CameraPass>& lastPasses() const;
  long long framesDrawn() const { return frames_; }

  void setBackend(std::unique_ptr<RenderBackend> backend) { backend_ = std::move(backend); }
  bool hasBackend() const { return backend_ != nullptr; }
  // The drawing backend, or nullptr headless (the developer overlay reads its figures).
  RenderBackend* backend() const { return backend_.get(); }

  // The screen as it is now, at the screen size: read from the backend when there is one, else
  // composed from what the model has: each camera's rectangle in depth order, cleared with its
  // background (solid colour or the sky's horizon colour) through its screen effects.
  FrameImage readFrame() const;
  // Writes readFrame() as a PNG (overwriting). False, with one logged error, when it cannot be
  // written (for example a folder that does not exist or is not writable).
  bool captureFrame(const std::string& pngPath) const;

 private:
  Engine* engine_;
  std::unique_ptr<RenderBackend> backend_;
  mutable std::vector<CameraPass> passes_;
  mutable bool passesStale_ = false;
  long long frames_ = 0;
};

// Shorthand for Renderer::captureFrame on the engine alive now.
bool captureFrame(const std::string& pngPath);

}  // namespace engine
