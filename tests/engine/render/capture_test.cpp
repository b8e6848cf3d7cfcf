// Frame capture: a PNG of the screen size from what the headless renderer has (cameras' clear
// colours and the sky through their effects), and a clean failure on a path that cannot be written.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <filesystem>

#include "engine/render/camera.h"
#include "engine/render/effects.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "support/engine_test.h"

namespace {

using namespace engine;

struct Png {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  std::array<int, 3> at(int x, int y) const {
    std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

Png readPng(const std::string& path) {
  Png png;
  int comp = 0;
  unsigned char* data = stbi_load(path.c_str(), &png.width, &png.height, &comp, 3);
  if (!data) return png;
  png.rgb.assign(data, data + static_cast<std::size_t>(png.width) * png.height * 3);
  stbi_image_free(data);
  return png;
}

class CaptureTest : public testsupport::EngineTest {
 protected:
  std::string file(const char* name) const { return (dataDir() / name).string(); }
  Camera& addCamera(const std::string& name) { return eng().createObject(name).addComponent<Camera>(); }
};

TEST_F(CaptureTest, WritesAPngOfTheScreenSizeInTheCameraColours) {
  eng().service<Screen>().setSize(64, 48);
  Camera& main = addCamera("Main");
  main.setClearMode(ClearMode::SolidColor);
  main.setBackgroundColor(Vec4(1, 0, 0, 1));
  // A second camera over the right half, drawn later (higher depth).
  Camera& scope = addCamera("Scope");
  scope.setDepth(1);
  scope.setViewport(Vec4(0.5f, 0, 0.5f, 1));
  scope.setClearMode(ClearMode::SolidColor);
  scope.setBackgroundColor(Vec4(0, 0, 1, 1));
  // One that only clears depth changes nothing.
  Camera& overlay = addCamera("Overlay");
  overlay.setDepth(2);
  overlay.setClearMode(ClearMode::DepthOnly);
  step();

  ASSERT_TRUE(captureFrame(file("frame.png")));
  Png png = readPng(file("frame.png"));
  ASSERT_EQ(png.width, 64);
  ASSERT_EQ(png.height, 48);
  EXPECT_EQ(png.at(0, 0), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(png.at(31, 47), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(png.at(32, 0), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(png.at(63, 47), (std::array<int, 3>{0, 0, 255}));

  // A different screen size gives a different picture size; overwriting is fine.
  eng().service<Screen>().setSize(20, 10);
  ASSERT_TRUE(captureFrame(file("frame.png")));
  Png small = readPng(file("frame.png"));
  EXPECT_EQ(small.width, 20);
  EXPECT_EQ(small.height, 10);
}

TEST_F(CaptureTest, ABottomViewportFillsTheBottomRows) {
  eng().service<Screen>().setSize(10, 10);
  Camera& cam = addCamera("Low");
  cam.setClearMode(ClearMode::SolidColor);
  cam.setBackgroundColor(Vec4(0, 1, 0, 1));
  cam.setViewport(Vec4(0, 0, 1, 0.3f));
  ASSERT_TRUE(captureFrame(file("low.png")));
  Png png = readPng(file("low.png"));
  EXPECT_EQ(png.at(5, 9), (std::array<int, 3>{0, 255, 0}));  // picture rows run top to bottom
  EXPECT_EQ(png.at(5, 0), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(CaptureTest, SkyCamerasShowTheSkyThroughTheirEffects) {
  eng().service<Screen>().setSize(8, 8);
  eng().service<RenderSettings>().setSkyColor(Vec4(0.5f, 0.5f, 0.5f, 1));
  Camera& cam = addCamera("Main");
  ASSERT_TRUE(captureFrame(file("sky.png")));
  EXPECT_EQ(readPng(file("sky.png")).at(3, 3), (std::array<int, 3>{128, 128, 128}));

  cam.object().addComponent<NightVisionEffect>().turnOn(NightVisionPreset::Full);
  ASSERT_TRUE(captureFrame(file("night.png")));
  auto px = readPng(file("night.png")).at(3, 3);
  EXPECT_GT(px[1], 200);
  EXPECT_LT(px[0], 60);
}

TEST_F(CaptureTest, AnUnwritablePathFailsWithOneError) {
  addCamera("Main");
  const std::string missingFolder = file("no-such-folder/frame.png");
  EXPECT_FALSE(captureFrame(missingFolder));
  EXPECT_FALSE(std::filesystem::exists(missingFolder));
  EXPECT_EQ(logs().count(log::Level::Error), 1);
  EXPECT_TRUE(logs().contains("no-such-folder"));

  std::filesystem::create_directory(dataDir() / "a-folder");
  EXPECT_FALSE(captureFrame(file("a-folder")));
  EXPECT_EQ(logs().count(log::Level::Error), 2);
}

}  // namespace

// Screen sizes beyond any window are clamped, so a capture never sizes its picture (or the PNG
// encoder's int arithmetic) from them; zero and negative sizes give a 1-pixel side.
TEST_F(CaptureTest, OutOfRangeScreenSizesStillCaptureAPng) {
  Camera& cam = addCamera("Main");
  cam.setClearMode(ClearMode::SolidColor);
  cam.setBackgroundColor(Vec4(0, 1, 0, 1));
  struct Case {
    int width, height, pngWidth, pngHeight;
  } cases[] = {
      {0, 0, 1, 1},
      {-5, 3, 1, 3},
      {1 << 30, 2, Screen::kMaxSide, 2},
      {4, 1 << 30, 4, Screen::kMaxSide},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    eng().service<Screen>().setSize(c.width, c.height);
    step();
    ASSERT_TRUE(captureFrame(file("odd.png")));
    Png png = readPng(file("odd.png"));
    EXPECT_EQ(png.width, c.pngWidth);
    EXPECT_EQ(png.height, c.pngHeight);
    ASSERT_FALSE(png.rgb.empty());
    EXPECT_EQ(png.at(png.width - 1, png.height - 1), (std::array<int, 3>{0, 255, 0}));
  }
}
