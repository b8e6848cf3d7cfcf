// The cutscene's smaller pieces: the vehicle spawner's paths, the vehicle-entry trigger, the
// rotation follower, the wheel models and the scene decorations.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "actors/Breathe.h"
#include "actors/CarScript.h"
#include "actors/CarWheel.h"
#include "actors/CreateVehicle.h"
#include "actors/Follower.h"
#include "actors/LightMover.h"
#include "actors/MoveJeep.h"
#include "actors/snowFollow.h"
#include "vehicle_fixture.h"

namespace actorstest {
namespace {

using engine::SceneObject;
using engine::log::Level;

// An Euler angle as the signed difference from 0, in (-180, 180].
float signedAngle(float degrees) { return std::remainder(degrees, 360.0f); }

// Adds a bare vehicle template to the vehicle fixture. Its cars have a CarEngine but no wheels or
// body, which is enough to check where they are placed and which path they are given.
class CutscenePropsTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    eng().registerTemplate("TestCar", [this](engine::Engine&, SceneObject& root) {
      root.addComponent<actors::CarEngine>();
      ++made;
    });
  }
  // Vehicles built from the template so far; it shows a spawn even if the vehicle is gone
  // afterwards.
  int made = 0;
};

// Setting createVehicles asks for one vehicle, and the spawner takes its two paths in turn. The
// first vehicle comes without the test setting the flag.
TEST_F(CutscenePropsTest, SpawnerAlternatesItsPathsOneVehicleAtATime) {
  auto& a = path({{0, 0, 0}, {0, 0, 10}}, "A");
  auto& b = path({{50, 0, 0}, {50, 0, 10}}, "B");
  // Turns the first node of B, so the checks below can tell that a vehicle takes the node's
  // rotation as well as its position.
  b.transform().child(0)->setRotation(engine::quatFromEuler(Vec3(0, 90, 0)));
  auto& s = eng().createObject("Spawner").addComponent<actors::CreateVehicle>();
  s.Vehicle = "TestCar";
  s.InstantiateNode = engine::Ref<actors::CarPath>(&a);
  s.InstantiateNode2 = engine::Ref<actors::CarPath>(&b);
  // Three frames but one vehicle: a request is used up by the spawn and does not repeat.
  step(3);
  EXPECT_EQ(made, 1);  // one, in the first frame
  EXPECT_EQ(actors::CreateVehicle::Instance.get(), &s);
  for (int i = 0; i < 3; ++i) {
    s.createVehicles = true;
    step();
  }
  const auto cars = eng().findAll<actors::CarEngine>();
  ASSERT_EQ(cars.size(), 4u);
  std::vector<std::string> paths;
  for (auto* c : cars) paths.push_back(c->path->name());
  // Relies on findAll listing the cars in the order they were created.
  EXPECT_EQ(paths, (std::vector<std::string>{"A", "B", "A", "B"}));
  EXPECT_NEAR(cars[1]->transform().position().x, 50, 1e-4f);
  EXPECT_NEAR(cars[1]->transform().euler().y, 90, 1e-3f);
  // With only the first path set, every vehicle takes it.
  s.InstantiateNode2.reset();
  // Four vehicles exist, so the turn falls to A and then B. The sixth is the telling one: with B
  // unset it must take A as well.
  for (int i = 0; i < 2; ++i) {
    s.createVehicles = true;
    step();
  }
  const auto more = eng().findAll<actors::CarEngine>();
  ASSERT_EQ(more.size(), 6u);
  EXPECT_EQ(more[4]->path->name(), "A");
  EXPECT_EQ(more[5]->path->name(), "A");
}

TEST_F(CutscenePropsTest, SpawnerWithBadContentFailsOnce) {
  auto& empty = path({}, "Empty");
  auto& s = eng().createObject("Spawner").addComponent<actors::CreateVehicle>();
  s.Vehicle = "TestCar";
  s.InstantiateNode = engine::Ref<actors::CarPath>(&empty);
  // Five frames, one error: the failed spawn is not tried again each frame.
  step(5);
  EXPECT_EQ(made, 0);
  EXPECT_EQ(logs().count(Level::Error, "has no nodes"), 1);
}

// Moves a walker into the trigger, out and in again. Entering shows the vehicle's camera and
// panels and hides the person; leaving reverses that.
TEST_F(CutscenePropsTest, VehicleEntryTriggerSwitchesToDrivingAndBack) {
  auto make = [this](const char* name, bool on = true) {
    auto& o = eng().createObject(name);
    o.setActive(on);
    return engine::Ref<SceneObject>(&o);
  };
  // The object's name carries the vehicle number, counted from one: "3" becomes carNo 2, which
  // selects innerPanels[2].
  auto& trigger = eng().createObject("3");
  auto& box = trigger.addComponent<engine::BoxCollider>();
  box.setSize(Vec3(4));
  box.setTrigger(true);
  auto& script = trigger.addComponent<actors::CarScript>();
  script.controlsCanvas = make("Controls");
  script.vehicleCamera = make("VehicleCamera", false);
  script.vehiclePanel = make("VehiclePanel", false);
  script.person = make("PersonBody");
  script.personCamera = make("PersonCamera");
  for (int i = 0; i < 6; ++i) script.innerPanels.push_back(make("Panel", false));
  auto& walker = eng().createObject("Walker");
  walker.setTag("person");
  walker.transform().setPosition(Vec3(0, 0, 10));
  walker.addComponent<engine::BoxCollider>().setSize(Vec3(0.5f));
  // Kinematic, so the walker stays where the test puts it and gravity cannot pull it out of the
  // trigger.
  walker.addComponent<engine::Rigidbody>().setKinematic(true);
  step(2);
  walker.transform().setPosition(Vec3(0, 0, 0));
  // A physics step lasts 0.02 s and a frame 1/60 s, so a single frame may contain none; two frames
  // last 0.033 s and contain at least one.
  step(2);
  EXPECT_EQ(actors::CarScript::carNo, 2);
  EXPECT_TRUE(script.innerPanels[2]->activeSelf());
  EXPECT_FALSE(script.innerPanels[0]->activeSelf());
  EXPECT_TRUE(script.vehicleCamera->activeSelf());
  EXPECT_TRUE(script.vehiclePanel->activeSelf());
  EXPECT_FALSE(script.controlsCanvas->activeSelf());
  EXPECT_FALSE(script.person->activeSelf());
  // The trigger reaches 2 from its centre and the walker's box 0.25, so z = 10 is well clear of
  // it.
  walker.transform().setPosition(Vec3(0, 0, 10));
  step(2);
  EXPECT_FALSE(script.vehicleCamera->activeSelf());
  EXPECT_TRUE(script.person->activeSelf());
  EXPECT_TRUE(script.personCamera->activeSelf());

  // A panel list too short for the number: one content error, nothing switched.
  script.innerPanels.resize(2);
  // Two panels leave indices 0 and 1, while this trigger still asks for 2. The index has to be
  // checked before anything is switched, or the player would be left half in the vehicle view.
  walker.transform().setPosition(Vec3(0, 0, 0));
  step(2);
  EXPECT_EQ(logs().count(Level::Error, "innerPanels"), 1);
  EXPECT_FALSE(script.vehicleCamera->activeSelf());
  EXPECT_TRUE(script.person->activeSelf());
  // carNo is static, so it is reset to keep the value out of later tests.
  actors::CarScript::carNo = 0;
}

TEST_F(CutscenePropsTest, FollowerTakesOnlyTheFollowedAxes) {
  auto& target = eng().createObject("Target");
  target.transform().setEuler(Vec3(20, 70, 10));
  auto& o = eng().createObject("Follower");
  o.transform().setEuler(Vec3(-15, 5, 8));
  auto& f = o.addComponent<VelmorScripts::Follower>();
  f.setTarget(engine::Ref<SceneObject>(&target));
  f.setFollow(false, true, false);
  step();
  const Vec3 e = o.transform().euler();
  // An angle of -15 may read back as 345; signedAngle brings both to -15. X and z must keep the
  // follower's own values, not the target's 20 and 10.
  EXPECT_NEAR(signedAngle(e.x), -15, 1e-2f);
  EXPECT_NEAR(signedAngle(e.y), 70, 1e-2f);
  EXPECT_NEAR(signedAngle(e.z), 8, 1e-2f);
}

TEST_F(CutscenePropsTest, DecorationsMoveAsTheyShould) {
  auto& player = eng().createObject("Player");
  player.setTag("Player");
  player.transform().setPosition(Vec3(3, 1, -4));
  auto& snow = eng().createObject("Snow");
  snow.addComponent<actors::snowFollow>();
  auto& light = eng().createObject("Light");
  auto& mover = light.addComponent<actors::LightMover>();
  auto& jeep = eng().createObject("Jeep");
  jeep.transform().setEuler(Vec3(0, 90, 0));
  jeep.addComponent<actors::MoveJeep>();
  auto& sway = eng().createObject("Sway");
  sway.addComponent<actors::Breathe>();
  // Eight seconds at one draw per 0.8 s give about ten targets. The set drops repeats, so the
  // check below asks for only five different ones.
  std::set<float> targets;
  // Each low starts above and each high below the values expected, so the first samples replace
  // them.
  float lo = 1, hi = 0, pitchLo = 1, pitchHi = -1;
  for (int f = 0; f < 60 * 8; ++f) {
    step();
    targets.insert(mover.target());
    // The light starts at x = 0, outside its range, so the first second is left out while it
    // travels there.
    if (f > 60) {
      lo = std::fmin(lo, light.transform().position().x);
      hi = std::fmax(hi, light.transform().position().x);
    }
    const float pitch = signedAngle(sway.transform().euler().x);
    pitchLo = std::fmin(pitchLo, pitch);
    pitchHi = std::fmax(pitchHi, pitch);
  }
  // The snow hangs 15 above the player: 1 + 15 = 16, with x and z copied.
  EXPECT_EQ(snow.transform().position(), Vec3(3, 16, -4));
  // A new target every 0.8 s, each a hundredth in [0.50, 0.84]; the light stays between them.
  EXPECT_GE(targets.size(), 5u);
  for (float t : targets) {
    EXPECT_GE(t, 0.5f - 1e-6f);
    EXPECT_LE(t, 0.84f + 1e-6f);
    EXPECT_NEAR(t * 100, std::round(t * 100), 1e-3f);
  }
  EXPECT_GE(lo, 0.5f - 1e-3f);
  EXPECT_LE(hi, 0.84f + 1e-3f);
  // 8 s at 1 unit per second along its own forward (+x here).
  EXPECT_NEAR(jeep.transform().position().x, 8, 0.05f);
  // The sway swings both ways by a small fraction of a degree.
  EXPECT_LT(pitchLo, -0.1f);
  EXPECT_GT(pitchHi, 0.1f);
  EXPECT_LT(pitchHi - pitchLo, 2.5f);
}

TEST_F(CutscenePropsTest, WheelModelTakesTheWheelsRotationNotItsPosition) {
  floor();
  auto& c = car(Vec3(0), &path({{0, 0, 40}}));
  // The model is a child of the wheel's object, so its local position is its offset from that
  // object.
  auto& model = eng().createObject("Model", &c.wheelFL->object().transform());
  model.transform().setLocalPosition(Vec3(-0.2f, 0, 0));
  model.addComponent<actors::CarWheel>().targetWheel = c.wheelFL;
  // Two seconds of driving turn the wheel, so a model that never copied the rotation would be
  // noticed.
  stepSeconds(2);
  Vec3 p;
  engine::Quat q;
  c.wheelFL->worldPose(p, q);
  // q and -q are the same rotation, so the sign of the dot product is dropped; a magnitude of 1
  // means the two rotations agree.
  EXPECT_NEAR(std::abs(glm::dot(model.transform().rotation(), q)), 1, 1e-4f);
  // The offset has to survive: taking the wheel's world position as well would overwrite the -0.2.
  EXPECT_NEAR(model.transform().localPosition().x, -0.2f, 1e-6f);
}

}  // namespace
}  // namespace actorstest
