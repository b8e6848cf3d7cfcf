// The character controller: ground, walls, steps, slopes around the limit, ledges, contact hooks.
#include <cmath>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::CharacterController;

class ControllerTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    floor();
  }
  Vec3 feet(const CharacterController& c) { return c.transform().position(); }
  // A ramp rising along +x at `degrees`, its surface starting at x = 2 on the floor.
  void ramp(float degrees) {
    const float t = glm::radians(degrees);
    const Vec3 along(std::cos(t), std::sin(t), 0), normal(-std::sin(t), std::cos(t), 0);
    engine::SceneObject& r = box("Ramp", Vec3(2, 0, 0) + along * 10.0f - normal * 0.5f, Vec3(20, 1, 10));
    r.transform().setEuler(Vec3(0, 0, degrees));
  }
};

TEST_F(ControllerTest, WalksOnFlatGroundAndStaysGrounded) {
  CharacterController& c = controller("Walker", Vec3(0, 0.5f, 0));
  walk(c, Vec3(0), 30);  // settle from half a metre up
  EXPECT_TRUE(c.isGrounded());
  EXPECT_NEAR(feet(c).y, 0, 0.01f);
  walk(c, Vec3(5, 0, 0), 60);
  EXPECT_NEAR(feet(c).x, 5, 0.02f);
  EXPECT_NEAR(feet(c).y, 0, 0.01f);
  EXPECT_NEAR(feet(c).z, 0, 1e-4f);
  EXPECT_TRUE(c.isGrounded());
  EXPECT_EQ(c.collisionFlags() & engine::kCollidedSides, 0u);
}

TEST_F(ControllerTest, StopsAtWallAndSlidesAlongIt) {
  box("Wall", Vec3(3, 2, 0), Vec3(1, 4, 20));
  CharacterController& c = controller("Walker", Vec3(0));
  walk(c, Vec3(4, 0, 4), 60);
  // Stopped by the wall's face at x = 2.5 (radius 0.4 and the skin in front), still sliding in z.
  EXPECT_LT(feet(c).x, 2.1f);
  EXPECT_GT(feet(c).x, 1.95f);
  EXPECT_NEAR(feet(c).z, 4, 0.05f);
  EXPECT_NE(c.collisionFlags() & engine::kCollidedSides, 0u);
  EXPECT_TRUE(c.isGrounded());
}

TEST_F(ControllerTest, StepsUpLowLedgesOnly) {
  struct Case {
    float height;
    bool climbs;
  };
  for (Case k : {Case{0.2f, true}, Case{0.5f, false}}) {
    SCOPED_TRACE(k.height);
    box("Step", Vec3(3, k.height / 2 - 0.0f, 0), Vec3(2, k.height, 4));
    CharacterController& c = controller("Walker", Vec3(0));
    walk(c, Vec3(3, 0, 0), 60);
    if (k.climbs) {
      EXPECT_NEAR(feet(c).y, k.height, 0.02f);
      EXPECT_GT(feet(c).x, 2.9f);
    } else {
      EXPECT_NEAR(feet(c).y, 0, 0.01f);
      EXPECT_LT(feet(c).x, 1.6f);
    }
    eng().destroy(*eng().find("Step"));
    eng().destroy(c.object());
    step();
  }
}

TEST_F(ControllerTest, ClimbsSlopesUpToItsLimitOnly) {
  struct Case {
    float degrees;
    bool climbs;
  };
  for (Case k : {Case{20, true}, Case{40, true}, Case{50, false}, Case{65, false}}) {
    SCOPED_TRACE(k.degrees);
    ramp(k.degrees);
    CharacterController& c = controller("Walker", Vec3(0));
    c.setSlopeLimit(45);
    walk(c, Vec3(3, 0, 0), 120);  // 6 m of intent: 4 m of it on the ramp
    const float height = feet(c).y;
    if (k.climbs) {
      EXPECT_GT(height, 0.5f * 4 * std::tan(glm::radians(k.degrees)) * 0.5f);
      EXPECT_TRUE(c.isGrounded());
    } else {
      EXPECT_LT(height, 0.35f);  // at most a step's worth
      EXPECT_LT(feet(c).x, 2.2f);
    }
    eng().destroy(*eng().find("Ramp"));
    eng().destroy(c.object());
    step();
  }
}

TEST_F(ControllerTest, FallsOffALedgeAndLandsGrounded) {
  box("Platform", Vec3(0, 1.5f, 0), Vec3(4, 3, 4));  // top at y = 3, edge at x = 2
  CharacterController& c = controller("Walker", Vec3(0, 3.05f, 0));
  walk(c, Vec3(0), 2);
  ASSERT_TRUE(c.isGrounded());
  EXPECT_NEAR(feet(c).y, 3, 0.01f);
  bool leftGround = false;
  for (int i = 0; i < 45; ++i) {
    c.move(Vec3(4, -9.8f, 0) * kFrame);
    if (!c.isGrounded()) leftGround = true;
  }
  EXPECT_TRUE(leftGround);
  EXPECT_LT(feet(c).y, 3);
  walk(c, Vec3(0), 60);
  EXPECT_TRUE(c.isGrounded());
  EXPECT_NEAR(feet(c).y, 0, 0.01f);
}

TEST_F(ControllerTest, ContactHookNamesTheColliderAndItsTag) {
  engine::SceneObject& wall = box("Rock", Vec3(2, 1, 0), Vec3(1, 2, 4));
  wall.setTag("Enivorment");
  CharacterController& c = controller("Walker", Vec3(0));
  auto& log = c.object().addComponent<Recorder>();
  c.move(Vec3(0, -0.1f, 0));
  EXPECT_EQ(log.events, (std::vector<std::string>{"hit Floor"}));
  EXPECT_EQ(log.hitTags, (std::vector<std::string>{"Untagged"}));
  log.events.clear();
  log.hitTags.clear();
  walk(c, Vec3(5, 0, 0), 20);
  EXPECT_NE(std::find(log.hitTags.begin(), log.hitTags.end(), "Enivorment"), log.hitTags.end());
  // Once per collider per move: each move touched the floor and, once there, the rock.
  EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "hit Floor"), 20);
  // Pushed against the rock the controller reports it with the push direction.
  struct Last : engine::Component {
    engine::ControllerHit hit;
    void onControllerHit(const engine::ControllerHit& h) override {
      if (h.tag() == "Enivorment") hit = h;
    }
  };
  auto& last = c.object().addComponent<Last>();
  c.move(Vec3(0.1f, 0, 0));
  ASSERT_EQ(last.hit.collider, wall.getComponent<engine::BoxCollider>());
  EXPECT_NEAR(last.hit.normal.x, -1, 1e-3);
  EXPECT_NEAR(last.hit.moveDirection.x, 1, 1e-5);
  EXPECT_NEAR(last.hit.point.x, 1.5f, 0.01f);
  EXPECT_EQ(last.hit.controller, &c);
}

TEST_F(ControllerTest, HitsOfOneMoveComeInTheCollidersCreationOrder) {
  using Events = std::vector<std::string>;
  for (const Events& order : {Events{"North", "East"}, Events{"East", "North"}}) {
    SCOPED_TRACE(order[0] + " first");
    std::vector<engine::SceneObject*> walls;
    for (const std::string& name : order)
      walls.push_back(name == "North" ? &box(name, Vec3(0, 1, 1.5f), Vec3(4, 2, 1))
                                      : &box(name, Vec3(1.5f, 1, 0), Vec3(1, 2, 4)));
    CharacterController& c = controller("Walker", Vec3(0, 0.01f, 0));
    auto& log = c.object().addComponent<Recorder>();
    c.move(Vec3(1, -0.1f, 1));  // into the corner and onto the floor
    EXPECT_EQ(log.events, (Events{"hit Floor", "hit " + order[0], "hit " + order[1]}));
    eng().destroy(c.object());
    for (auto* w : walls) eng().destroy(*w);
  }
}

TEST_F(ControllerTest, GroundRayFromItsBoundsCentreSeesTheFloorNotItself) {
  CharacterController& c = controller("Walker", Vec3(3, 0, 0));
  Vec3 lo, hi;
  ASSERT_TRUE(c.bounds(lo, hi));
  EXPECT_NEAR(lo.y, c.skinWidth(), 1e-3f);
  EXPECT_NEAR(hi.y, 1.8f + c.skinWidth(), 1e-3f);
  EXPECT_NEAR(lo.x, 2.6f, 1e-3f);
  const Vec3 centre = (lo + hi) * 0.5f;
  engine::RayHit hit;
  ASSERT_TRUE(physics().raycast(centre, Vec3(0, -1, 0), hit, 0.9f + c.skinWidth() + 0.1f));
  EXPECT_EQ(hit.object()->name(), "Floor");
  // From outside, rays do hit the controller's capsule.
  ASSERT_TRUE(physics().raycast(Vec3(0, 1, 0), Vec3(1, 0, 0), hit));
  EXPECT_EQ(hit.collider, &c);
  EXPECT_NEAR(hit.distance, 2.6f, 1e-3f);
  c.setEnabled(false);
  EXPECT_FALSE(c.bounds(lo, hi));
}

// Over a heightfield the controller's sweeps skip the triangles it cannot reach: it must still
// walk exactly as over the same triangles given as a mesh (which takes every triangle), up and
// down rolling ground and across a ridge too steep to climb.
TEST_F(ControllerTest, WalksOverATerrainAsOverTheSameTrianglesAsAMesh) {
  constexpr int kSide = 30;
  std::vector<float> heights;
  for (int r = 0; r < kSide; ++r)
    for (int c = 0; c < kSide; ++c) {
      const float ridge = c >= 20 && c <= 21 ? 1.5f : 0.0f;  // rises 1.5 m in one metre
      heights.push_back(5 + 0.5f * std::sin(0.7f * c) * std::cos(0.5f * r) + 0.04f * c + ridge);
    }
  engine::SceneObject& hill = eng().createObject("Hill");
  auto& terrain = hill.addComponent<engine::TerrainCollider>();
  terrain.setHeights(kSide, kSide, 1.0f, heights);
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  terrain.appendTriangles(vertices, indices);
  const Vec3 apart(-40, 0, 0);  // the twin, far enough that neither controller meets the other
  engine::SceneObject& twin = eng().createObject("Twin");
  twin.transform().setPosition(apart);
  twin.addComponent<engine::MeshCollider>().setMesh(vertices, indices);

  const Vec3 start(4.3f, terrain.heightAt(4.3f, 6.1f) + 0.3f, 6.1f);
  CharacterController& onTerrain = controller("OnTerrain", start);
  CharacterController& onMesh = controller("OnMesh", start + apart);
  for (CharacterController* c : {&onTerrain, &onMesh}) c->setSlopeLimit(45);
  const Vec3 velocities[] = {Vec3(0), Vec3(2, 0, 1.5f), Vec3(-1, 0, 2.5f), Vec3(8, 0, 0)};
  float lowest = 1;
  for (const Vec3& v : velocities)
    for (int i = 0; i < 120; ++i) {
      walk(onTerrain, v, 1);
      walk(onMesh, v, 1);
      const Vec3 a = feet(onTerrain), b = feet(onMesh) - apart;
      ASSERT_NEAR(a.x, b.x, 2e-3f) << "step " << i;
      ASSERT_NEAR(a.y, b.y, 2e-3f) << "step " << i;
      ASSERT_NEAR(a.z, b.z, 2e-3f) << "step " << i;
      ASSERT_EQ(onTerrain.isGrounded(), onMesh.isGrounded()) << "step " << i;
      lowest = std::min(lowest, a.y - terrain.heightAt(a.x, a.z));
    }
  EXPECT_GT(lowest, -0.05f);            // never sank into the ground
  EXPECT_LT(feet(onTerrain).x, 20.0f);  // the ridge stopped it
  EXPECT_GT(feet(onTerrain).x, 15.0f);
}

TEST_F(ControllerTest, InactiveControllerDoesNotMove) {
  CharacterController& c = controller("Sleeper", Vec3(0));
  c.setEnabled(false);
  EXPECT_EQ(c.move(Vec3(1, 0, 0)), engine::kCollidedNone);
  EXPECT_EQ(c.move(Vec3(1, 0, 0)), engine::kCollidedNone);
  EXPECT_EQ(feet(c).x, 0);
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "Sleeper"), 1);
  c.setEnabled(true);
  c.move(Vec3(1, 0, 0));
  EXPECT_NEAR(feet(c).x, 1, 1e-4);
  // Destroyed during a frame (its object goes at the end of the frame): no motion.
  struct Doomed : engine::Component {
    CharacterController* controller = nullptr;
    unsigned* flags = nullptr;
    float* x = nullptr;
    void onFrame() override {
      engine().destroy(object());
      *flags = controller->move(Vec3(1, 0, 0));
      *x = transform().position().x;
    }
  };
  unsigned flags = 99;
  float x = -1;
  CharacterController& doomed = controller("Doomed", Vec3(0, 0, 5));
  auto& hook = doomed.object().addComponent<Doomed>();
  hook.controller = &doomed;
  hook.flags = &flags;
  hook.x = &x;
  step();
  EXPECT_EQ(flags, engine::kCollidedNone);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "Doomed"), 1);
}

TEST_F(ControllerTest, SimpleMoveFallsFasterAndFasterThenWalks) {
  CharacterController& c = controller("Walker", Vec3(0, 10, 0));
  struct Mover : engine::Component {
    Vec3 speed{0};
    std::vector<float> heights;
    void onPhysicsStep() override {
      object().getComponent<CharacterController>()->simpleMove(speed);
      heights.push_back(transform().position().y);
    }
  };
  auto& m = c.object().addComponent<Mover>();
  step(30);
  // Half a second of free fall: about 1.2 m, and accelerating.
  EXPECT_NEAR(m.heights.back(), 10 - 0.5f * 9.81f * 0.25f, 0.15f);
  const size_t n = m.heights.size();
  EXPECT_GT(m.heights[n - 2] - m.heights[n - 1], m.heights[1] - m.heights[2]);
  step(90);
  EXPECT_TRUE(c.isGrounded());
  EXPECT_NEAR(feet(c).y, 0, 0.01f);
  m.speed = Vec3(3, 5, 0);  // the vertical part is ignored
  step(60);
  EXPECT_NEAR(feet(c).x, 3, 0.05f);
  EXPECT_NEAR(feet(c).y, 0, 0.01f);
}

TEST_F(ControllerTest, ControllersBlockEachOtherAndMoveInPhysicsSteps) {
  CharacterController& a = controller("A", Vec3(0));
  CharacterController& b = controller("B", Vec3(2, 0, 0));
  struct Walk : engine::Component {
    void onPhysicsStep() override { getThis().move(Vec3(2, -9.8f, 0) * engine().time().delta()); }
    CharacterController& getThis() { return *object().getComponent<CharacterController>(); }
  };
  a.object().addComponent<Walk>();
  stepSeconds(2);
  EXPECT_NEAR(feet(b).x, 2, 1e-4);
  EXPECT_LT(feet(a).x, 2 - 0.8f + 0.01f);
  EXPECT_GT(feet(a).x, 2 - 0.8f - 0.2f);
  EXPECT_NEAR(a.velocity().x, 0, 0.05f);
}

}  // namespace
}  // namespace physics_test
