/*
 * Renders the registered pictures and reads their pixels back, to check coverage, clear areas and
 * soft edges. The fixture tests fetch textures and sprites by name from the art library service,
 * while the last one paints on a bare canvas without an engine.
 */
#include <gtest/gtest.h>

#include "content/content.h"
#include "content/pictures/pictures.h"
#include "content/toolkit/art_library.h"
#include "content/toolkit/painting.h"
#include "engine/core/content_error.h"
#include "support/engine_test.h"

namespace kit = content::kit;

// Registering the content must come after the base set-up, which provides the engine it needs.
class PicturesTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    content::registerContent(eng());
  }
};

TEST_F(PicturesTest, EveryPictureHasASpriteAndSomethingDrawn) {
  auto& art = eng().service<kit::ArtLibrary>();
  for (const std::string& name : content::pictureNames()) {
    SCOPED_TRACE(name);
    auto t = art.texture(name);
    EXPECT_EQ(art.sprite(name)->texture(), t);
    int opaque = 0;
    // Pixels are four bytes each with alpha last, so the walk starts at 3 and counts those more
    // than half opaque.
    for (std::size_t i = 3; i < t->pixels().size(); i += 4) opaque += t->pixels()[i] > 128;
    EXPECT_GT(opaque, 0);
    // Only the fade overlay and the ground textures cover their whole picture.
    const bool full =
        name == "Overlay/Fade" || name.rfind("Texture/", 0) == 0 || name.rfind("HouseAd/", 0) == 0;
    if (!full) {
      EXPECT_LT(opaque, t->width() * t->height());
    }
  }
  try {
    art.sprite("Reticle/Duplx");
    ADD_FAILURE();
  } catch (const engine::ContentError& e) {
    EXPECT_STREQ(e.what(), "no sprite \"Reticle/Duplx\" (nearest: \"Reticle/Duplex\")");
  }
}

TEST_F(PicturesTest, ReticlesAimAtTheCentreAndLeaveTheViewClear) {
  auto& art = eng().service<kit::ArtLibrary>();
  struct Case {
    const char* name;
    bool centreInked;
  } cases[] = {{"Reticle/Duplex", false}, {"Reticle/MilDot", true}, {"Reticle/Circle", true}};
  // The centre is (128, 128). The duplex leaves it open, while the other two mark it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = art.texture(c.name);
    EXPECT_EQ(t->pixel(128, 128).w > 0.5f, c.centreInked);
    EXPECT_GT(t->pixel(128, 200).w, 0.5f);  // a line straight below the aim point
    EXPECT_EQ(t->pixel(100, 100).w, 0.0f);  // clear glass between the lines
    EXPECT_EQ(t->pixel(60, 200).w, 0.0f);
  }
}

TEST(Painting, ShapesHaveSoftEdgesAndBadSizesAreRefused) {
  auto t = kit::canvas("c", 32, 32);
  // The edge lies at x = 16 + 7.5 = 23.5, so pixel 23 is neither fully covered nor empty.
  kit::paint(*t, kit::circle({16, 16}, 7.5f), {1, 0, 0, 1});
  EXPECT_EQ(t->pixel(16, 16), engine::Vec4(1, 0, 0, 1));
  EXPECT_EQ(t->pixel(2, 2).w, 0);
  const float edge = t->pixel(23, 16).w;  // the pixel the edge crosses is part covered
  EXPECT_GT(edge, 0.2f);
  EXPECT_LT(edge, 0.8f);
  EXPECT_THROW(kit::canvas("big", 0, 10), engine::ContentError);
  EXPECT_THROW(kit::canvas("big", 5000, 10), engine::ContentError);
}
