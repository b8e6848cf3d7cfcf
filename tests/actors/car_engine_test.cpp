// The self-driving vehicle: path following, zones, the handbrake stop and the driver's hand-over,
// and content that is missing or degenerate.
#include <gtest/gtest.h>

#include <cmath>

#include "actors/VehicleBraking.h"
#include "actors/VehicleHandbrake.h"
#include "actors/VehicleTourgeIncrease.h"
#include "engine/animation/clip_player.h"
#include "vehicle_fixture.h"

namespace actorstest {
namespace {

using engine::log::Level;

TEST_F(VehicleTest, FollowsItsPathRoundTheNodesInOrder) {
  floor();
  auto& route = path({{0, 0, 15}, {10, 0, 25}, {20, 0, 15}});
  auto& c = car(Vec3(0), &route);
  std::vector<int> visited{0};
  for (int f = 0; f < 60 * 40 && visited.size() < 5; ++f) {
    step();
    if (c.currentNode() != visited.back()) visited.push_back(c.currentNode());
  }
  // Node 0, 1, 2, then round the loop to 0 and on.
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0, 1}));
  EXPECT_EQ(c.pathNodes().size(), 3u);
  EXPECT_EQ(logs().count(Level::Error), 0);
}

TEST_F(VehicleTest, BrakingZoneSlowsTheCarAndHandbrakeZoneStopsItBelowTwoKmh) {
  floor();
  auto& route = path({{0, 0, 20}, {0, 0, 40}, {0, 0, 80}});
  auto& c = car(Vec3(0), &route);
  c.maxMotorTorque = 400;
  c.maxBrakeTorque = 300;  // slows it to a walk across the braking zone without stopping it
  zone<actors::VehicleTourgeIncrease>(Vec3(0, 0, 0), Vec3(8, 4, 10)).MaxTorque = 400;
  zone<actors::VehicleBraking>(Vec3(0, 0, 28), Vec3(8, 4, 6));
  zone<actors::VehicleHandbrake>(Vec3(0, 0, 36), Vec3(8, 4, 8));
  auto& driver = person("Driver", &c.object());
  driver.transform().setLocalPosition(Vec3(-0.4f, 0.5f, 0));
  auto& hunter = person("Hunter", &c.object());
  hunter.setActive(false);
  c.Driver = engine::Ref<engine::SceneObject>(&driver);
  c.Hunter = engine::Ref<engine::SceneObject>(&hunter);

  float braked = -1, climbed = -1, hunterOn = -1, peak = 0;
  for (int f = 1; f <= 60 * 30 && hunterOn < 0; ++f) {
    step();
    const float t = f * kFrame;
    peak = std::fmax(peak, c.currentSpeed);
    if (braked < 0 && c.isBraking) braked = t;
    if (climbed < 0 && !c.OnlyOnce) climbed = t;
    if (hunterOn < 0 && hunter.activeSelf()) hunterOn = t;
  }
  ASSERT_GT(braked, 0) << "never reached the braking zone";
  ASSERT_GT(climbed, 0) << "never stopped in the handbrake zone";
  EXPECT_LT(climbed, 20.0f);  // the cutscene's time budget
  EXPECT_GT(peak, 10.0f);
  EXPECT_LE(speedKmh(c), 2.0f);
  EXPECT_TRUE(c.HandBrake);
  const float z = c.transform().position().z;
  EXPECT_GT(z, 28.0f);  // the hull (4 m) reaches into the zone from here on
  EXPECT_LT(z, 40.0f);
  // The driver drops 0.1 below its seat and the hunter replaces it 0.9 s later.
  EXPECT_NEAR(driver.transform().position().y, c.transform().position().y - 0.1f, 0.05f);
  EXPECT_NEAR(hunterOn - climbed, 0.9f, 1.5f * kFrame);
  EXPECT_FALSE(driver.activeSelf());
  // It stays at rest with the handbrake on.
  stepSeconds(3);
  EXPECT_LE(speedKmh(c), 0.5f);
  EXPECT_EQ(c.wheelRL->brakeTorque(), 3000);
}

TEST_F(VehicleTest, TorqueZoneIsUndoneThreeSecondsAfterTheStartAndRestoredOnExit) {
  floor();
  auto& route = path({{0, 0, 60}, {0, 0, 120}});
  auto& c = car(Vec3(0), &route);
  auto& boost = zone<actors::VehicleTourgeIncrease>(Vec3(0, 0, 0), Vec3(8, 4, 10));
  boost.MaxTorque = 300;
  step(2);
  EXPECT_EQ(c.maxMotorTorque, 300);
  EXPECT_EQ(boost.rememberedTorque(), 80);
  stepSeconds(2.8f);
  EXPECT_EQ(c.maxMotorTorque, 300);
  stepSeconds(0.3f);
  EXPECT_EQ(c.maxMotorTorque, 80);  // ChangeMotorTourge at 3 s, though still in the zone
  // A zone entered after the reset holds until the car leaves it, then gives back the old value.
  c.maxMotorTorque = 120;
  auto& late = zone<actors::VehicleTourgeIncrease>(c.transform().position() + Vec3(0, -0.7f, 12), Vec3(8, 4, 4));
  late.MaxTorque = 500;
  bool sawBoost = false;
  for (int f = 0; f < 60 * 20 && !(sawBoost && c.maxMotorTorque == 120); ++f) {
    step();
    sawBoost = sawBoost || c.maxMotorTorque == 500;
  }
  EXPECT_TRUE(sawBoost);
  EXPECT_EQ(c.maxMotorTorque, 120);
}

TEST_F(VehicleTest, SingleNodePathIsSteeredForeverAndExactlyOnANodeKeepsTheLastAngle) {
  floor();
  auto& one = path({{15, 0, 15}});
  auto& c = car(Vec3(0), &one);
  c.distanceToNextWayPoint = 4;
  bool arrived = false;
  for (int f = 0; f < 60 * 20; ++f) {
    step();
    arrived = arrived || glm::distance(c.transform().position(), Vec3(15, 0.7f, 15)) < 6;
    ASSERT_EQ(c.currentNode(), 0);  // the advance wraps back onto the only node
  }
  EXPECT_TRUE(arrived);
  EXPECT_LT(glm::distance(c.transform().position(), Vec3(15, 0, 15)), 30.0f);  // it circles the node

  // Exactly on the node: no direction, so the angle is kept (never a division by zero).
  auto& still = car(Vec3(-40, 0, -40), nullptr, "Still");
  auto& target = path({{-30, 0, -40}}, "Right");
  still.path = engine::Ref<engine::SceneObject>(&target.object());
  still.object().getComponent<engine::Rigidbody>()->setKinematic(true);
  step(3);  // a physics step or two (0.02 s each)
  const float last = still.steerAngle();
  EXPECT_NEAR(last, 45, 1.0f);  // full lock toward the node on its right
  target.transform().child(0)->setPosition(still.transform().position());
  step(5);
  EXPECT_EQ(still.steerAngle(), last);
  EXPECT_EQ(still.wheelFL->steerAngle(), last);
  EXPECT_TRUE(std::isfinite(still.wheelFR->steerAngle()));
  EXPECT_EQ(logs().count(Level::Error), 0);
}

TEST_F(VehicleTest, LeavingTheHandbrakeZoneMovingHaltsAtThePathsEnd) {
  floor();
  auto& route = path({{0, 0, 20}, {0, 0, 45}});
  auto& c = car(Vec3(0), &route);
  c.maxMotorTorque = 600;
  c.maxBrakeTorque = 10;  // a handbrake too weak to stop it inside the short zone
  zone<actors::VehicleHandbrake>(Vec3(0, 0, 14), Vec3(8, 4, 1));
  auto& driver = person("Driver", &c.object());
  c.Driver = engine::Ref<engine::SceneObject>(&driver);
  bool left = false;
  for (int f = 0; f < 60 * 40 && c.OnlyOnce; ++f) {
    step();
    left = left || (c.transform().position().z > 16 && !c.HandBrake);
  }
  EXPECT_TRUE(left);
  EXPECT_FALSE(c.OnlyOnce) << "never came to rest after leaving the zone";
  stepSeconds(5);
  EXPECT_LE(speedKmh(c), 1.0f);
  EXPECT_GT(c.transform().position().z, 40.0f);  // at the end of its path, not in the zone
}

TEST_F(VehicleTest, BadContentIsOneErrorOrWarningAndNeverACrash) {
  floor();
  // No path: one content error at the start; the car then stands.
  auto& lost = car(Vec3(-20, 0, 0), nullptr, "Lost");
  // A path object without nodes: one warning; the car holds still with its brakes.
  auto& emptyPath = path({}, "EmptyPath");
  auto& idle = car(Vec3(20, 0, 0), &emptyPath, "Idle");
  // Braking to rest with a door that has no animator, and no driver: a warning each, once.
  auto& route = path({{0, 0, 60}}, "Route");
  auto& bare = car(Vec3(0, 0, -60), &route, "Bare");
  bare.ArmouredVehicleDoor = engine::Ref<engine::SceneObject>(&person("DoorWithoutAnimator"));
  bare.isBraking = true;
  bare.HandBrake = false;
  // A zone entered by something that is not a vehicle changes nothing.
  auto& box = eng().createObject("Crate");
  box.transform().setPosition(Vec3(0, 5, 30));
  box.addComponent<engine::BoxCollider>().setSize(Vec3(1));
  box.addComponent<engine::Rigidbody>();
  zone<actors::VehicleHandbrake>(Vec3(0, 0, 30), Vec3(4, 4, 4));
  zone<actors::VehicleBraking>(Vec3(0, 0, 30), Vec3(4, 4, 4));
  stepSeconds(2);
  bare.HandBrake = true;
  stepSeconds(2);

  EXPECT_EQ(logs().count(Level::Error, "CarEngine has no path"), 1);
  EXPECT_EQ(logs().count(Level::Warning, "has no nodes"), 1);
  EXPECT_EQ(logs().count(Level::Warning, "has no animator"), 1);
  EXPECT_EQ(logs().count(Level::Warning, "no driver"), 1);
  EXPECT_LT(glm::length(lost.transform().position() - Vec3(-20, 0.7f, 0)), 0.5f);
  EXPECT_LT(glm::length(idle.transform().position() - Vec3(20, 0.7f, 0)), 0.5f);
  EXPECT_FALSE(bare.OnlyOnce);
}

}  // namespace
}  // namespace actorstest
