/*
 * Flies single projectiles through a stepped scene and checks where, when and with what data they
 * strike. A test places box colliders, fires a bullet along +Z, steps the engine, and then reads
 * what the RecordingReceiver on the struck object copied out of its OnHit call. Copies are needed
 * because a bullet that has struck is destroyed before the assertions run. The bullet's own fields
 * are set between firing and the first step.
 */
#include "platform/bullet_kit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/colliders.h"
#include "support/engine_test.h"

namespace {

using engine::Vec3;
using platform::HitReceiver;
using platform::Projectile;

// Keeps what each OnHit call received.
class RecordingReceiver : public HitReceiver {
 public:
  struct Report {
    Vec3 point, normal;
    std::string object;
    int damage, force;
    Vec3 pointShoot, forward;
    float flightTime;
  };
  std::vector<Report> reports;
  // The values are copied before the base class handles the hit, so the record shows the bullet as
  // it arrived. A hit without an object is stored under an empty name.
  void OnHit(const engine::RayHit& hit, Projectile& bullet) override {
    reports.push_back({hit.point, hit.normal, hit.object() ? hit.object()->name() : "", bullet.Damage,
                       bullet.HitForce, bullet.pointShoot, bullet.transform().forward(),
                       bullet.flightTime()});
    HitReceiver::OnHit(hit, bullet);
  }
};

class BulletTest : public testsupport::EngineTest {
 protected:
  static constexpr float kG = 9.81f;
  void SetUp() override {
    EngineTest::SetUp();
    eng().time().setPhysicsStep(0.02f);
  }
  // `size` is the full extent, so the near face lies half the depth before `pos`: a wall 0.2 m
  // deep at z = 50 is met at 49.9.
  engine::SceneObject& box(const std::string& name, Vec3 pos, Vec3 size, bool trigger = false) {
    auto& o = eng().createObject(name);
    o.transform().setPosition(pos);
    auto& c = o.addComponent<engine::BoxCollider>();
    c.setSize(size);
    c.setTrigger(trigger);
    return o;
  }
  // A bullet at `from` fired along +Z.
  Projectile& fire(Vec3 from, float speed) {
    auto& o = eng().createObject("Bullet");
    o.transform().setPosition(from);
    auto& p = o.addComponent<Projectile>();
    p.Speed = speed;
    return p;
  }
};

// The bullet follows the closed-form path y = y0 - g t^2 / 2 and reaches range R after R / v.
TEST_F(BulletTest, DropAndTravelTimeMatchTheClosedFormPath) {
  struct Case {
    float range, speed;
  };
  const Case cases[] = {{50, 800}, {100, 800}, {300, 800}, {300, 400}, {600, 900}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "range " << c.range << " speed " << c.speed);
    const float y0 = 50;
    // A thin, tall wall: a bullet moving 16 m per step must still strike its 0.2 m.
    auto& wall = box("Wall", Vec3(0, 0, c.range), Vec3(10, 200, 0.2f));
    auto& receiver = wall.addComponent<RecordingReceiver>();
    fire(Vec3(0, y0, 0), c.speed);
    // The path ends at the near face, 0.1 m before the wall's centre. At 300 m and 800 m/s t is
    // 299.9 / 800 = 0.3749 s, which falls between two 0.02 s steps, so the reported flight time
    // has to be finer than a physics step.
    float t = (c.range - 0.1f) / c.speed;
    stepSeconds(t + 0.5f);
    ASSERT_EQ(receiver.reports.size(), 1u);
    const auto& r = receiver.reports[0];
    EXPECT_NEAR(r.flightTime, t, 1e-3f);
    EXPECT_NEAR(r.point.z, c.range - 0.1f, 1e-2f);
    EXPECT_NEAR(r.point.y, y0 - 0.5f * kG * t * t, 0.02f);
    // The wall goes before the next case, or the one at 50 m would stop the bullet meant for 100
    // m.
    eng().destroy(wall);
    step();
  }
}

TEST_F(BulletTest, HitsABoxAt300MetresWithoutTunnellingAndReports) {
  // A 1 m box whose centre sits where the drop takes a level shot from 1.6 m.
  const float speed = 850, range = 300;
  float t = range / speed;
  // Here t is 0.353 s and the drop 0.61 m, so the centre sits at y = 0.99 and the box spans 0.49
  // to 1.49. A bullet that did not fall would pass over it at 1.6.
  float dropY = 1.6f - 0.5f * kG * t * t;
  auto& target = box("Deer", Vec3(0, dropY, range), Vec3(1, 1, 1));
  auto& receiver = target.addComponent<RecordingReceiver>();
  box("Backstop", Vec3(0, 0, range + 5), Vec3(20, 20, 1));

  Projectile& p = fire(Vec3(0, 1.6f, 0), speed);
  p.Damage = 45;
  p.HitForce = 250;
  std::vector<std::string> reported;
  p.hitReport = [&](const engine::RayHit& hit, Projectile& b) {
    reported.push_back(hit.object()->name());
    EXPECT_EQ(&b, &p);
  };
  // The Ref turns false once the object is destroyed, which a plain reference could not show.
  engine::Ref<engine::SceneObject> bullet = &p.object();
  stepSeconds(1);

  ASSERT_EQ(receiver.reports.size(), 1u);
  const auto& r = receiver.reports[0];
  EXPECT_EQ(r.object, "Deer");
  EXPECT_EQ(r.damage, 45);
  EXPECT_EQ(r.force, 250);
  EXPECT_NEAR(glm::length(r.pointShoot - Vec3(0, 1.6f, 0)), 0, 1e-4f);
  EXPECT_NEAR(r.point.z, range - 0.5f, 1e-2f);
  EXPECT_NEAR(r.normal.z, -1, 1e-3f);
  // It strikes falling: forward points along the velocity, slightly down.
  EXPECT_GT(r.forward.z, 0.99f);
  EXPECT_LT(r.forward.y, 0);
  EXPECT_EQ(reported, std::vector<std::string>{"Deer"});
  EXPECT_FALSE(bullet) << "a bullet goes once it has struck";
}

TEST_F(BulletTest, SlowMotionSlowsTheFlightAndTriggersDoNotStopIt) {
  // The trigger spans z = 40 to 60 across the line of fire, so the bullet has to cross it to reach
  // the wall's face at 199.5.
  box("AlertZone", Vec3(0, 0, 50), Vec3(20, 20, 20), /*trigger=*/true);
  auto& wall = box("Wall", Vec3(0, 0, 200), Vec3(20, 40, 1));
  auto& receiver = wall.addComponent<RecordingReceiver>();
  Projectile& p = fire(Vec3(0, 0, 0), 400);
  p.GravityScale = 0;
  eng().time().setScale(0.1f);
  // The step shrinks with the time scale: 0.002 s at 400 m/s is 0.8 m per step. A 0.02 s step
  // would move the bullet 8 m at once, too coarse for the 1 m tolerance below.
  eng().time().setPhysicsStep(0.002f);
  stepSeconds(1);  // 0.1 game seconds: 40 m
  EXPECT_NEAR(p.transform().position().z, 40, 1.0f);
  EXPECT_TRUE(receiver.reports.empty());
  eng().time().setScale(1);
  eng().time().setPhysicsStep(0.02f);
  stepSeconds(1);
  ASSERT_EQ(receiver.reports.size(), 1u);
  // Flight time counts game seconds, so the slow second adds only 0.1 to it.
  EXPECT_NEAR(receiver.reports[0].flightTime, 199.5f / 400, 1e-3f);
}

TEST_F(BulletTest, MissesGoAfterTheirRangeAndDisabledReceiversHearNothing) {
  auto& wall = box("Wall", Vec3(0, 0, 100), Vec3(20, 40, 1));
  auto& off = wall.addComponent<RecordingReceiver>();
  off.setEnabled(false);
  Projectile& p = fire(Vec3(0, 0, 0), 500);
  p.GravityScale = 0;
  stepSeconds(0.5f);
  EXPECT_TRUE(off.reports.empty());

  Projectile& q = fire(Vec3(0, 100, 0), 500);  // above the wall
  // At 500 m/s the range of 120 m is used up after 0.24 s: the bullet still exists at 0.2 s and is
  // gone by 0.4 s.
  q.MaxRange = 120;
  engine::Ref<engine::SceneObject> stray = &q.object();
  stepSeconds(0.2f);
  EXPECT_TRUE(bool(stray));
  stepSeconds(0.2f);
  EXPECT_FALSE(bool(stray));
}

}  // namespace
