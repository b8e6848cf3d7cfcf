// The renderer hands each frame's passes to a drawing backend when there is one, and capture reads
// the backend's picture (falling back to the headless picture when the backend gives none).
#include <gtest/gtest.h>

#include <stb_image.h>

#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "support/engine_test.h"

namespace {

using namespace engine;

// Puts a fake drawing backend behind the renderer and checks what it is given and when its picture
// is used. The renderer owns the backend, so the test keeps this log outside it: drawFrame writes
// counts into it, and readFrame reads the two switches to decide what to hand back. The test runs
// frames, captures to a PNG and reads the centre pixel, whose colour tells the two sources apart:
// green from the backend, red from the headless picture.
struct BackendLog {
  int frames = 0;
  std::vector<std::size_t> renderersPerPass;
  bool giveFrame = true;
  bool wrongSize = false;
};

class FakeBackend : public RenderBackend {
 public:
  explicit FakeBackend(BackendLog& log) : log_(log) {}
  void drawFrame(const std::vector<CameraPass>& passes) override {
    ++log_.frames;
    // Keeps the latest frame only, so a frame without passes leaves the list empty.
    log_.renderersPerPass.clear();
    for (const auto& p : passes) log_.renderersPerPass.push_back(p.renderers.size());
  }
  // Expects width and height to be filled in by the caller and sizes the pixels from them, three
  // bytes each.
  bool readFrame(FrameImage& out) override {
    if (!log_.giveFrame) return false;
    if (log_.wrongSize) out.width += 1;
    out.rgb.assign(static_cast<std::size_t>(out.width) * out.height * 3, 0);
    for (std::size_t i = 0; i < out.rgb.size(); i += 3) out.rgb[i + 1] = 200;  // all green
    // For a 6 × 4 screen this leaves 7 × 4 × 3 - 3 = 81 bytes, which fits neither the widened size
    // (84) nor the real one (72).
    if (log_.wrongSize) out.rgb.resize(out.rgb.size() - 3);
    return true;
  }

 private:
  BackendLog& log_;
};

class BackendTest : public testsupport::EngineTest {};

TEST_F(BackendTest, PassesGoToTheBackendEachFrameAndCaptureReadsIt) {
  eng().service<Screen>().setSize(6, 4);
  SceneObject& view = eng().createObject("View");
  Camera& cam = view.addComponent<Camera>();
  cam.setClearMode(ClearMode::SolidColor);
  cam.setBackgroundColor(Vec4(1, 0, 0, 1));
  SceneObject& box = eng().createObject("Box");
  box.transform().setPosition(Vec3(0, 0, 5));
  box.addComponent<MeshRenderer>(Mesh::box(), std::make_shared<Material>("M"));

  BackendLog log;
  Renderer& r = eng().service<Renderer>();
  r.setBackend(std::make_unique<FakeBackend>(log));
  step(3);
  EXPECT_EQ(log.frames, 3);
  EXPECT_EQ(r.framesDrawn(), 3);
  EXPECT_EQ(log.renderersPerPass, std::vector<std::size_t>{1});

  const std::string path = (dataDir() / "frame.png").string();
  auto centre = [&] {
    int w = 0, h = 0, comp = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &comp, 3);
    EXPECT_NE(px, nullptr);
    std::array<int, 3> c{};
    if (px) {
      // For 6 × 4 this is row 2, column 3: pixel 15, starting at byte 45.
      std::size_t i = (static_cast<std::size_t>(h / 2) * w + w / 2) * 3;
      c = {px[i], px[i + 1], px[i + 2]};
      stbi_image_free(px);
    }
    return c;
  };
  ASSERT_TRUE(r.captureFrame(path));
  EXPECT_EQ(centre(), (std::array<int, 3>{0, 200, 0}));  // the backend's picture

  log.wrongSize = true;
  // Capture must still succeed with a bad picture from the backend; only the source of the pixels
  // changes.
  ASSERT_TRUE(r.captureFrame(path));
  EXPECT_EQ(centre(), (std::array<int, 3>{255, 0, 0}));  // unusable: the headless picture
  log.wrongSize = false;
  log.giveFrame = false;
  ASSERT_TRUE(r.captureFrame(path));
  EXPECT_EQ(centre(), (std::array<int, 3>{255, 0, 0}));

  // Without a camera there is nothing to draw: no passes.
  view.setActive(false);
  step();
  // The list held one entry before and is cleared in drawFrame alone, so being empty shows that
  // the backend was called with no passes.
  EXPECT_TRUE(log.renderersPerPass.empty());
  EXPECT_TRUE(r.lastPasses().empty());
}

}  // namespace
