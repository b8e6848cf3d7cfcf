// Quality levels (clamped, named, with their settings) and the scene look (sky, fog, ambient).
#include <gtest/gtest.h>

#include "engine/render/quality.h"
#include "engine/render/render_settings.h"
#include "support/engine_test.h"

namespace {

using namespace engine;

// Sets values on the quality and scene-look services of the test engine and reads back what they
// make of them. The checks within a test build on each other: a level chosen earlier is still in
// force when the list is replaced, and a gradient set first must outlast a skybox put over it.
class SettingsTest : public testsupport::EngineTest {};

TEST_F(SettingsTest, QualityLevelIsClampedToTheList) {
  auto& q = eng().service<QualitySettings>();
  // Taken from the list, so the clamping cases still hold when levels are added.
  const int last = static_cast<int>(q.levels().size()) - 1;
  ASSERT_GE(last, 3);  // the settings screen offers levels 1 to 3
  EXPECT_EQ(q.names().size(), q.levels().size());
  struct Case {
    int asked, got;
  };
  const Case cases[] = {{0, 0}, {1, 1}, {last, last}, {-5, 0}, {last + 1, last}, {1000, last}};
  for (const auto& c : cases) {
    // The second argument is the flag that lastChangeExpensive() reports below; leaving it out
    // counts as true.
    q.setQualityLevel(c.asked, false);
    EXPECT_EQ(q.qualityLevel(), c.got) << c.asked;
    EXPECT_EQ(q.current().name, q.names()[static_cast<std::size_t>(c.got)]);
  }
  EXPECT_FALSE(q.lastChangeExpensive());
  q.setQualityLevel(0);
  EXPECT_TRUE(q.lastChangeExpensive());
  // Higher levels never lose shadows or anti-aliasing.
  for (int i = 1; i <= last; ++i) {
    EXPECT_GE(q.levels()[i].antiAliasing, q.levels()[i - 1].antiAliasing);
    EXPECT_GE(q.levels()[i].shadowDistance, q.levels()[i - 1].shadowDistance);
  }

  // Level 3 is chosen first, so that cutting the list to one entry has to pull the level back to
  // 0.
  q.setQualityLevel(3);
  q.setLevels({{"Only"}});
  EXPECT_EQ(q.qualityLevel(), 0);
  // An empty list is ignored, so there is still a level for current() to return.
  q.setLevels({});
  EXPECT_EQ(q.names(), std::vector<std::string>{"Only"});
}

TEST_F(SettingsTest, FogVisibilityByMode) {
  auto& rs = eng().service<RenderSettings>();
  EXPECT_EQ(rs.fogVisibility(1000), 1);  // fog off
  rs.setFog(true);
  // The density serves the two exponential modes and the range the linear one, so all are set once
  // and the loop changes only the mode.
  rs.setFogDensity(0.1f);
  rs.setFogRange(10, 30);
  struct Case {
    FogMode mode;
    float distance, visibility;
  };
  // Linear at 20 is (30 - 20) / (30 - 10) = 0.5. Exponential at 10 is e^-(0.1 * 10); the squared
  // mode gives the same there because 1 squared is 1, and only at 20 does it show, as e^-(2 * 2).
  const Case cases[] = {
      {FogMode::Linear, 5, 1},
      {FogMode::Linear, 20, 0.5f},
      {FogMode::Linear, 40, 0},
      {FogMode::Exponential, 10, std::exp(-1.0f)},
      {FogMode::ExponentialSquared, 10, std::exp(-1.0f)},
      {FogMode::ExponentialSquared, 20, std::exp(-4.0f)},
      {FogMode::Exponential, 0, 1},
  };
  for (const auto& c : cases) {
    rs.setFogMode(c.mode);
    EXPECT_NEAR(rs.fogVisibility(c.distance), c.visibility, 1e-5f)
        << static_cast<int>(c.mode) << " at " << c.distance;
  }
}

TEST_F(SettingsTest, SkyModes) {
  auto& rs = eng().service<RenderSettings>();
  rs.setSkyGradient(Vec4(0, 0, 1, 1), Vec4(1, 1, 1, 1), Vec4(0, 0, 0, 1));
  EXPECT_EQ(rs.skyMode(), SkyMode::Gradient);
  EXPECT_EQ(rs.skyColorAt(1), Vec4(0, 0, 1, 1));
  EXPECT_EQ(rs.skyColorAt(0), Vec4(1, 1, 1, 1));
  EXPECT_EQ(rs.skyColorAt(-1), Vec4(0, 0, 0, 1));
  // Halfway between the white at 0 and the blue at 1.
  EXPECT_EQ(rs.skyColorAt(0.5f), Vec4(0.5f, 0.5f, 1, 1));

  auto green = std::make_shared<Material>("Skybox_Green", Shader::builtIn("Sky/Gradient"));
  green->setColor(Vec4(0.2f, 0.6f, 0.3f, 1));
  rs.setSkybox(green);
  EXPECT_EQ(rs.skyMode(), SkyMode::Material);
  // A skybox material gives its own colour in place of the gradient's, which would be a pale blue
  // at this height.
  EXPECT_EQ(rs.skyColorAt(0.3f), green->color());
  rs.setSkybox(nullptr);
  EXPECT_EQ(rs.skyMode(), SkyMode::Gradient);  // back to the gradient set before

  rs.setAmbientLight(Vec4(0, 0, 0, 1));
  EXPECT_EQ(rs.ambientLight(), Vec4(0, 0, 0, 1));
}

}  // namespace
