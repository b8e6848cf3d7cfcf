// The scene as the window draws it, read back from the real frame: the known scene pixel by
// pixel, sun shadows by quality level, fog and screen effects, resolution scale and batching.
#include <gmock/gmock.h>

#include <cstdio>
#include <functional>

#include "engine/core/log.h"
#include "engine/render/effects.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/quality.h"
#include "engine/render/texture_io.h"
#include "window_fixture.h"

namespace {

using engine::Vec3;
using engine::Vec4;

using SceneTest = windowtest::KnownSceneTest;

// Only red has a lower bound and no upper one, so faces lit to different strengths pass alike; the
// caps of 40 on green and blue reject white, grey and magenta.
bool red(Vec3 c) { return c.x > 120 && c.y < 40 && c.z < 40; }
// The bounds of 40 and 220 keep out near black and near white. Neighbouring channels may differ by
// just under 8, so red and blue can lie almost 16 apart.
bool grey(Vec3 c) { return c.x > 40 && c.x < 220 && std::abs(c.x - c.y) < 8 && std::abs(c.y - c.z) < 8; }
// Green is left out, as the gradient changes it with height. The lead of 40 over red makes a white
// or grey pixel fail however bright it is.
bool sky(Vec3 c) { return c.z > 150 && c.z > c.x + 40; }

TEST_F(SceneTest, KnownSceneReadsBackPointByPoint) {
  engine::FrameImage img = draw();
  ASSERT_EQ(img.width, window().drawableWidth());
  // The cube is 1 m wide and centred at (0, 0.5, 0): z = -0.5 is its near face and y = 1 its top,
  // and the camera at (0, 1.6, -5) sees both.
  const Vec3 front = at(img, {0, 0.5f, -0.5f}), top = at(img, {0, 1, -0.2f});
  EXPECT_TRUE(red(front)) << front.x << " " << front.y << " " << front.z;
  EXPECT_TRUE(red(top)) << top.x << " " << top.y << " " << top.z;
  // The sun's direction (0.35, -1, 0.6) has length 1.22. The cosine to the top's normal is
  // therefore 1 / 1.22 = 0.82, and to the front's 0.6 / 1.22 = 0.49.
  EXPECT_GT(top.x, front.x + 20) << "the top faces the sun more than the front does";
  const Vec3 floor = at(img, {-2, 0, -1.5f});
  EXPECT_TRUE(grey(floor)) << floor.x << " " << floor.y << " " << floor.z;
  const Vec3 up = pixel(img, img.width / 2, img.height - 3);
  EXPECT_TRUE(sky(up)) << up.x << " " << up.y << " " << up.z;
}

TEST_F(SceneTest, SunShadowsFollowTheQualityLevel) {
  scene_.sun->setShadows(engine::ShadowMode::Soft);
  // Two floor points mirrored about the cube: the sun's ray from the first passes through it.
  const Vec3 shaded{0.7f, 0, 0.2f}, open{-0.7f, 0, 0.2f};
  struct Case {
    int level;
    bool shadow;
  };
  for (Case c : {Case{0, false}, Case{1, true}, Case{2, true}}) {
    SCOPED_TRACE(c.level);
    eng().service<engine::QualitySettings>().setQualityLevel(c.level);
    engine::FrameImage img = draw();
    // From (0.7, 0, 0.2) the way back to the sun is (0.7 - 0.35t, t, 0.2 - 0.6t), which is inside
    // the cube for t from about 0.57 to 1. The camera still sees the point: its line of sight
    // crosses the front plane at x = 0.61, beyond the cube's edge at 0.5.
    const float inShade = at(img, shaded).x, inSun = at(img, open).x;
    // The comparison is relative because ambient light keeps the shaded floor from going black: a
    // sunlit 200 needs a shaded value below 160.
    if (c.shadow)
      EXPECT_LT(inShade, inSun * 0.8f) << inShade << " vs " << inSun;
    else
      EXPECT_NEAR(inShade, inSun, 10);
  }
  // The loop leaves level 2 in force and the sun's shadows on, so the floor's own flag is the only
  // thing changed here.
  scene_.floor->setReceiveShadows(false);
  engine::FrameImage img = draw();
  EXPECT_NEAR(at(img, shaded).x, at(img, open).x, 10) << "a renderer that receives none";
}

TEST_F(SceneTest, FogAndScreenEffectsChangeThePixels) {
  // A case changes the engine's settings or the camera's object, then judges two colours: the
  // cube's front and the sky near the top edge.
  struct Case {
    const char* name;
    std::function<void(engine::Engine&, engine::SceneObject&)> setUp;
    std::function<bool(Vec3 cube, Vec3 sky)> expect;
  };
  const Case cases[] = {
      {"linear fog to white",
       [](engine::Engine& e, engine::SceneObject&) {
         auto& rs = e.service<engine::RenderSettings>();
         rs.setFog(true);
         rs.setFogMode(engine::FogMode::Linear);
         // The cube's front is about 4.6 m from the camera, so the fog weighs 4.6 / 6 = 0.77
         // there. White at that weight lifts the cube's green from 0 to about 197, inside the 140
         // to 230 expected below.
         rs.setFogRange(0, 6);
         rs.setFogColor({1, 1, 1, 1});
       },
       [](Vec3 cube, Vec3) { return cube.x > 200 && cube.y > 140 && cube.y < 230; }},
      {"grading to grey",
       [](engine::Engine&, engine::SceneObject& cam) {
         cam.addComponent<engine::ColorGrading>().saturation = 0;
       },
       [](Vec3 cube, Vec3 sky) {
         return std::abs(cube.x - cube.y) < 6 && std::abs(cube.y - cube.z) < 6 && std::abs(sky.x - sky.z) < 6;
       }},
      {"night vision",
       [](engine::Engine&, engine::SceneObject& cam) {
         // Without the effect red leads on the cube and blue in the sky, so green leading in both
         // places can't come from the plain scene.
         cam.addComponent<engine::NightVisionEffect>().turnOn();
       },
       [](Vec3 cube, Vec3 sky) { return cube.y > cube.x && cube.y > cube.z && sky.y > sky.z; }},
      {"infrared",
       [](engine::Engine&, engine::SceneObject& cam) { cam.addComponent<engine::InfraredEffect>(); },
       [](Vec3 cube, Vec3) { return !(cube.x > 120 && cube.y < 40 && cube.z < 40); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fog settings and camera components would carry over into the next case, so each case gets a
    // new engine and window. The first pass discards what the framework set up, and the
    // framework's own TearDown matches the last SetUp.
    TearDown();
    SetUp();
    // A skip inside SetUp returns from SetUp alone. The scene is not rebuilt then, and scene_
    // would still point into the engine just torn down.
    if (IsSkipped()) return;
    c.setUp(eng(), scene_.camera->object());
    engine::FrameImage img = draw();
    const Vec3 cube = at(img, {0, 0.5f, -0.5f}), up = pixel(img, img.width / 2, img.height - 3);
    EXPECT_TRUE(c.expect(cube, up)) << "cube " << cube.x << " " << cube.y << " " << cube.z << ", sky " << up.x
                                    << " " << up.y << " " << up.z;
  }
}

TEST_F(SceneTest, LowerResolutionScaleStillFillsTheFrame) {
  auto& q = eng().service<engine::QualitySettings>();
  // This is a copy, so the edit has no effect until setLevels() hands it back.
  auto levels = q.levels();
  levels[0].resolutionScale = 0.5f;
  q.setLevels(levels);
  q.setQualityLevel(0);
  engine::FrameImage img = draw();
  EXPECT_EQ(img.width, window().drawableWidth());
  EXPECT_EQ(img.height, window().drawableHeight());
  // Both points are found in full-size coordinates. A half-size picture left in the lower corner
  // would not reach the sky sample near the top edge.
  EXPECT_TRUE(red(at(img, {0, 0.5f, -0.5f})));
  EXPECT_TRUE(sky(pixel(img, img.width / 2, img.height - 3)));
}

TEST_F(SceneTest, CopiesOfOneMeshAndMaterialAreOneDraw) {
  auto mesh = engine::Mesh::box(Vec3(0.2f));
  auto green = windowtest::diffuse("Green", {0, 1, 0, 1});
  auto blue = windowtest::diffuse("Blue", {0, 0, 1, 1});
  for (int i = 0; i < 400; ++i) {
    auto& o = eng().createObject("Copy");
    // A 20 x 20 grid with 0.4 m steps, resting on the floor: i = 47 is column 7 of row 2, at x =
    // -1.2 and z = 2.8. Materials alternate with i, so neighbours in creation order differ and
    // must be grouped to share a draw.
    o.transform().setPosition({(i % 20) * 0.4f - 4, 0.1f, 2 + (i / 20) * 0.4f});
    o.addComponent<engine::MeshRenderer>(mesh, i % 2 ? green : blue);
  }
  draw();
  const engine::GlFrameStats& stats = window().frameStats();
  // Sky, floor, red cube, and one draw per material of the copies.
  EXPECT_EQ(stats.drawCalls, 5);
  // That makes 4814: a box has 12 triangles, and the copies count in full although they share two
  // draws.
  EXPECT_EQ(stats.triangles, 2 + 12 + 400 * 12);
}

TEST_F(SceneTest, ABrokenPictureIsMagentaWithOneError) {
  const std::string garbage = (dataDir() / "bark.png").string();
  std::FILE* f = std::fopen(garbage.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("not a picture", f);
  std::fclose(f);
  auto shortPixels = std::make_shared<engine::Texture>("Short", 4, 4);
  shortPixels->pixels().resize(10);  // fewer bytes than 4 x 4 pixels need
  shortPixels->touch();
  struct Case {
    const char* name;
    std::shared_ptr<engine::Texture> texture;
  };
  // The list is built before the first pass, so both files are loaded, and any errors from that
  // logged, before logs().clear() runs. What is counted below comes from drawing alone.
  for (const Case& c : {Case{"unreadable file", engine::loadTexture(garbage, "Bark")},
                        Case{"missing file", engine::loadTexture((dataDir() / "none.png").string(), "None")},
                        Case{"pixels short of the size", shortPixels}}) {
    SCOPED_TRACE(c.name);
    logs().clear();
    // An unlit shader keeps sun and ambient light out of the colour, so magenta can be compared
    // almost exactly.
    auto m = std::make_shared<engine::Material>("Pictured",
                                                engine::findShader(engine::shader_names::kUnlitTexture));
    m->setMainTexture(c.texture);
    scene_.cube->setSharedMaterial(m);
    // A failed load still returns a texture, 8 pixels wide. The short one was made by hand and
    // keeps its width of 4.
    if (c.texture != shortPixels) {
      ASSERT_EQ(c.texture->width(), 8);
    }
    engine::FrameImage img = draw();
    EXPECT_TRUE(windowtest::near(at(img, {0, 0.5f, -0.5f}), {255, 0, 255}));
    // draw() runs two frames, so a count of 1 also shows that the short texture is not reported
    // again on the second.
    EXPECT_EQ(logs().count(engine::log::Level::Error), c.texture == shortPixels ? 1 : 0)
        << "drawing adds none";
  }
}

TEST_F(SceneTest, AShaderThatDoesNotCompileIsOneErrorNamingIt) {
  // The program is built directly, without a material or a frame, in the GL context of the
  // fixture's window. Only the fragment source is at fault: it uses a name it never declares.
  engine::gl::Program p;
  EXPECT_FALSE(p.build("Broken/Look", "", "void main() { gl_Position = vec4(0.0); }",
                       "out vec4 c; void main() { c = undefined_thing; }"));
  EXPECT_FALSE(p.valid());
  EXPECT_EQ(logs().count(engine::log::Level::Error), 1);
  EXPECT_TRUE(logs().contains("Broken/Look"));
  EXPECT_TRUE(logs().contains("undefined_thing")) << "the driver's log is in the error";
}

}  // namespace
