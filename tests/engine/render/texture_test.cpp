// Textures (pixels, bounds, versions), sprites, and PNG files in and out.
#include <gtest/gtest.h>

#include "engine/render/texture.h"
#include "engine/render/texture_io.h"
#include "support/engine_test.h"

namespace {

using namespace engine;

class TextureTest : public testsupport::EngineTest {};

TEST_F(TextureTest, PixelsRoundTripAndOutOfRangeIsHarmless) {
  Texture t("Scope", 4, 3);
  ASSERT_EQ(t.pixels().size(), 4u * 3 * 4);
  EXPECT_EQ(t.pixel(0, 0), Vec4(0));
  unsigned v = t.version();
  t.setPixel(3, 2, Vec4(1, 0.5f, 0, 1));
  EXPECT_GT(t.version(), v);
  Vec4 p = t.pixel(3, 2);
  EXPECT_NEAR(p.y, 0.5f, 1.0f / 255);
  EXPECT_EQ(p.x, 1);
  // Row-major, top row first: (3, 2) is the last pixel.
  EXPECT_EQ(t.pixels()[t.pixels().size() - 4], 255);

  struct Case {
    int x, y;
  };
  for (const Case c : {Case{-1, 0}, Case{4, 0}, Case{0, 3}, Case{0, -1}, Case{100, 100}}) {
    t.setPixel(c.x, c.y, Vec4(1));
    EXPECT_EQ(t.pixel(c.x, c.y), Vec4(0)) << c.x << "," << c.y;
  }
  t.setPixel(0, 0, Vec4(2, -1, 0.25f, 1));  // components are clamped to [0, 1]
  EXPECT_EQ(t.pixel(0, 0).x, 1);
  EXPECT_EQ(t.pixel(0, 0).y, 0);

  t.fill(Vec4(0, 0, 1, 0.5f));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_NEAR(t.pixel(x, y).w, 0.5f, 1.0f / 255);

  // A caller that shrinks the pixel array cannot make reads or writes run past it.
  t.pixels().resize(8);
  t.setPixel(3, 2, Vec4(1));
  EXPECT_EQ(t.pixel(3, 2), Vec4(0));
  Texture tiny("Tiny", 0, -3);
  EXPECT_EQ(tiny.width(), 1);
  EXPECT_EQ(tiny.height(), 1);
}

TEST_F(TextureTest, SpriteCoversTheWholeTextureUnlessGivenARect) {
  auto tex = std::make_shared<Texture>("Atlas", 64, 32);
  Sprite whole("Whole", tex);
  EXPECT_EQ(whole.rect(), Vec4(0, 0, 64, 32));
  Sprite part("Icon", tex, Vec4(16, 0, 16, 16));
  EXPECT_EQ(part.rect(), Vec4(16, 0, 16, 16));
  EXPECT_EQ(part.texture(), tex);
}

TEST_F(TextureTest, PngWriteAndReadBack) {
  Texture t("Shot", 5, 2);
  t.fill(Vec4(0.2f, 0.4f, 0.6f, 1));
  t.setPixel(4, 1, Vec4(1, 0, 0, 0.5f));
  const std::string path = (dataDir() / "shot.png").string();
  ASSERT_TRUE(writeTexturePng(t, path));
  auto back = readTexturePng(path, "Back");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->width(), 5);
  EXPECT_EQ(back->height(), 2);
  EXPECT_EQ(back->pixels(), t.pixels());

  ASSERT_TRUE(writeTexturePng(t, path, false));  // RGB: alpha comes back opaque
  back = readTexturePng(path, "Back");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->pixel(4, 1).w, 1);
  EXPECT_EQ(back->pixel(4, 1).x, 1);

  EXPECT_EQ(readTexturePng((dataDir() / "missing.png").string(), "X"), nullptr);
  EXPECT_EQ(logs().count(log::Level::Warning, "missing.png"), 1);
  EXPECT_FALSE(writeTexturePng(t, (dataDir() / "none" / "x.png").string()));
  EXPECT_EQ(logs().count(log::Level::Error), 1);

  // To draw with, a picture that cannot be read is a magenta placeholder and one error.
  logs().clear();
  auto stand = loadTexture((dataDir() / "missing.png").string(), "Stand-in");
  ASSERT_NE(stand, nullptr);
  EXPECT_EQ(stand->name(), "Stand-in");
  EXPECT_EQ(stand->pixel(3, 5), Vec4(1, 0, 1, 1));
  EXPECT_EQ(logs().count(log::Level::Error, "missing.png"), 1);
  EXPECT_EQ(logs().lines().size(), 1u);
}

}  // namespace
