// Rigid bodies (force modes, paths, centre of mass, teleports) and a wheeled vehicle.
#include <cmath>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::ForceMode;
using engine::Rigidbody;

// Steps rigid bodies and a four-wheeled car through the physics world and compares their motion
// and contacts with values worked out by hand. A test sets forces, velocities or poses, calls
// step, then reads the result back from the body or its transform. The fixture makes one physics
// step as long as one frame, so 60 steps are one second. The ball tests build their own small
// scenes, while the vehicle tests share a car that has already settled on its springs.
class BodyTest : public PhysicsTest {
 protected:
  Rigidbody& ball(const std::string& name, Vec3 pos, float mass = 2, bool gravity = true) {
    engine::SceneObject& o = eng().createObject(name);
    o.transform().setPosition(pos);
    o.addComponent<engine::SphereCollider>().setRadius(0.25f);
    auto& r = o.addComponent<Rigidbody>();
    r.setMass(mass);
    r.setUseGravity(gravity);
    return r;
  }
  // Runs `steps` physics steps, calling `each` inside each step before the world moves.
  void run(int steps, const std::function<void()>& each) {
    // Forces that act over time have to be added again in every step, so the callback runs from
    // the component's own physics hook.
    struct Hook : engine::Component {
      std::function<void()> f;
      void onPhysicsStep() override { f(); }
    };
    engine::SceneObject& o = eng().createObject("Hook");
    o.addComponent<Hook>().f = each;
    step(steps);
    // The callback may refer to the caller's local variables, so the hook must not live on to be
    // called by a later step.
    eng().destroy(o);
    step(0);
  }
};

TEST_F(BodyTest, ForceModesChangeVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    bool everyStep;
    float expected;  // x velocity after one second, mass 2, push of 2
  };
  // Force and Impulse are divided by the mass, 2 / 2 = 1; the other two modes ignore it and give
  // 2. The first two act for the whole second, the last two once.
  const Case cases[] = {{ForceMode::Force, true, 1},
                        {ForceMode::Acceleration, true, 2},
                        {ForceMode::Impulse, false, 1},
                        {ForceMode::VelocityChange, false, 2}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // The balls are 10 m apart in z so that they never touch, and gravity is off so that y
    // velocity stays zero.
    Rigidbody& r = ball("Ball" + std::to_string(n), Vec3(0, 10, 10.0f * n), 2, false);
    ++n;
    bool first = true;
    run(60, [&] {
      if (c.everyStep || first) r.addForce(Vec3(2, 0, 0), c.mode);
      first = false;
    });
    EXPECT_NEAR(r.velocity().x, c.expected, 0.02f);
    EXPECT_NEAR(r.velocity().y, 0, 1e-4f);
    // The object follows the body.
    const float x = c.everyStep ? 0.5f * c.expected : c.expected;
    // Under a constant push the distance after one second is half the final speed, 0.5 for Force;
    // after a single kick it is the full speed, 1 for Impulse.
    EXPECT_NEAR(r.transform().position().x, x, 0.03f);
  }
}

TEST_F(BodyTest, ThrownBallFollowsAParabolaAndStepLengthIsHonoured) {
  Rigidbody& r = ball("Ball", Vec3(0, 10, 0));
  r.setVelocity(Vec3(3, 5, 0));
  step(30);  // 0.5 s
  const Vec3 p = r.transform().position();
  EXPECT_NEAR(p.x, 1.5f, 0.01f);
  // Rise less fall: 10 + 5 × 0.5 - 0.5 × 9.81 × 0.25 is about 11.27.
  EXPECT_NEAR(p.y, 10 + 2.5f - 0.5f * 9.81f * 0.25f, 0.05f);
  // Slow motion: a step a tenth as long moves the ball a tenth as far per step.
  eng().time().setScale(0.1f);
  // The step shrinks together with the time scale, so 30 frames still make 30 steps. At 3 m/s for
  // 0.05 s the ball moves 0.15 m.
  eng().time().setPhysicsStep(kFrame * 0.1f);
  const Vec3 before = r.transform().position();
  step(30);  // 0.05 game seconds
  EXPECT_NEAR(r.transform().position().x - before.x, 0.15f, 0.005f);
}

TEST_F(BodyTest, PushedBoxSlidesAlongTheFloorAndStops) {
  floor();
  engine::SceneObject& crate = box("Crate", Vec3(0, 0.5f, 0), Vec3(1));
  auto& r = crate.addComponent<Rigidbody>();
  r.setMass(10);
  step(10);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
  r.addForce(Vec3(30, 0, 0), ForceMode::Impulse);  // 3 m/s
  float lastX = crate.transform().position().x;
  bool monotonic = true;
  for (int i = 0; i < 120; ++i) {
    step();
    const float x = crate.transform().position().x;
    // The small slack lets solver jitter pass; friction may stop the crate but must not drag it
    // backwards.
    monotonic = monotonic && x >= lastX - 1e-4f;
    lastX = x;
  }
  EXPECT_TRUE(monotonic);
  EXPECT_GT(lastX, 0.3f);  // slid, then friction stopped it well short of 3 m/s × 2 s
  EXPECT_LT(lastX, 4.0f);
  EXPECT_NEAR(r.velocity().x, 0, 0.05f);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(crate.transform().position().z, 0, 0.01f);
}

TEST_F(BodyTest, CentreOfMassDecidesWhetherAPushSpins) {
  Rigidbody& r = ball("Ball", Vec3(0, 10, 0), 1, false);
  r.setCenterOfMass(Vec3(0, 0.5f, 0));
  step();
  EXPECT_NEAR(r.worldCenterOfMass().y, 10.5f, 1e-4f);
  // This push goes straight through the centre of mass, so it has no lever arm and causes no spin.
  r.addForceAtPosition(Vec3(1, 0, 0), Vec3(0, 10.5f, 0), ForceMode::Impulse);
  step();
  EXPECT_NEAR(glm::length(r.angularVelocity()), 0, 1e-4f);
  // Now the push passes 0.5 m below the centre of mass and gives a turning impulse. The ball's
  // drift since the first push is along x, the line of the force, so the lever arm is unchanged.
  r.addForceAtPosition(Vec3(1, 0, 0), Vec3(0, 10, 0), ForceMode::Impulse);
  step();
  EXPECT_GT(glm::length(r.angularVelocity()), 0.1f);
}

TEST_F(BodyTest, KinematicPaddleMovedByItsTransformPushesABall) {
  engine::SceneObject& paddle = box("Paddle", Vec3(-2, 10, 0), Vec3(0.5f, 2, 2));
  auto& k = paddle.addComponent<Rigidbody>();
  k.setKinematic(true);
  Rigidbody& r = ball("Ball", Vec3(0, 10, 0), 1, false);
  auto& log = r.object().addComponent<Recorder>();
  for (int i = 0; i < 60; ++i) {
    // The paddle's face starts at x = -1.75 and the ball's near side is at -0.25, so they meet
    // after about half a second. The face ends at 1.25, which puts the ball's centre near 1.5 or
    // beyond.
    paddle.transform().setPosition(Vec3(-2 + 3.0f * (i + 1) / 60, 10, 0));  // 3 m/s
    step();
  }
  EXPECT_NEAR(paddle.transform().position().y, 10, 1e-5f);  // no gravity on a kinematic body
  EXPECT_GT(r.velocity().x, 2.5f);
  EXPECT_GT(r.transform().position().x, 1.0f);
  // Contact is reported when it begins, so a single push gives a single event.
  EXPECT_EQ(log.events, (std::vector<std::string>{"collide Paddle"}));
}

TEST_F(BodyTest, TeleportMovesTheBodyAndBadMassWarnsOnce) {
  Rigidbody& r = ball("Heavy", Vec3(0, 10, 0), 1, false);
  r.setMass(-3);
  r.setMass(0);
  EXPECT_EQ(r.mass(), 1);
  // Both bad masses are refused and the old one stays, but only the first is logged.
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "Heavy"), 1);
  r.transform().setPosition(Vec3(5, 1, 0));
  step();
  EXPECT_NEAR(r.transform().position().x, 5, 1e-4f);
  engine::RayHit hit;
  // The ray shows that the physics body moved along with the transform; there is no floor here, so
  // the ball is all it can strike.
  ASSERT_TRUE(physics().raycast(Vec3(5, 5, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.rigidbody(), &r);
}

TEST_F(BodyTest, HitsOnABodyOfTwoCollidersNameTheOneStruck) {
  engine::SceneObject& o = eng().createObject("Animal");
  o.transform().setPosition(Vec3(0, 10, 0));
  auto& torso = o.addComponent<engine::BoxCollider>();
  torso.setSize(Vec3(1));
  auto& head = o.addComponent<engine::SphereCollider>();
  head.setRadius(0.3f);
  head.setCenter(Vec3(0, 0, 2));
  o.addComponent<Rigidbody>().setUseGravity(false);
  step();
  engine::RayHit hit;
  // At z = 2 the ray misses the torso, which ends at z = 0.5, and meets the head at 5 - 0.3 = 4.7.
  ASSERT_TRUE(physics().raycast(Vec3(-5, 10, 2), Vec3(1, 0, 0), hit));
  EXPECT_EQ(hit.collider, &head);
  EXPECT_NEAR(hit.distance, 4.7f, 1e-3f);
  ASSERT_TRUE(physics().raycast(Vec3(-5, 10, 0), Vec3(1, 0, 0), hit));
  EXPECT_EQ(hit.collider, &torso);
  // One ray along z crosses both colliders and has to list each of them, nearest first: the torso
  // at 4.5, then the head at 6.7.
  const auto all = physics().raycastAll(Vec3(0, 10, -5), Vec3(0, 0, 1));
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider, &torso);
  EXPECT_EQ(all[1].collider, &head);
  EXPECT_EQ(all[1].rigidbody(), o.getComponent<Rigidbody>());
}

// The answer is kept between calls (events ask it for every pair of every step): it must still
// follow a body added, switched off, removed or left behind by a new parent.
TEST_F(BodyTest, AttachedBodyFollowsComponentsAndParents) {
  engine::SceneObject& cart = eng().createObject("Cart");
  engine::SceneObject& crate = eng().createObject("Crate", &cart.transform());
  auto& box = crate.addComponent<engine::BoxCollider>();
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  auto& body = cart.addComponent<Rigidbody>();
  EXPECT_EQ(box.attachedRigidbody(), &body);
  body.setEnabled(false);
  EXPECT_EQ(box.attachedRigidbody(), &body) << "a switched-off body is still the one above";
  crate.transform().setParent(nullptr);
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  crate.transform().setParent(&cart.transform());
  EXPECT_EQ(box.attachedRigidbody(), &body);
  eng().destroy(body);
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  auto& own = crate.addComponent<Rigidbody>();
  EXPECT_EQ(box.attachedRigidbody(), &own);
}

class VehicleTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    // A floor 400 m wide leaves the car room to drive in every test.
    floor(200);
    car = &eng().createObject("Car");
    car->transform().setPosition(Vec3(0, 1, 0));
    car->addComponent<engine::BoxCollider>().setSize(Vec3(1.8f, 0.6f, 4));
    body = &car->addComponent<Rigidbody>();
    body->setMass(1000);
    body->setCenterOfMass(Vec3(0, -0.2f, 0));
    // Wheels 0 and 1 are the front pair at +z, 2 and 3 the rear pair. The tests rely on this order
    // when they drive, steer and measure.
    const Vec3 mounts[4] = {
        {-0.9f, -0.3f, 1.4f}, {0.9f, -0.3f, 1.4f}, {-0.9f, -0.3f, -1.4f}, {0.9f, -0.3f, -1.4f}};
    for (int i = 0; i < 4; ++i) {
      engine::SceneObject& w = eng().createObject("Wheel" + std::to_string(i), &car->transform());
      w.transform().setLocalPosition(mounts[i]);
      wheels[i] = &w.addComponent<engine::WheelCollider>();
      wheels[i]->setRadius(0.4f);
    }
    step(60);  // settle on the springs
  }
  float speed() { return glm::length(body->velocity()); }
  engine::SceneObject* car = nullptr;
  Rigidbody* body = nullptr;
  engine::WheelCollider* wheels[4] = {};
};

TEST_F(VehicleTest, SpeedsUpUnderTorqueAndStopsUnderTheBrake) {
  ASSERT_TRUE(wheels[0]->isGrounded());
  EXPECT_LT(speed(), 0.05f);
  Vec3 pos;
  engine::Quat rot;
  wheels[0]->worldPose(pos, rot);
  EXPECT_NEAR(pos.y, 0.4f, 0.05f);  // resting on its radius

  wheels[0]->setMotorTorque(400);
  wheels[1]->setMotorTorque(400);
  step(60);
  const float after1 = speed();
  step(60);
  const float after2 = speed();
  // Two wheels at 400 push with 800 / 0.4 = 2000 N, about 2 m/s² for 1000 kg, so these bounds
  // leave plenty of room for losses.
  EXPECT_GT(after1, 0.5f);
  EXPECT_GT(after2, after1 + 0.3f);
  EXPECT_GT(body->velocity().z, 0);  // forward is +z
  EXPECT_NEAR(car->transform().position().x, 0, 0.05f);
  // Speed divided by the wheel's circumference, about 2.51 m, gives turns per second: 2 m/s is
  // about 48 rpm. Wheel 2 is not driven, so it should roll without slip from the motor.
  const float expectedRpm = body->velocity().z / (2 * 3.14159265f * 0.4f) * 60;
  EXPECT_NEAR(wheels[2]->rpm(), expectedRpm, expectedRpm * 0.05f);

  for (auto* w : wheels) {
    w->setMotorTorque(0);
    w->setBrakeTorque(3000);
  }
  step(180);
  EXPECT_LT(speed(), 0.05f);
  EXPECT_NEAR(wheels[2]->rpm(), 0, 1);
}

TEST_F(VehicleTest, WheelWithANegativeRadiusWarnsOnceAndKeepsAFinitePose) {
  wheels[0]->setRadius(-0.4f);
  wheels[0]->setRadius(-1);
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "Wheel0"), 1);
  // A negative radius is stored as zero, which makes any division by the radius a risk in the
  // steps below.
  EXPECT_EQ(wheels[0]->radius(), 0);
  car->transform().setPosition(Vec3(0, 5, 0));  // in the air, where torque spins the wheel alone
  for (auto* w : wheels) w->setMotorTorque(400);
  step(10);
  for (auto* w : wheels) {
    Vec3 pos;
    engine::Quat rot;
    w->worldPose(pos, rot);
    EXPECT_TRUE(std::isfinite(w->rpm()));
    EXPECT_TRUE(std::isfinite(pos.y) && std::isfinite(rot.w) && std::isfinite(rot.x));
  }
  // A value that is not finite in one wheel could spread through its forces to the body, so the
  // car is checked as well.
  EXPECT_TRUE(std::isfinite(car->transform().position().y));
}

TEST_F(VehicleTest, SteeredWheelsTurnTheCar) {
  for (int i = 0; i < 2; ++i) {
    wheels[i]->setMotorTorque(400);
    wheels[i]->setSteerAngle(20);
  }
  step(180);
  // Turning right (+x) while going forward; the front wheel's pose carries the steering.
  EXPECT_GT(car->transform().position().x, 0.5f);
  EXPECT_GT(car->transform().euler().y, 10);
  Vec3 pos;
  engine::Quat rot;
  wheels[0]->worldPose(pos, rot);
  // The spin turns about the axle, so the axle's direction shows the steering alone.
  const Vec3 axle = rot * engine::kRight, carRight = car->transform().right();
  // Comparing with the car's own right side cancels the turn the car has made. The clamp is needed
  // because rounding can push the dot product just past 1, where acos gives NaN.
  EXPECT_NEAR(glm::degrees(std::acos(std::clamp(glm::dot(axle, carRight), -1.0f, 1.0f))), 20, 0.5f);
}

}  // namespace
}  // namespace physics_test
