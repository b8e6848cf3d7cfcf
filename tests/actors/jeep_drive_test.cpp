// The opening drive as the content builds it: the spawner's jeep drives the route, stops in the
// handbrake zone within the cutscene's time and hands over from its driver to the hunter.
#include <gtest/gtest.h>

#include "actors/CarEngine.h"
#include "content/content.h"
#include "content/vehicles/cutscene_drive.h"
#include "engine/animation/clip_player.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "support/engine_test.h"

namespace actorstest {
namespace {

using engine::Vec3;

class JeepDriveTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(content::registerContent(eng()));
    auto& ground = eng().createObject("Ground");
    ground.transform().setPosition(Vec3(0, -0.5f, 0));
    ground.addComponent<engine::BoxCollider>().setSize(Vec3(300, 1, 300));
  }
};

TEST_F(JeepDriveTest, TheJeepStopsInTheStopZoneAndTheHunterReplacesTheDriver) {
  constexpr float kBudget = 16;  // seconds from the start to the stop
  engine::SceneObject* drive = eng().instantiate(content::kJeepDrive, Vec3(10, 0, -20));
  ASSERT_NE(drive, nullptr);
  step();
  auto* car = eng().findFirst<actors::CarEngine>();
  ASSERT_NE(car, nullptr);
  ASSERT_TRUE(car->Driver && car->Hunter);
  engine::SceneObject& driver = *car->Driver;
  engine::SceneObject& hunter = *car->Hunter;
  EXPECT_FALSE(hunter.activeSelf());

  float climbed = -1, hunterOn = -1;
  bool exitClip = false;
  for (int f = 2; f <= 60 * 25 && hunterOn < 0; ++f) {
    step();
    if (climbed < 0 && !car->OnlyOnce) {
      climbed = f * kFrame;
      exitClip = driver.getComponent<engine::ClipPlayer>()->isPlaying("exitcar");
    }
    if (hunterOn < 0 && hunter.activeSelf()) hunterOn = f * kFrame;
  }
  ASSERT_GT(climbed, 0) << "the jeep never stopped; it is at " << car->transform().position().z;
  EXPECT_LT(climbed, kBudget);
  EXPECT_LE(car->currentSpeed, 2.0f);
  EXPECT_LE(glm::length(car->object().getComponent<engine::Rigidbody>()->velocity()) * 3.6f, 2.0f);
  const Vec3 local = drive->transform().inverseTransformPoint(car->transform().position());
  EXPECT_NEAR(local.z, content::kJeepStopZ, 5.5f);
  EXPECT_NEAR(hunterOn - climbed, 0.9f, 1.5f * kFrame);
  EXPECT_FALSE(driver.activeSelf());
  EXPECT_TRUE(exitClip);
  EXPECT_EQ(logs().count(engine::log::Level::Error), 0);
  EXPECT_EQ(logs().count(engine::log::Level::Warning), 0);
}

// The people ride in the jeep's frame: turned any way, the driver faces where the jeep faces and
// sits at its seat, and the hunter waits beside the driver's door facing the same way.
TEST_F(JeepDriveTest, DriverAndHunterFaceTheJeepsWayHoweverItIsTurned) {
  for (const char* name : {"Jeep", content::kCutsceneJeep}) {
    for (float yaw : {0.0f, 90.0f, 205.0f}) {
      SCOPED_TRACE(testing::Message() << name << " turned " << yaw);
      const engine::Quat turn = glm::angleAxis(glm::radians(yaw), Vec3(0, 1, 0));
      engine::SceneObject* jeep = eng().instantiate(name, Vec3(5, 0.5f, 5), turn);
      ASSERT_NE(jeep, nullptr);
      const engine::Transform& frame = jeep->transform();
      engine::Transform* driver = frame.find("DriverSeat/Driver");
      ASSERT_NE(driver, nullptr);
      EXPECT_GT(glm::dot(driver->forward(), frame.forward()), 0.999f);
      EXPECT_LT(glm::distance(driver->position(), frame.find("DriverSeat")->position()), 1e-3f);
      if (auto* car = jeep->getComponent<actors::CarEngine>()) {
        ASSERT_TRUE(car->Hunter);
        const engine::Transform& hunter = car->Hunter->transform();
        EXPECT_GT(glm::dot(hunter.forward(), frame.forward()), 0.999f);
        EXPECT_LT(frame.inverseTransformPoint(hunter.position()).x, -1.0f);  // the driver's side
      }
      eng().destroy(*jeep);
    }
  }
}

}  // namespace
}  // namespace actorstest
