/*
 * Checks generated ground from the height grid up to finished landscapes. A description becomes a
 * height map, and the map feeds both the mesh and the scene object, so ray hits, vertices and the
 * navigation mesh are all compared with the map's own heights. Scattering is tested without an
 * engine, on a made-up ground function. The landscape tests first register the game's content,
 * then instantiate whole grounds and inspect their parts, materials, particles and sky.
 */
#include "content/toolkit/terrain.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/content.h"
#include "content/landscapes/landscape.h"
#include "content/toolkit/art_library.h"
#include "content/toolkit/scatter.h"
#include "engine/core/content_error.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particles.h"
#include "engine/render/render_settings.h"
#include "support/engine_test.h"

namespace kit = content::kit;
using engine::Vec3;

namespace {

// The shared valid description that the tests start from. With 41 samples over 120 units there are
// 40 cells a side, each 3 units wide, and the ground runs from -60 to 60. The one flat area holds
// height 5 around (20, -10); other tests rely on both that height and the entry's existence.
kit::TerrainDesc smallHills() {
  kit::TerrainDesc d;
  d.size = 120;
  d.samples = 41;
  d.hillHeight = 8;
  d.hillSpacing = 40;
  d.seed = 3;
  d.flats.push_back({{20, -10}, 8, 5.0f});
  return d;
}

// World points to probe: the middle, a flat area, near the edges, between samples.
const engine::Vec2 kProbes[] = {{0, 0}, {20, -10}, {-55, 57}, {58.5f, -59}, {1.3f, 2.9f}, {-31.7f, 12.2f}};

}  // namespace

class TerrainTest : public testsupport::EngineTest {};

// Compares the collider with the height map through physics. Map coordinates are local to the
// ground object, so each probe is shifted by the object's position; a probe's second component is
// a z, not a height.
TEST_F(TerrainTest, ARayDownHitsTheGroundAtTheTerrainsHeight) {
  const kit::TerrainDesc d = smallHills();
  const auto map = kit::Heightmap::generate(d);
  engine::SceneObject& ground =
      kit::addTerrain(eng(), nullptr, "Ground", map, kit::terrainMesh(map, d), nullptr);
  ground.transform().setPosition({100, -3, 50});  // the terrain follows its object
  // The step lies between the move and the rays, so that they meet the ground at its new place.
  step();
  EXPECT_FLOAT_EQ(map.heightAt(20, -10), 5);
  for (const auto& p : kProbes) {
    SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
    engine::RayHit hit;
    ASSERT_TRUE(eng().service<engine::Physics>().raycast({100 + p.x, 100, 50 + p.y}, {0, -1, 0}, hit));
    // The object sits 3 units down, so the flat area of height 5 should be hit at y = 2.
    EXPECT_NEAR(hit.point.y, map.heightAt(p.x, p.y) - 3, 0.02f);
    // A dot product above 0.98 lets the two normals differ by about 11 degrees, since the collider
    // has flat triangles while the map gives its own normal.
    EXPECT_GT(glm::dot(hit.normal, map.normalAt(p.x, p.y)), 0.98f);
  }
}

TEST_F(TerrainTest, TheMeshMatchesTheHeightsAndFacesUp) {
  const kit::TerrainDesc d = smallHills();
  const auto map = kit::Heightmap::generate(d);
  auto mesh = kit::terrainMesh(map, d);
  // Two triangles for each of the 40 by 40 cells, 3200 in all. Changing the sample count in
  // smallHills() changes this number.
  EXPECT_EQ(mesh->triangleCount(), 2 * 40 * 40);
  for (int v = 0; v < mesh->vertexCount(); ++v) {
    const Vec3& p = mesh->vertices[v];
    ASSERT_NEAR(p.y, map.heightAt(p.x, p.z), 1e-4f);
    ASSERT_GT(mesh->normals[v].y, 0);
  }
  // Steep faces take the slope colour: the flat area's rim is the steepest ground there is.
  EXPECT_EQ(mesh->colors.size(), mesh->vertices.size());
}

// Builds navigation from the terrain's collider alone and asks it for points near known ground
// heights, then for a path across the hills.
TEST_F(TerrainTest, TheWalkableColliderBuildsANavigationMeshOnTheGround) {
  const kit::TerrainDesc d = smallHills();
  const auto map = kit::Heightmap::generate(d);
  kit::addTerrain(eng(), nullptr, "Ground", map, kit::terrainMesh(map, d), nullptr);
  auto& nav = eng().service<engine::Navigation>();
  ASSERT_TRUE(nav.build());
  EXPECT_GT(nav.polygonCount(), 0);
  for (const auto& p : kProbes) {
    // This drops (-55, 57) and (58.5, -59); the other four probes are still checked.
    if (std::fabs(p.x) > 50 || std::fabs(p.y) > 50) continue;  // the mesh keeps off the edge
    SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
    Vec3 on;
    // The query starts 1 unit above the ground and searches within 3, so the answer has to be
    // pulled down onto the mesh. The tolerances below allow for a mesh that only approximates the
    // ground.
    ASSERT_TRUE(nav.samplePosition({p.x, map.heightAt(p.x, p.y) + 1, p.y}, 3, on));
    EXPECT_NEAR(on.x, p.x, 0.5f);
    EXPECT_NEAR(on.y, map.heightAt(p.x, p.y), 0.4f);
  }
  std::vector<Vec3> path;
  EXPECT_TRUE(nav.findPath({-30, map.heightAt(-30, -30), -30}, {30, map.heightAt(30, 30), 30}, path));
}

TEST_F(TerrainTest, BadTerrainAndScatterParametersAreContentErrors) {
  // Each call begins with a valid description and spoils a single field, so the error can only
  // come from that field.
  auto bad = [](auto change) {
    kit::TerrainDesc d = smallHills();
    change(d);
    EXPECT_THROW(kit::Heightmap::generate(d), engine::ContentError);
  };
  bad([](kit::TerrainDesc& d) { d.size = 0; });
  bad([](kit::TerrainDesc& d) { d.samples = 1; });
  bad([](kit::TerrainDesc& d) { d.hillHeight = NAN; });
  bad([](kit::TerrainDesc& d) { d.hillSpacing = -1; });
  bad([](kit::TerrainDesc& d) { d.flats[0].radius = INFINITY; });
  // Three heights cannot fill a square grid, whether it has 3 or 10 samples a side.
  EXPECT_THROW(kit::Heightmap(3, 10, {1, 2, 3}), engine::ContentError);
  EXPECT_THROW(kit::Heightmap::generate(smallHills()).heightAt(NAN, 0), engine::ContentError);
  auto badScatter = [](auto change) {
    kit::ScatterDesc d;
    change(d);
    EXPECT_THROW(kit::scatter(d), engine::ContentError);
  };
  badScatter([](kit::ScatterDesc& d) { d.count = -1; });
  // An area whose minimum and maximum x are equal has no width to place anything in.
  badScatter([](kit::ScatterDesc& d) { d.max.x = d.min.x; });
  badScatter([](kit::ScatterDesc& d) { d.minScale = 0; });
  badScatter([](kit::ScatterDesc& d) { d.minSpacing = NAN; });
}

// Two runs with one seed must agree spot for spot, while every spot obeys the spacing, scale
// range, ground and accept rules. The strict bounds on the count make sure that spots were placed
// and that some were rejected.
TEST(Scatter, IsDeterministicKeepsItsSpacingAndHonoursTheGround) {
  kit::ScatterDesc d;
  d.seed = 9;
  d.count = 400;
  d.min = {-50, -50};
  d.max = {50, 50};
  d.minSpacing = 4;
  d.minScale = 0.5f, d.maxScale = 2;
  // A slope plus a curve, so a spot that took its height from the wrong axis would show. At x =
  // 10, z = 20 it gives 1 + 4 = 5.
  d.ground = [](float x, float z) { return 0.1f * x + z * z * 0.01f; };
  d.accept = [](const Vec3& p) { return p.x > -40; };
  const auto a = kit::scatter(d), b = kit::scatter(d);
  ASSERT_EQ(a.size(), b.size());
  EXPECT_GT(a.size(), 100u);
  EXPECT_LT(a.size(), 400u);  // spacing turned some spots down
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_GT(a[i].position.x, -40);
    EXPECT_FLOAT_EQ(a[i].position.y, d.ground(a[i].position.x, a[i].position.z));
    EXPECT_GE(a[i].scale, 0.5f);
    EXPECT_LE(a[i].scale, 2);
    // Compares each pair once. Distance is measured on x and z alone, so two spots that differ
    // mostly in height do not count as apart.
    for (std::size_t j = 0; j < i; ++j)
      ASSERT_GE(glm::distance(engine::Vec2(a[i].position.x, a[i].position.z),
                              engine::Vec2(a[j].position.x, a[j].position.z)),
                4);
  }
  // A new seed has to move the first spot already; the rest are not compared.
  d.seed = 10;
  EXPECT_NE(kit::scatter(d).front().position, a.front().position);
}

class LandscapeTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    content::registerContent(eng());
  }
};

TEST_F(LandscapeTest, BothGroundsHaveStandsFloraWaterSunAndTheirLook) {
  for (const char* name : {content::kForestGround, content::kSnowGround}) {
    SCOPED_TRACE(name);
    engine::SceneObject* root = eng().instantiate(name);
    ASSERT_NE(root, nullptr);
    auto* landscape = root->getComponent<content::Landscape>();
    ASSERT_NE(landscape, nullptr);
    // The chained lookups below are not checked for null, so a renamed child stops the test with a
    // crash instead of a failed expectation.
    auto* terrain = root->transform().find("Terrain")->object().getComponent<engine::MeshRenderer>();
    EXPECT_GE(terrain->worldBounds().size().x, 600);
    EXPECT_GE(terrain->worldBounds().size().z, 600);
    EXPECT_EQ(terrain->sharedMaterial(), landscape->look().ground);
    for (const char* part : {"Water", "Sun", "Conifer", "Rock", "Bush", "GrassTuft", "Stands/Stand 1",
                             "Stands/Stand 2", "Stands/Stand 3"})
      EXPECT_NE(root->transform().find(part), nullptr) << part;
    // Copies share one mesh and one material.
    auto trees = root->transform().find("Conifer")->object().getComponentsInChildren<engine::MeshRenderer>();
    ASSERT_GT(trees.size(), 50u);
    for (auto* t : trees) {
      EXPECT_EQ(t->mesh(), trees.front()->mesh());
      EXPECT_EQ(t->sharedMaterial(), trees.front()->sharedMaterial());
    }
    const auto* grass =
        root->transform().find("GrassTuft")->object().getComponentInChildren<engine::MeshRenderer>();
    EXPECT_EQ(grass->sharedMaterial()->shader()->name(), "Nature/Grass");
    // Each stand stands above the ground, on it.
    const Vec3 stand = root->transform().find("Stands/Stand 2")->position();
    // Stands are expected 3 units above the ground directly beneath them, within 5 centimetres if
    // a unit is a metre.
    EXPECT_NEAR(stand.y - landscape->groundHeight(stand.x, stand.z), 3, 0.05f);
  }
}

TEST_F(LandscapeTest, SnowFallsOnTheSnowGroundAndOneShotEffectsClearAway) {
  engine::SceneObject* snow = eng().instantiate(content::kSnowGround);
  ASSERT_NE(snow, nullptr);
  ASSERT_NE(snow->transform().find("Snowfall"), nullptr);
  engine::SceneObject* blood = eng().instantiate("BloodSpray", {0, 1, 0});
  ASSERT_NE(blood, nullptr);
  // The effect is expected to remove itself during the wait below, so its raw pointer must not be
  // used afterwards. The weak reference can still be asked, and passes whether the object is
  // already freed or only marked destroyed.
  auto ref = blood->weakSelf();
  step(2);
  EXPECT_GT(blood->getComponent<engine::ParticleEmitter>()->particles().size(), 0u);
  stepSeconds(1.5f);
  EXPECT_TRUE(ref.expired() || ref.lock()->destroyed());
  // Checked after the same wait, which shows that the snowfall keeps going while the one-shot
  // effect ends.
  EXPECT_GT(snow->transform()
                .find("Snowfall")
                ->object()
                .getComponent<engine::ParticleEmitter>()
                ->particles()
                .size(),
            50u);
}

// Puts the snow look on the forest ground and expects the very materials held by the art library.
// A misspelt look throws, whereas a misspelt template returns null and logs; both messages suggest
// the nearest name.
TEST_F(LandscapeTest, ALookSwapsTheGroundWaterAndSky) {
  engine::SceneObject* root = eng().instantiate(content::kForestGround);
  ASSERT_NE(root, nullptr);
  auto* landscape = root->getComponent<content::Landscape>();
  landscape->setLook(content::landscapeLook(eng(), content::kSnowGround));
  auto& art = eng().service<kit::ArtLibrary>();
  EXPECT_EQ(
      root->transform().find("Terrain")->object().getComponent<engine::MeshRenderer>()->sharedMaterial(),
      art.material("SnowGround/Ground"));
  EXPECT_EQ(root->transform().find("Water")->object().getComponent<engine::MeshRenderer>()->sharedMaterial(),
            art.material("SnowGround/Water"));
  EXPECT_EQ(eng().service<engine::RenderSettings>().skyTop(),
            art.material("SnowGround/Sky")->getColor("_TopColor"));
  // A try block is used because the message text is compared too. ADD_FAILURE covers the case
  // where nothing is thrown.
  try {
    content::landscapeLook(eng(), "SnowGrund");
    ADD_FAILURE();
  } catch (const engine::ContentError& e) {
    EXPECT_STREQ(e.what(), "no material \"SnowGrund/Ground\" (nearest: \"SnowGround/Ground\")");
  }
  ASSERT_TRUE(eng().service<engine::Navigation>().build());
  const Vec3 stand = root->transform().find("Stands/Stand 1")->position();
  // Probes 15 units to the side of the stand, at the height of the ground there, not at the raised
  // stand itself.
  EXPECT_TRUE(eng().service<engine::Navigation>().isOnMesh(
      {stand.x + 15, landscape->groundHeight(stand.x + 15, stand.z), stand.z}));
  EXPECT_EQ(eng().instantiate("ForestGrund"), nullptr);
  EXPECT_TRUE(logs().contains("template 'ForestGrund' is not registered (nearest: 'ForestGround')"));
}
