#pragma once
// A fresh engine with a real window of 320 x 240 (vsync off). Every test skips, reported as
// skipped, where no window can be made (no display, no GL 3.3 core).
#include <SDL.h>
#include <epoxy/gl.h>

#include <string>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/window/window.h"
#include "support/engine_test.h"

namespace windowtest {

class WindowTest : public testsupport::EngineTest {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;

  void SetUp() override {
    EngineTest::SetUp();
    engine::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.vsync = false;
    options.keepFrames = keepFrames_;
    window_ = &eng().service<engine::Window>();
    std::string why;
    if (!window_->open(options, &why)) GTEST_SKIP() << "no window can be made here: " << why;
  }

  engine::Window& window() { return *window_; }
  // Whether the next SetUp opens the window with an off-screen frame target.
  void setKeepFrames(bool on) { keepFrames_ = on; }
  // One frame as the game loop runs it in a window.
  void frame(int count = 1) {
    for (int i = 0; i < count; ++i) {
      window_->pumpEvents();
      eng().stepFrame(kFrame);
      window_->present();
    }
  }
  engine::FrameImage capture() { return eng().service<engine::Renderer>().readFrame(); }
  // The pixel at (x, y) from the bottom-left, as 0..255 RGB.
  static engine::Vec3 pixel(const engine::FrameImage& img, int x, int y) {
    std::size_t i = (static_cast<std::size_t>(img.height - 1 - y) * img.width + x) * 3;
    return {img.rgb[i], img.rgb[i + 1], img.rgb[i + 2]};
  }
  // Pushes a window event for this window into SDL's queue (taken by the next pump).
  void pushWindowEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window_->sdlWindow());
    e.window.event = which;
    SDL_PushEvent(&e);
  }

 private:
  engine::Window* window_ = nullptr;
  bool keepFrames_ = false;
};

// Colours read back within this many steps of 255 count as equal.
inline bool near(const engine::Vec3& a, const engine::Vec3& b, float tolerance = 6) {
  return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance &&
         std::abs(a.z - b.z) <= tolerance;
}

// The known scene: a lit red cube (1 m, on the floor at the origin) on a grey 20 m floor under a
// blue gradient sky, a sun from above and behind the camera, seen from 5 m away.
struct KnownScene {
  engine::Camera* camera;
  engine::Light* sun;
  engine::MeshRenderer* cube;
  engine::MeshRenderer* floor;
};

inline engine::MaterialPtr diffuse(const char* name, engine::Vec4 colour) {
  auto m = std::make_shared<engine::Material>(name);
  m->setColor(colour);
  return m;
}

inline KnownScene buildKnownScene(engine::Engine& eng) {
  using namespace engine;
  auto& rs = eng.service<RenderSettings>();
  rs.setSkyGradient({0.15f, 0.35f, 0.85f, 1}, {0.45f, 0.65f, 0.95f, 1}, {0.3f, 0.3f, 0.35f, 1});
  rs.setAmbientLight({0.3f, 0.3f, 0.3f, 1});
  KnownScene s{};
  auto& cam = eng.createObject("Camera");
  cam.transform().setPosition({0, 1.6f, -5});
  cam.transform().lookAt(Vec3(0, 0.5f, 0));
  s.camera = &cam.addComponent<Camera>();
  auto& sun = eng.createObject("Sun");
  sun.transform().setForward(glm::normalize(Vec3(0.35f, -1, 0.6f)));
  s.sun = &sun.addComponent<Light>(LightType::Directional);
  s.sun->setColor({1, 1, 1});
  auto& floor = eng.createObject("Floor");
  s.floor = &floor.addComponent<MeshRenderer>(Mesh::plane(20, 20), diffuse("Grey", {0.5f, 0.5f, 0.5f, 1}));
  auto& cube = eng.createObject("Cube");
  cube.transform().setPosition({0, 0.5f, 0});
  s.cube = &cube.addComponent<MeshRenderer>(Mesh::box(), diffuse("Red", {1, 0, 0, 1}));
  return s;
}

// A window test over the known scene, with the frame's colour where a world point lands.
class KnownSceneTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    scene_ = buildKnownScene(eng());
  }
  engine::Vec3 at(const engine::FrameImage& img, engine::Vec3 world) {
    engine::Vec3 s = scene_.camera->worldToScreenPoint(world);
    return pixel(img, static_cast<int>(s.x), static_cast<int>(s.y));
  }
  engine::FrameImage draw() {
    frame(2);
    return capture();
  }
  KnownScene scene_{};
};

}  // namespace windowtest
