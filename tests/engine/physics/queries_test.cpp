// Ray and sphere casts: layer masks, triggers, the ignore-raycast layer, ordering, bad input.
#include <cmath>
#include <functional>
#include <limits>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::QueryTriggers;
using engine::RayHit;

// Fires rays and swept spheres at a row of four boxes on the z axis and checks which object
// answers, at what distance and in what order. SetUp builds the row on top of the base fixture,
// and each test gets a fresh one. Many rays start at the origin and run along +z, so the expected
// distance is the z of the near face. Tests then change layers, poses, shapes or the collision
// matrix and either call step() or query at once, depending on when the change has to show. Bad
// input is checked twice over: by what the query returns and by the number of warnings in logs().
class QueryTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    // Tests look these layers up by name through layerMask(), while the boxes below use the
    // numbers 8 and 9.
    physics().setLayerName(8, "Zone");
    physics().setLayerName(9, "Animals");
    // Along +z from the origin: ignore-raycast box, trigger zone, wall, animal.
    box("Hidden", Vec3(0, 0, 2), Vec3(1), false, engine::kIgnoreRaycastLayer);
    // Unit boxes reach half a metre each way, so the near faces lie at z = 3.5 for Zone, 5.5 for
    // Wall and 7.5 for Animal.
    box("Zone", Vec3(0, 0, 4), Vec3(1), true, 8);
    box("Wall", Vec3(0, 0, 6), Vec3(1), false, 0);
    box("Animal", Vec3(0, 0, 8), Vec3(1), false, 9);
  }
};

// Queries skip the catch-up while no transform changed since the last one; a change of layer (or a
// collider coming and going) with nothing moving must still be seen by the next frame's rays, also
// in frames without a physics step (whose own catch-up would hide a miss).
TEST_F(QueryTest, ALayerOrColliderChangeWithNothingMovingShowsAtTheNextFrame) {
  // With a physics step of 100 seconds, the few frames below end before one falls due, so the
  // change must be picked up by the frame itself.
  eng().time().setPhysicsStep(100);
  const unsigned animals = physics().layerMask("Animals");
  const Vec3 ahead(0, 0, 1);
  RayHit hit;
  step();
  ASSERT_TRUE(physics().raycast(Vec3(0), ahead, hit, 100, animals));
  EXPECT_EQ(hit.object()->name(), "Animal");
  // Wall stands in front of Animal, so once it shares layer 9 it must win the same masked ray, at
  // 5.5 against 7.5.
  eng().find("Wall")->setLayer(9);
  step();
  ASSERT_TRUE(physics().raycast(Vec3(0), ahead, hit, 100, animals));
  EXPECT_EQ(hit.object()->name(), "Wall");
  // The collider leaves without its object moving, and the ray has to reach Animal again.
  eng().find("Wall")->getComponent<engine::Collider>()->setEnabled(false);
  step();
  ASSERT_TRUE(physics().raycast(Vec3(0), ahead, hit, 100, animals));
  EXPECT_EQ(hit.object()->name(), "Animal");
}

TEST_F(QueryTest, RaysFollowMaskAndTriggerChoice) {
  struct Case {
    const char* what;
    unsigned mask;
    QueryTriggers triggers;
    float maxDistance;
    const char* first;  // nullptr: no hit
    // Serves as both the hit distance and the z of the hit point, which agree because the ray
    // starts at the origin along +z. It is not read when first is null.
    float distance;
    std::vector<std::string> all;
  };
  const unsigned animals = physics().layerMask("Animals");
  const unsigned zone = physics().layerMask("Zone");
  // The short ray ends at 5.0, before Wall's face at 5.5, and ignores the trigger it crosses at
  // 3.5, so it finds nothing. Hidden is nearest of all but appears in no list, even for the mask
  // that names just its layer.
  const Case cases[] = {
      {"everything, triggers count",
       engine::kAllLayers,
       QueryTriggers::Collide,
       INFINITY,
       "Zone",
       3.5f,
       {"Zone", "Wall", "Animal"}},
      {"everything, triggers ignored",
       engine::kAllLayers,
       QueryTriggers::Ignore,
       INFINITY,
       "Wall",
       5.5f,
       {"Wall", "Animal"}},
      {"animals only", animals, QueryTriggers::Collide, INFINITY, "Animal", 7.5f, {"Animal"}},
      {"animals and zone",
       animals | zone,
       QueryTriggers::Collide,
       INFINITY,
       "Zone",
       3.5f,
       {"Zone", "Animal"}},
      {"short ray", engine::kAllLayers, QueryTriggers::Ignore, 5.0f, nullptr, 0, {}},
      {"ignore-raycast layer asked for",
       1u << engine::kIgnoreRaycastLayer,
       QueryTriggers::Collide,
       INFINITY,
       nullptr,
       0,
       {}},
      {"no layers", 0, QueryTriggers::Collide, INFINITY, nullptr, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RayHit hit;
    // The direction has length 2 on purpose. Distances must still come back in metres, 3.5 for
    // Zone and not 1.75, so the query has to normalise it.
    const bool any = physics().raycast(Vec3(0), Vec3(0, 0, 2), hit, c.maxDistance, c.mask, c.triggers);
    // The assertion ends the test on a mismatch, which keeps the checks below from reading a hit
    // that was not filled in.
    ASSERT_EQ(any, c.first != nullptr);
    if (c.first) {
      EXPECT_EQ(hit.object()->name(), c.first);
      EXPECT_NEAR(hit.distance, c.distance, 1e-3);
      EXPECT_NEAR(hit.point.z, c.distance, 1e-3);
      EXPECT_NEAR(hit.normal.z, -1, 1e-3);
    }
    std::vector<std::string> names;
    for (const RayHit& h : physics().raycastAll(Vec3(0), Vec3(0, 0, 1), c.maxDistance, c.mask, c.triggers))
      names.push_back(h.object()->name());
    // Comparing whole vectors checks the order too: raycastAll must list hits from nearest to
    // farthest.
    EXPECT_EQ(names, c.all);
  }
}

TEST_F(QueryTest, RaysSeeTransformsMovedAndCollidersSwitchedOff) {
  engine::SceneObject* wall = eng().find("Wall");
  wall->transform().setPosition(Vec3(10, 0, 6));  // out of the way
  // Brings the moved wall into the physics world without running a frame, so the ray below already
  // passes the place it left.
  physics().syncTransforms();
  RayHit hit;
  ASSERT_TRUE(
      physics().raycast(Vec3(0), Vec3(0, 0, 1), hit, INFINITY, engine::kAllLayers, QueryTriggers::Ignore));
  EXPECT_EQ(hit.object()->name(), "Animal");

  // No step or sync follows: a collider switched off must be gone for the very next ray. Wall is
  // aside and Zone is ignored as a trigger, so nothing is left to hit.
  eng().find("Animal")->getComponent<engine::BoxCollider>()->setEnabled(false);
  EXPECT_FALSE(
      physics().raycast(Vec3(0), Vec3(0, 0, 1), hit, INFINITY, engine::kAllLayers, QueryTriggers::Ignore));

  // Scaled: a box of size 1 scaled 4 times reaches from z = 6 - 2.
  wall->transform().setPosition(Vec3(0, 0, 6));
  wall->transform().setLocalScale(Vec3(4));
  step();
  ASSERT_TRUE(
      physics().raycast(Vec3(0), Vec3(0, 0, 1), hit, INFINITY, engine::kAllLayers, QueryTriggers::Ignore));
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3);
}

TEST_F(QueryTest, SphereCastTouchesNearestSolid) {
  RayHit hit;
  // A sphere of radius 1 passing 1.2 m beside the line of boxes misses them; one 0.2 m beside hits.
  EXPECT_FALSE(physics().sphereCast(Vec3(1.7f, 0, 0), 1.0f, Vec3(0, 0, 1), hit, 20, engine::kAllLayers,
                                    QueryTriggers::Ignore));
  // The sphere's centre passes 0.2 m beside the wall's edge, so it touches when it is sqrt(1 -
  // 0.04) = 0.98 m short of the face, at about 5.5 - 0.98 = 4.52. This is why the bounds below are
  // 4 and 5.5.
  ASSERT_TRUE(physics().sphereCast(Vec3(0.7f, 0, 0), 1.0f, Vec3(0, 0, 1), hit, 20, engine::kAllLayers,
                                   QueryTriggers::Ignore));
  EXPECT_EQ(hit.object()->name(), "Wall");
  EXPECT_GT(hit.distance, 4.0f);
  EXPECT_LT(hit.distance, 5.5f);
  // With the arguments left at their defaults, triggers count. The distance is that of the
  // sphere's centre: 3.5 - 0.3 = 3.2.
  ASSERT_TRUE(physics().sphereCast(Vec3(0), 0.3f, Vec3(0, 0, 1), hit));
  EXPECT_EQ(hit.object()->name(), "Zone");
  EXPECT_NEAR(hit.distance, 3.2f, 0.02f);
}

TEST_F(QueryTest, BadInputHitsNothing) {
  RayHit hit;
  // A zero direction cannot be normalised, so it has to count as a miss before any division by its
  // length.
  EXPECT_FALSE(physics().raycast(Vec3(0), Vec3(0), hit));
  EXPECT_TRUE(physics().raycastAll(Vec3(0), Vec3(0)).empty());
  EXPECT_FALSE(physics().raycast(Vec3(0), Vec3(0, 0, 1), hit, -5));
  EXPECT_FALSE(physics().raycast(Vec3(0), Vec3(NAN, 0, 1), hit));
  EXPECT_FALSE(physics().sphereCast(Vec3(0), -1, Vec3(0, 0, 1), hit));
  // The same cast is repeated so that the count below proves the warning comes once and not at
  // each call.
  EXPECT_FALSE(physics().sphereCast(Vec3(0), -1, Vec3(0, 0, 1), hit));
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "negative"), 1);
  // A negative size is clamped with one warning naming the object; the world stays usable.
  engine::SceneObject& bad = box("BadBox", Vec3(0, 0, 1), Vec3(-1));
  // A second bad size on the same collider must not add to the warning already given for the
  // first.
  bad.getComponent<engine::BoxCollider>()->setSize(Vec3(-2));
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "BadBox"), 1);
  step();
  EXPECT_TRUE(physics().raycast(Vec3(0), Vec3(0, 0, 1), hit));
}

// A NaN pose must not reach the broadphase: one bad bound there hid every other collider from rays.
TEST_F(QueryTest, NonFinitePoseLeavesTheWorldAloneUntilFixed) {
  struct Case {
    const char* name;
    // Builds the object at the given position, so the bad pose is there from the start and not
    // reached by a later move.
    std::function<engine::SceneObject&(const char*, Vec3)> make;
  };
  const Case cases[] = {
      {"BadScenery", [this](const char* n, Vec3 at) -> engine::SceneObject& { return box(n, at, Vec3(1)); }},
      {"BadBody",
       [this](const char* n, Vec3 at) -> engine::SceneObject& {
         engine::SceneObject& o = box(n, at, Vec3(1));
         // Kinematic, so gravity does not move the body once its pose has been repaired.
         o.addComponent<engine::Rigidbody>().setKinematic(true);
         return o;
       }},
      {"BadWalker",
       [this](const char* n, Vec3 at) -> engine::SceneObject& { return controller(n, at).object(); }},
  };
  floor();
  box("Crate", Vec3(3, 0.5f, 3), Vec3(1));
  for (const Case& c : cases) {
    for (Vec3 bad : {Vec3(NAN, 3, 0), Vec3(0, INFINITY, 0)}) {
      // Each of the six runs gets its own name, such as BadBodyAtNaN, so the warning count below
      // covers that run alone. The infinite pose has x = 0, which is how isnan tells the two
      // apart.
      const std::string name = c.name + std::string(std::isnan(bad.x) ? "AtNaN" : "AtInfinity");
      SCOPED_TRACE(name);
      engine::SceneObject& o = c.make(name.c_str(), bad);
      // Several frames pass with the bad pose in place, giving a repeated warning the chance to
      // show.
      step(5);
      if (auto* cc = o.getComponent<engine::CharacterController>()) {
        // A controller that has no valid place must take a move without reporting any contact.
        EXPECT_EQ(cc->move(Vec3(0.1f, 0, 0)), engine::kCollidedNone);
      }
      RayHit hit;
      ASSERT_TRUE(physics().raycast(Vec3(0), Vec3(0, 0, 1), hit, 100, 1u << 0, QueryTriggers::Ignore));
      EXPECT_EQ(hit.object()->name(), "Wall");
      // Zone, Wall and Animal: the row answers in full while the bad object is in the scene.
      EXPECT_EQ(physics().raycastAll(Vec3(0), Vec3(0, 0, 1)).size(), 3u);
      ASSERT_TRUE(physics().raycast(Vec3(3, 5, 3), Vec3(0, -1, 0), hit));
      EXPECT_EQ(hit.object()->name(), "Crate");
      ASSERT_TRUE(physics().raycast(Vec3(-3, 5, -3), Vec3(0, -1, 0), hit));
      EXPECT_EQ(hit.object()->name(), "Floor");
      EXPECT_EQ(logs().count(engine::log::Level::Warning, name), 1);

      o.transform().setPosition(Vec3(0, 3, 0));  // a finite pose puts it back
      step();
      // Shot upwards from below, this ray meets the repaired object at y = 3, showing that a good
      // pose alone brings it back.
      ASSERT_TRUE(physics().raycast(Vec3(0, -1, 0), Vec3(0, 1, 0), hit));
      EXPECT_EQ(hit.object()->name(), name);
      // The next run puts its object at the same place, where a leftover one could answer the
      // upward ray instead.
      eng().destroy(o);
    }
  }
}

TEST_F(QueryTest, MeshColliderAnswersRaysAndRejectsBadIndices) {
  engine::SceneObject& o = eng().createObject("Roof");
  o.transform().setPosition(Vec3(0, 5, 0));
  o.transform().setLocalScale(Vec3(2, 1, 2));
  auto& mesh = o.addComponent<engine::MeshCollider>();
  // Both triangles have a cross product along +y, so the rays below, which come from underneath,
  // meet them from behind and must still hit.
  mesh.setMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 2, 1, 0, 3, 2});
  RayHit hit;
  ASSERT_TRUE(physics().raycast(Vec3(1.5f, 0, 1.5f), Vec3(0, 1, 0), hit));  // inside once scaled
  EXPECT_EQ(hit.collider, &mesh);
  EXPECT_NEAR(hit.distance, 5, 1e-3);
  // The point x = z = 1.5 lies on the diagonal the two triangles share, yet the collider must be
  // reported once and not per triangle.
  EXPECT_EQ(physics().raycastAll(Vec3(1.5f, 0, 1.5f), Vec3(0, 1, 0)).size(), 1u);
  // The scale stretches the roof to 2 m each way, so x = 2.5 is just outside.
  EXPECT_FALSE(physics().raycast(Vec3(2.5f, 0, 0), Vec3(0, 1, 0), hit));

  // Index 7 has no vertex in a list of two. The mesh must be refused and the old roof dropped as
  // well, since the ray below would have hit it.
  mesh.setMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 7});
  step();
  EXPECT_FALSE(physics().raycast(Vec3(0.5f, 0, 0.1f), Vec3(0, 1, 0), hit));
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "Roof"), 1);
  // Further frames must not repeat the warning for a mesh that stays bad.
  step(3);
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "Roof"), 1);
}

TEST_F(QueryTest, TerrainSamplesRunAlongXByColumnAndZByRow) {
  engine::SceneObject& hill = eng().createObject("Hill");
  hill.transform().setPosition(Vec3(-10, 1, -10));
  auto& terrain = hill.addComponent<engine::TerrainCollider>();
  std::vector<float> heights;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) heights.push_back(c + 0.5f * r);  // a plane: every triangulation agrees
  terrain.setHeights(3, 4, 2.0f, heights);
  struct Probe {
    float x, z;
  };
  // The points are uneven in x and z, so swapping rows and columns would show: (3, 1) gives 1.5 +
  // 0.25 = 1.75, but swapped it would give 0.5 + 0.75 = 1.25.
  for (Probe p : {Probe{3, 1}, Probe{0.5f, 3.5f}, Probe{5.9f, 0.1f}}) {
    SCOPED_TRACE(p.x);
    const float expected = p.x / 2 + 0.5f * (p.z / 2);
    // heightAt takes positions relative to the terrain and returns a height relative to it, while
    // the ray below works in world space and so adds the object's y of 1.
    EXPECT_NEAR(terrain.heightAt(p.x, p.z), expected, 1e-5f);
    RayHit hit;
    ASSERT_TRUE(physics().raycast(Vec3(-10 + p.x, 20, -10 + p.z), Vec3(0, -1, 0), hit));
    EXPECT_NEAR(hit.point.y, 1 + expected, 1e-3f);
  }
  terrain.setHeights(3, 4, 2.0f, {1, 2});  // wrong length: no shape, one warning
  step();
  RayHit hit;
  // World (-7, -9) is the first probe, (3, 1), which hit before. A miss shows the old field is
  // gone too.
  EXPECT_FALSE(physics().raycast(Vec3(-7, 20, -9), Vec3(0, -1, 0), hit));
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "Hill"), 1);
}

TEST_F(QueryTest, LayerNamesAndMasks) {
  EXPECT_EQ(physics().layerFromName("Ignore Raycast"), 2);
  EXPECT_EQ(physics().nameOfLayer(9), "Animals");
  EXPECT_EQ(physics().layerFromName("Nope"), -1);
  // The unknown name adds no bit, leaving 1 + 512 = 513.
  EXPECT_EQ(physics().layerMask("Default", "Animals", "Nope"), (1u << 0) | (1u << 9));
  RayHit hit;
  ASSERT_TRUE(physics().raycast(Vec3(0), Vec3(0, 0, 1), hit));  // the world is in sync for this frame
  physics().setLayersCollide(8, 9, false);
  // Asked with the layers the other way round, because the setting belongs to the pair and not to
  // an order.
  EXPECT_FALSE(physics().layersCollide(9, 8));
  EXPECT_TRUE(physics().layersCollide(8, 8));
  // Changing the matrix re-forms pairs, and rays in the same frame still see every collider.
  for (bool collide : {true, false, true}) {
    physics().setLayersCollide(8, 9, collide);
    ASSERT_TRUE(physics().raycast(Vec3(0), Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.object()->name(), "Zone");
  }
}

TEST_F(QueryTest, WalkableGeometryHoldsMarkedShapesOutwardWound) {
  engine::SceneObject& ground = box("Ground", Vec3(0, -1, 0), Vec3(10, 2, 10));
  ground.getComponent<engine::BoxCollider>()->setWalkable(true);
  engine::SceneObject& hill = eng().createObject("Hill");
  hill.transform().setPosition(Vec3(20, 0, 0));
  auto& terrain = hill.addComponent<engine::TerrainCollider>();
  terrain.setHeights(3, 4, 2.0f, std::vector<float>(12, 1.5f));
  terrain.setWalkable(true);
  engine::WalkableGeometry g = physics().walkableGeometry();
  // 24 triangles make 72 indices. The boxes from SetUp were not marked walkable and must not add
  // to them.
  ASSERT_EQ(g.indices.size(), (12 + 2 * 3 * 2) * 3u);  // box: 12 triangles; terrain 2 × 3 quads
  int up = 0;
  float top = -100;
  for (size_t i = 0; i < g.indices.size(); i += 3) {
    const Vec3 a = g.vertices[g.indices[i]], b = g.vertices[g.indices[i + 1]],
               c = g.vertices[g.indices[i + 2]];
    // The cross product gives the side a triangle faces by its winding, so n.y > 0 means it can be
    // stood on from above.
    const Vec3 n = glm::cross(b - a, c - a);
    if (n.y > 0) {
      ++up;
      top = std::max(top, a.y);
    }
    // Every box face points away from the box's centre.
    if (i < 36) {
      EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f - Vec3(0, -1, 0)), 0);
    }
  }
  // Two triangles form the top of the box and twelve the terrain; the box's sides and bottom must
  // not count as facing up.
  EXPECT_EQ(up, 2 + 12);
  EXPECT_FLOAT_EQ(top, 1.5f);
  // The terrain answers rays at its height.
  RayHit hit;
  ASSERT_TRUE(physics().raycast(Vec3(23, 10, 2), Vec3(0, -1, 0), hit));
  EXPECT_NEAR(hit.point.y, 1.5f, 1e-3);
  EXPECT_EQ(hit.collider, &terrain);
  EXPECT_FLOAT_EQ(terrain.heightAt(3, 2), 1.5f);
  // Places off the field, NaN ones included, read as 0.
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // The field is flat at 1.5, so an answer of 0 cannot come from clamping to the nearest edge.
  for (auto [x, z] : {std::pair{nan, 2.0f}, {3.0f, nan}, {inf, 2.0f}, {-inf, 2.0f}, {-1.0f, 2.0f}})
    EXPECT_EQ(terrain.heightAt(x, z), 0.0f) << x << ", " << z;
  // Geometry is gathered from active objects, so the terrain's triangles go and the box's 36
  // indices stay.
  hill.setActive(false);
  EXPECT_EQ(physics().walkableGeometry().indices.size(), 36u);
}

}  // namespace
}  // namespace physics_test
