// What the window renderer does to stay fast without changing the picture, read back from real
// frames: point and spot lights, anti-aliasing by quality level, colour tables and shadow maps
// kept while nothing changes, simpler meshes for what covers few pixels, and text laid out once.
#include <gmock/gmock.h>

#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/effects.h"
#include "engine/render/gl/gl_batches.h"
#include "engine/render/gl/gl_font.h"
#include "engine/render/gl/gl_lod.h"
#include "engine/render/gl/gl_shaders.h"
#include "engine/render/gl/gl_simplify.h"
#include "engine/render/gl/gl_text.h"
#include "engine/render/gl/gl_ui.h"
#include "engine/render/quality.h"
#include "engine/render/texture.h"
#include "window_fixture.h"

namespace {

using engine::Vec3;
using engine::Vec4;

// Each test changes one thing in the known scene, renders, then checks pixels, the frame's
// counters or both. The counters show which path the renderer took, the pixels that the picture
// still holds.
class RenderPathsTest : public windowtest::KnownSceneTest {
 protected:
  // A reference, not a copy: a number to be compared across frames has to be taken out before the
  // next frame is drawn.
  const engine::GlFrameStats& stats() { return window().frameStats(); }
};

TEST_F(RenderPathsTest, PointAndSpotLightsLightWhatTheyReach) {
  // No sun and little ambient light: only the local light brightens the grey floor.
  scene_.sun->setIntensity(0);
  eng().service<engine::RenderSettings>().setAmbientLight({0.1f, 0.1f, 0.1f, 1});
  // The far point lies outside the lamps' range of 6 in both cases: from the point light it is
  // sqrt(4.5² + 1.5² + 4.5²), about 6.5 away, and from the spot light about 7.0.
  const Vec3 lit{-2, 0, -1.5f}, far{2.5f, 0, 3};
  // Read before any lamp exists. It also serves as the expected value at the far point, since
  // ambient light alone lights both places alike.
  const float dark = at(draw(), lit).x;
  struct Case {
    const char* name;
    engine::LightType type;
    Vec3 position;
    Vec3 aim;  // where a spot light points
  };
  for (const Case& c : {Case{"point light above the spot", engine::LightType::Point, {-2, 1.5f, -1.5f}, {}},
                        Case{"spot light aimed at it", engine::LightType::Spot, {-2, 3, -1.5f}, lit}}) {
    SCOPED_TRACE(c.name);
    auto& o = eng().createObject("Lamp");
    o.transform().setPosition(c.position);
    if (c.type == engine::LightType::Spot) o.transform().lookAt(c.aim);
    auto& lamp = o.addComponent<engine::Light>(c.type);
    lamp.setColor({1, 1, 1});
    lamp.setIntensity(2);
    lamp.setRange(6);
    lamp.setSpotAngle(40);
    engine::FrameImage img = draw();
    EXPECT_GT(at(img, lit).x, dark + 60) << "the floor under the light";
    EXPECT_NEAR(at(img, far).x, dark, 8) << "out of its range (or cone) nothing changes";
    // Without this the first lamp would still light the floor in the second case, and the spot
    // light would prove nothing.
    eng().destroy(o);
  }
}

TEST_F(RenderPathsTest, AntiAliasingFollowsTheQualityLevelWhereOffered) {
  engine::GlRenderer& gl = *window().glRenderer();
  auto& quality = eng().service<engine::QualitySettings>();
  quality.setQualityLevel(2);  // High asks for 4 samples
  // The counters describe a drawn frame, so a new quality level shows in them only after another
  // draw.
  draw();
  if (gl.softwareDriver()) {
    EXPECT_EQ(stats().samples, 0) << "off by default on a software rasteriser";
  }
  // Turned on by hand so that a software driver, where it starts off, goes through the same checks
  // when it offers samples.
  gl.setMultisampling(true);
  if (gl.samplesFor(4) == 0) GTEST_SKIP() << "the driver offers no multisampling";
  engine::FrameImage img = draw();
  // The driver may offer fewer samples than the level asks for, so the expected count is what it
  // grants for 4, not 4 itself.
  EXPECT_EQ(stats().samples, gl.samplesFor(4));
  EXPECT_GE(stats().samples, 2);
  // Both points lie on the cube's front face, well away from its edges, where smoothing has
  // nothing to blend.
  EXPECT_TRUE(windowtest::near(at(img, {0, 0.5f, -0.5f}), at(img, {0.1f, 0.45f, -0.5f}), 30))
      << "the cube's face reads the same inside";
  EXPECT_GT(at(img, {0, 0.5f, -0.5f}).x, 120);
  quality.setQualityLevel(0);
  draw();
  EXPECT_EQ(stats().samples, 0) << "Low asks for none";
}

TEST_F(RenderPathsTest, ColourTablesAreBakedOnlyWhenTheEffectsChange) {
  auto& grading = scene_.camera->object().addComponent<engine::ColorGrading>();
  grading.saturation = 0.5f;
  frame();
  EXPECT_EQ(stats().colorTables, 1);
  frame();
  EXPECT_EQ(stats().colorTables, 0) << "the same settings keep the table";
  // With no saturation a colour turns grey, so the red cube's red and green must come out nearly
  // equal. That shows the new table is really used, not just counted.
  grading.saturation = 0;
  engine::FrameImage img = draw();
  const Vec3 cube = at(img, {0, 0.5f, -0.5f});
  EXPECT_NEAR(cube.x, cube.y, 6) << "the new settings show";
  // draw() has already rendered the new settings, so this frame has nothing left to bake.
  frame();
  EXPECT_EQ(stats().colorTables, 0);
  scene_.camera->object().addComponent<engine::InfraredEffect>();
  frame();
  EXPECT_EQ(stats().colorTables, 1) << "another effect on bakes again";
}

TEST_F(RenderPathsTest, TheShadowMapIsDrawnAgainOnlyWhenItsCastersMove) {
  scene_.sun->setShadows(engine::ShadowMode::Soft);
  eng().service<engine::QualitySettings>().setQualityLevel(2);
  const Vec3 shaded{0.7f, 0, 0.2f}, open{-0.7f, 0, 0.2f};
  // The first frame draws the shadow map and the second reuses it, so the count taken next is that
  // of a frame without shadow drawing.
  frame(2);
  const int still = stats().drawCalls;
  // A hundredth of a unit is enough to count as a move, yet leaves the shadow where the pixel
  // checks below expect it.
  scene_.cube->transform().setPosition({0, 0.5f, 0.01f});
  frame();
  EXPECT_GT(stats().drawCalls, still) << "a moved caster draws the map again";
  frame();
  EXPECT_EQ(stats().drawCalls, still);
  engine::FrameImage img = capture();
  // The two points mirror each other about the cube, 0.7 to either side, so the shadow is what
  // sets them apart.
  EXPECT_LT(at(img, shaded).x, at(img, open).x * 0.8f) << "the kept map still shades";
}

TEST_F(RenderPathsTest, ACasterThatKeepsMovingIsDrawnOverTheKeptLayerOfTheStillOnes) {
  scene_.sun->setShadows(engine::ShadowMode::Soft);
  eng().service<engine::QualitySettings>().setQualityLevel(2);
  auto& post = eng().createObject("Post");
  post.addComponent<engine::MeshRenderer>(engine::Mesh::box(), windowtest::diffuse("White", {1, 1, 1, 1}));
  // Switches between z = 0 and z = 0.01, so the post has moved in every frame while its shadow
  // stays practically in place.
  auto sway = [&](int i) { post.transform().setPosition({-2.5f, 0.5f, (i % 2) * 0.01f}); };
  // Unchecked frames that let the renderer settle on the post as a mover and the rest as still;
  // the counts are tested from the fourth frame on.
  for (int i = 0; i < 3; ++i) sway(i), frame();
  for (int i = 3; i < 6; ++i) {
    sway(i);
    frame();
    EXPECT_EQ(stats().shadowDraws, 1) << "only the moving post is drawn again, frame " << i;
  }
  engine::FrameImage img = capture();
  const float open = at(img, {-0.7f, 0, 0.2f}).x;
  EXPECT_LT(at(img, {0.7f, 0, 0.2f}).x, open * 0.8f) << "the still cube's shadow is kept";
  // This point is 0.7 to the right of the post at -2.5, just as the one above is 0.7 to the right
  // of the cube.
  EXPECT_LT(at(img, {-1.8f, 0, 0.2f}).x, open * 0.8f) << "the moving post casts its shadow";
  // It walks off: where it stood is copied back from the still layer, so its old shadow goes.
  for (int i = 0; i < 3; ++i) {
    // Two units further left, the post's own new shadow falls clear of the point at -1.8, so any
    // darkness left there would be the old one. It keeps swaying so that it still counts as a
    // mover.
    post.transform().setPosition({-4.5f, 0.5f, (i % 2) * 0.01f});
    frame();
  }
  img = capture();
  EXPECT_GT(at(img, {-1.8f, 0, 0.2f}).x, open * 0.9f) << "no shadow left where the post was";
  EXPECT_LT(at(img, {0.7f, 0, 0.2f}).x, open * 0.8f) << "the still cube's shadow stays";
}

TEST_F(RenderPathsTest, SwayingCastersCastShadowsOnlyWhereTheyAreDrawn) {
  scene_.sun->setShadows(engine::ShadowMode::Hard);
  eng().service<engine::QualitySettings>().setQualityLevel(2);  // details up to 80 m
  auto grass =
      std::make_shared<engine::Material>("Grass", engine::Shader::builtIn(engine::shader_names::kGrass));
  auto& tuft = eng().createObject("Tuft");
  tuft.addComponent<engine::MeshRenderer>(engine::Mesh::box(), grass);
  struct Case {
    float z;
    bool cast;
  };
  // Beyond the tuft at z = 95, so that the detail distance and not the far plane is what leaves it
  // out.
  scene_.camera->setFarClip(200);
  int drawsWithout = 0;  // the floor and the cube
  // The far case has to come first: it records the draws without the tuft, and the near case then
  // expects exactly one more.
  for (Case c : {Case{95, false}, Case{2, true}}) {
    SCOPED_TRACE(c.z);
    tuft.transform().setPosition({0, 0.5f, c.z});
    frame();
    if (!c.cast) drawsWithout = stats().shadowDraws;
    EXPECT_EQ(stats().shadowDraws, drawsWithout + (c.cast ? 1 : 0))
        << "the tuft casts only where it is drawn";
    frame(2);
    EXPECT_EQ(stats().shadowDraws, 0)
        << "a swaying caster standing still keeps the map (its rest pose casts)";
  }
  // A new picture changes an alpha-tested caster's outline: the map is drawn again.
  tuft.transform().setPosition({0, 0.5f, 2});
  // Lets the map settle after the move, so that the draws counted below can only come from the new
  // texture.
  frame(2);
  grass->setMainTexture(std::make_shared<engine::Texture>("Blades", 4, 4));
  frame();
  EXPECT_GT(stats().shadowDraws, 0);
}

TEST_F(RenderPathsTest, WhatCoversFewPixelsIsDrawnWithASimplerMesh) {
  // With the cube away, the frame's triangles are the floor's 2 plus the ball's, which makes exact
  // counts possible.
  scene_.cube->object().setActive(false);
  auto ball = engine::Mesh::sphere(0.5f, 32, 17);
  auto& o = eng().createObject("Ball");
  o.addComponent<engine::MeshRenderer>(ball, windowtest::diffuse("Red", {1, 0, 0, 1}));
  struct Case {
    float z;
    bool whole;
  };
  for (Case c : {Case{-3, true}, Case{40, false}}) {  // about 100 and 5 pixels across
    SCOPED_TRACE(c.z);
    o.transform().setPosition({0, 0.5f, c.z});
    scene_.camera->setFarClip(200);
    engine::FrameImage img = draw();
    const int floorAndBall = stats().triangles;
    // Whole means the exact count. Simplified means under three quarters of it: a ball of 1000
    // triangles would have to bring the total below 752.
    if (c.whole)
      EXPECT_EQ(floorAndBall, 2 + ball->triangleCount());
    else
      EXPECT_LT(floorAndBall, 2 + ball->triangleCount() * 3 / 4);
    EXPECT_GT(at(img, {0, 0.5f, c.z}).x, 120) << "still drawn where it stands";
  }
}

TEST_F(RenderPathsTest, WhatThickFogHidesIsDrawnWithASimplerMesh) {
  scene_.cube->object().setActive(false);
  auto ball = engine::Mesh::sphere(0.5f, 32, 17);
  auto& o = eng().createObject("Ball");
  o.transform().setPosition({0, 0.5f, -2.3f});  // about 80 pixels across
  o.addComponent<engine::MeshRenderer>(ball, windowtest::diffuse("Red", {1, 0, 0, 1}));
  auto& rs = eng().service<engine::RenderSettings>();
  rs.setFogMode(engine::FogMode::ExponentialSquared);
  rs.setFogDensity(0.5f);
  // The ball stays where it is in both passes. Drawn whole without fog, it is near enough to need
  // its full mesh, so the saving in the second pass is due to the fog alone.
  for (bool fog : {false, true}) {
    SCOPED_TRACE(fog);
    rs.setFog(fog);
    draw();
    if (fog)
      EXPECT_LT(stats().triangles, 2 + ball->triangleCount() * 3 / 4);
    else
      EXPECT_EQ(stats().triangles, 2 + ball->triangleCount());
  }
}

TEST(DrawBatches, CopiesOfAnOpaqueBatchGoNearToFar) {
  auto mesh = engine::Mesh::box();
  engine::Material material("Grey");
  engine::gl::BatchList list;
  for (float z : {5.0f, 1.0f, 3.0f})
    list.add(mesh.get(), &material, engine::gl::kLit, false, glm::translate(engine::Mat4(1), Vec3(0, 0, z)),
             z, {Vec3(-0.5f, -0.5f, z - 0.5f), Vec3(0.5f, 0.5f, z + 0.5f)});
  // The copies were added at depths 5, 1 and 3; sharing mesh, material and pass, they come back as
  // one batch.
  std::vector<engine::gl::Batch> batches = list.take();
  ASSERT_EQ(batches.size(), 1u);
  std::vector<float> order;
  // Column 3 of a glm matrix holds the translation, so this reads each copy's z.
  for (const engine::Mat4& m : batches[0].models) order.push_back(m[3].z);
  EXPECT_THAT(order, testing::ElementsAre(1.0f, 3.0f, 5.0f))
      << "the depth test then spares what the near ones hide";
}

TEST(MeshMerging, MergesOnTheGridAndKeepsFlatFacesApart) {
  auto ball = engine::Mesh::sphere(1, 32, 17);
  // The grid has 4 cells across the ball's size of 2, each half a radius wide.
  auto merged = engine::gl::clusteredMesh(*ball, 4);
  ASSERT_TRUE(merged);
  EXPECT_LT(merged->triangleCount(), ball->triangleCount() / 4);
  for (const Vec3& v : merged->vertices) EXPECT_LE(glm::length(v), 1.001f) << "inside the original's hull";
  // Null stands for "no mesh worth having", here and in simplifiedMesh.
  EXPECT_EQ(engine::gl::clusteredMesh(*engine::Mesh::box(), 4), nullptr) << "too few triangles to bother";
  EXPECT_EQ(engine::gl::clusteredMesh(*ball, 64), nullptr) << "a grid finer than the mesh removes too little";
}

// Twice the area of each triangle, summed.
float doubledArea(const engine::Mesh& m) {
  float sum = 0;
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const Vec3 a = m.vertices[m.indices[t]], b = m.vertices[m.indices[t + 1]],
               c = m.vertices[m.indices[t + 2]];
    // The cross product's length is twice the triangle's area: legs of 3 and 4 give 12. The
    // doubling does no harm, as only sums made this way are compared.
    sum += glm::length(glm::cross(b - a, c - a));
  }
  return sum;
}

// How far inside a unit sphere a mesh's faces reach (at their middles and their edges' middles),
// and whether every face with area faces outwards.
struct Inside {
  // 0 when all sampled points lie on or outside the sphere.
  float depth = 0;
  bool outwards = true;
};
Inside insideUnitSphere(const engine::Mesh& m) {
  Inside in;
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const Vec3 a = m.vertices[m.indices[t]], b = m.vertices[m.indices[t + 1]],
               c = m.vertices[m.indices[t + 2]];
    const Vec3 cross = glm::cross(b - a, c - a);
    // The sum of the corners points from the centre towards the face, so a normal against it means
    // a face turned inwards. Slivers are passed over, as their normal is mostly rounding error.
    if (glm::length(cross) > 1e-5f && glm::dot(cross, a + b + c) <= 0) in.outwards = false;
    // Corners on the sphere say nothing about how far a flat face sinks between them. An edge from
    // (1, 0, 0) to (0, 1, 0) has its middle at length 0.707, a depth of 0.293.
    for (const Vec3& p : {(a + b + c) / 3.0f, (a + b) * 0.5f, (b + c) * 0.5f, (a + c) * 0.5f})
      in.depth = std::max(in.depth, 1 - glm::length(p));
  }
  return in;
}

TEST(MeshSimplifying, KeepsARoundSurfaceRoundWithFewTriangles) {
  auto ball = engine::Mesh::sphere(1, 32, 17);
  // Flat faces dip below the sphere even before simplifying, so the allowed depth is this plus the
  // error.
  const float own = insideUnitSphere(*ball).depth;  // the whole mesh's own flat faces
  for (float error : {0.02f, 0.05f, 0.1f}) {
    SCOPED_TRACE(error);
    auto simple = engine::gl::simplifiedMesh(*ball, error);
    ASSERT_TRUE(simple);
    EXPECT_LT(simple->triangleCount(), ball->triangleCount() * 3 / 4);
    const Inside in = insideUnitSphere(*simple);
    EXPECT_TRUE(in.outwards) << "a face turned over";
    EXPECT_LE(in.depth, own + error) << "the surface strays further than allowed";
    EXPECT_NEAR(simple->bounds().size().y, 2, 1e-4) << "the poles (on seams) stay";
  }
  auto coarse = engine::gl::simplifiedMesh(*ball, 0.1f), fine = engine::gl::simplifiedMesh(*ball, 0.02f);
  auto merged = engine::gl::clusteredMesh(*ball, 8);  // cells of a quarter of the radius
  ASSERT_TRUE(coarse && fine && merged);
  EXPECT_LT(coarse->triangleCount(), fine->triangleCount()) << "a larger error allows fewer faces";
  EXPECT_LT(coarse->triangleCount(), merged->triangleCount())
      << "collapsing beats the grid at a tenth of the radius";
}

TEST(MeshSimplifying, KeepsOpenEdgesAndSeamsWhereTheyAre) {
  // A flat grid: its inside folds away, its border stays, so it covers the same area.
  auto floor = engine::Mesh::plane(10, 10, 16);
  auto simple = engine::gl::simplifiedMesh(*floor, 0.01f);
  ASSERT_TRUE(simple);
  EXPECT_LT(simple->triangleCount(), floor->triangleCount() / 2);
  // Equal area shows that the border kept its shape and that no hole or overlap appeared inside.
  EXPECT_NEAR(doubledArea(*simple), doubledArea(*floor), 1e-3);
  for (const Vec3& v : simple->vertices) EXPECT_FLOAT_EQ(v.y, 0);
  // A flat-shaded ball (each face with its own corners) is all seams: nothing may move.
  auto faceted = std::make_shared<engine::Mesh>();
  auto ball = engine::Mesh::sphere(1, 32, 17);
  for (std::uint32_t i : ball->indices) {
    // The index goes in before the vertex: the size at this moment is the place the new corner
    // will take. Every face thus gets three corners of its own.
    faceted->indices.push_back(static_cast<std::uint32_t>(faceted->vertices.size()));
    faceted->vertices.push_back(ball->vertices[i]);
  }
  faceted->apply();
  EXPECT_EQ(engine::gl::simplifiedMesh(*faceted, 0.05f), nullptr);
  EXPECT_EQ(engine::gl::simplifiedMesh(*ball, 1e-7f), nullptr) << "too strict to remove a quarter";
  EXPECT_EQ(engine::gl::simplifiedMesh(*ball, 0), nullptr);
}

// The mesh's edges and how many faces use each.
std::map<std::pair<std::uint32_t, std::uint32_t>, int> edgeUses(const engine::Mesh& m) {
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> uses;
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3)
    for (int c = 0; c < 3; ++c) {
      const std::uint32_t a = m.indices[t + c], b = m.indices[t + (c + 1) % 3];
      ++uses[{std::min(a, b), std::max(a, b)}];
    }
  return uses;
}

TEST(MeshSimplifying, WithoutATextureSeamsAndPolesCloseAndGoOnSimplifying) {
  auto ball = engine::Mesh::sphere(1, 32, 17);
  auto welded = engine::gl::weldedMesh(*ball);
  ASSERT_TRUE(welded);
  EXPECT_LT(welded->vertices.size(), ball->vertices.size());
  for (const auto& [edge, uses] : edgeUses(*welded)) ASSERT_EQ(uses, 2) << "a closed surface, no seam left";
  EXPECT_NEAR(doubledArea(*welded), doubledArea(*ball), 1e-3) << "only faces with no area went";
  const float own = insideUnitSphere(*ball).depth;
  for (float error : {0.02f, 0.05f}) {
    SCOPED_TRACE(error);
    auto seamed = engine::gl::simplifiedMesh(*ball, error),
         closed = engine::gl::simplifiedMesh(*welded, error);
    ASSERT_TRUE(seamed && closed);
    EXPECT_LT(closed->triangleCount(), seamed->triangleCount() * 9 / 10);
    const Inside in = insideUnitSphere(*closed);
    EXPECT_TRUE(in.outwards);
    EXPECT_LE(in.depth, own + error);
  }
  // Corners that share a place but not a normal are a flat-shaded model's edges: they stay apart.
  EXPECT_EQ(engine::gl::weldedMesh(*engine::Mesh::box()), nullptr);
}

TEST(MeshSimplifying, FarCopiesOfASmoothMeshAreCollapsedNotGridMerged) {
  engine::gl::LodCache lods;
  auto ball = engine::Mesh::sphere(1, 32, 17);
  engine::Mesh* far = lods.pick(*ball, 40, true);
  ASSERT_NE(far, ball.get());
  EXPECT_THAT(far->name(), testing::HasSubstr("simplified"));
  EXPECT_EQ(lods.pick(*ball, 40, true), far) << "made once";
  EXPECT_EQ(lods.pick(*ball, 100, true), ball.get()) << "near: the whole mesh";
  // A textured copy keeps its texture seam (the u = 0 and u = 1 columns); an untextured one
  // closes it and comes out simpler.
  bool seamKept = false;
  for (const auto& [edge, uses] : edgeUses(*far)) seamKept |= uses == 1;
  EXPECT_TRUE(seamKept);
  engine::Mesh* plain = lods.pick(*ball, 40, false);
  ASSERT_NE(plain, far);
  EXPECT_LT(plain->triangleCount(), far->triangleCount());
  EXPECT_EQ(lods.pick(*ball, 40, true), far) << "each kept apart";
}

// The sky gradient as it should be in direction `d`: from the horizon colour towards the top (or
// bottom) colour, eased by the sky's curve.
Vec3 skyColour(const engine::RenderSettings& rs, const Vec3& d) {
  const float up = glm::normalize(d).y;
  const Vec4 c = glm::mix(rs.skyColorAt(0), rs.skyColorAt(up >= 0 ? 1.0f : -1.0f),
                          std::pow(std::abs(up), engine::gl::shaders::kSkyCurve));
  return Vec3(c) * 255.0f;
}

TEST_F(RenderPathsTest, TheSkysFewLargeCellsKeepTheGradientAtEveryPitch) {
  scene_.cube->object().setActive(false);
  scene_.floor->object().setActive(false);
  const auto& rs = eng().service<engine::RenderSettings>();
  struct View {
    Vec3 euler;       // pitch (down), yaw, roll in degrees
    float tolerance;  // in steps of 255
  };
  // Level and a little down (the horizon on screen), looking up, steeply down, and rolled (the
  // even grid).
  for (View v : {View{{5, 0, 0}, 3.5f}, View{{-20, 30, 0}, 3.5f}, View{{-60, 0, 0}, 3.5f},
                 View{{80, 0, 0}, 3.5f}, View{{10, 0, 25}, 10}}) {
    SCOPED_TRACE(v.euler.x);
    scene_.camera->transform().setEuler(v.euler);
    const engine::FrameImage img = draw();
    float worst = 0;
    for (int y = 1; y < img.height; y += 6)
      for (int x = 1; x < img.width; x += 6) {
        const engine::ScreenRay ray = scene_.camera->screenPointToRay({x + 0.5f, y + 0.5f});
        const Vec3 d = glm::abs(pixel(img, x, y) - skyColour(rs, ray.direction));
        worst = std::max({worst, d.x, d.y, d.z});
      }
    EXPECT_LE(worst, v.tolerance);
  }
}

TEST_F(RenderPathsTest, TextLinesKeepTheirMeasuredWidths) {
  engine::gl::Font font;
  ASSERT_TRUE(font.load(engine::gl::UiDrawer::defaultFontPath()));
  struct Case {
    const char* text;
    const char* fits;  // the widest text that fits the width (a space where a line breaks counts)
    bool wrap;
    std::vector<std::string> lines;
  };
  // Spaces at a line break are dropped, however many, but those at the end of an unbroken text
  // stay and count in its width. A newline breaks even where there is room, and without wrapping
  // the width is ignored.
  const Case cases[] = {
      {"Hunt the deer", "Hunt the deer and more", true, {"Hunt the deer"}},
      {"Hunt the deer  ", "Hunt the deer and more", true, {"Hunt the deer  "}},
      {"Hunt the deer", "Hunt the ", true, {"Hunt the", "deer"}},
      {"Hunt\nthe deer", "Hunt the deer and more", true, {"Hunt", "the deer"}},
      {"Hunt the deer", "Hu", false, {"Hunt the deer"}},
      {"Hunt  the   deer", "Hunt", true, {"Hunt", "the", "deer"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Half a unit of slack keeps rounding from breaking a line that fits exactly.
    const float maxWidth = font.width(c.fits, 20) + 0.5f;
    std::vector<engine::gl::TextLine> lines = engine::gl::layoutLines(font, c.text, 20, maxWidth, c.wrap);
    // Stops the test on a wrong count, since the loop indexes the expected lines by the actual
    // ones.
    ASSERT_EQ(lines.size(), c.lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].text, c.lines[i]);
      EXPECT_FLOAT_EQ(lines[i].width, font.width(lines[i].text, 20));
    }
  }
}

}  // namespace
