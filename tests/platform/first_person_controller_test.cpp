/*
 * Checks how a first-person controller turns look, move, kick, stun, roll and sway values into the
 * pose of a body and its camera. The fixture builds a player with a head camera and a gun camera
 * beneath it. Tests write the controller's public fields, step frames, and compare the transforms
 * with the values the controller reports. Yaw ends up on the body and pitch on the head camera, so
 * the two are read from different objects. The last test sends movement through a motor over solid
 * ground.
 */
#include "platform/first_person_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/colliders.h"
#include "engine/render/camera.h"
#include "support/engine_test.h"

namespace {

using engine::Vec3;
using platform::FirstPersonController;

class ControllerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    player = &eng().createObject("Player");
    auto& head = eng().createObject("Head", &player->transform());
    view = &head.addComponent<engine::Camera>();
    auto& gunView = eng().createObject("GunCamera", &head.transform());
    gunCam = &gunView.addComponent<engine::Camera>();
    fps = &player->addComponent<FirstPersonController>();
    // Only the gun camera is handed over; the controller has to find the view camera itself.
    fps->gunCamera = gunCam;
  }
  // The camera's pitch (degrees, + up) as the controller left it.
  float viewPitch() const {
    float x = view->transform().localEuler().x;  // 0..360
    return -(x > 180 ? x - 360 : x);
  }

  engine::SceneObject* player = nullptr;
  engine::Camera* view = nullptr;
  engine::Camera* gunCam = nullptr;
  FirstPersonController* fps = nullptr;
};

TEST_F(ControllerTest, LookFollowsMouseAxesTimesSensitivityAndMultipliers) {
  struct Case {
    float mouseX, mouseY, multX, multY;
  };
  // Yaw and pitch are not reset between cases, so each case measures from where the last one
  // stopped. The pitch must stay inside the controller's limits throughout, or clamping would
  // spoil the sums.
  const Case cases[] = {{1, 0.5f, 1, 1}, {2, -1, 0.16f, 0.16f}, {-3, 2, 0.5f, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mouse " << c.mouseX << "," << c.mouseY << " mult " << c.multX);
    fps->sensitivityXMult = c.multX;
    fps->sensitivityYMult = c.multY;
    float yaw0 = fps->yaw(), pitch0 = fps->pitch();
    auto& input = eng().service<engine::Input>();
    input.setVirtualAxis("Mouse X", c.mouseX);
    input.setVirtualAxis("Mouse Y", c.mouseY);
    // A game-side reader feeds the axes to the controller each frame, as the input controller does.
    for (int i = 0; i < 5; ++i) {
      // `lookInput` is written after the step and so is used by the next one: the loop's steps 2
      // to 5 and the extra step after it are the five frames that turn the view.
      step();
      fps->lookInput = {input.getAxis("Mouse X"), input.getAxis("Mouse Y")};
    }
    step();
    // Five frames saw the axes (the first frame samples before the virtual axes are merged).
    float dx = 5 * c.mouseX * fps->sensitivityX * c.multX;
    float dy = 5 * c.mouseY * fps->sensitivityY * c.multY;
    EXPECT_NEAR(fps->yaw() - yaw0, dx, 1e-3f);
    EXPECT_NEAR(fps->pitch() - pitch0, dy, 1e-3f);
    EXPECT_NEAR(fps->lookDelta().x, c.mouseX * fps->sensitivityX * c.multX, 1e-4f);
    EXPECT_NEAR(viewPitch(), fps->pitch(), 1e-3f);
    // Cleared together with the axes, so that the next case reads its starting angles with no turn
    // left to apply.
    fps->lookInput = {0, 0};
    input.setVirtualAxis("Mouse X", 0);
    input.setVirtualAxis("Mouse Y", 0);
    step();
  }
  // The cases add up to 5 * (1 + 0.32 - 1.5) = -0.9 times the sensitivity, a negative yaw, while
  // the Euler angle lies in 0..360. Adding 360 before the remainder maps -10 to 350.
  EXPECT_NEAR(player->transform().localEuler().y, std::fmod(fps->yaw() + 360, 360.0f), 1e-2f);
}

TEST_F(ControllerTest, PitchStaysWithinLimitsAndLookStopsWhenDisabled) {
  fps->lookInput = {0, 100};
  step();
  EXPECT_FLOAT_EQ(fps->pitch(), fps->maximumY);
  // Larger than the first input because it starts at the upper limit and has to cross the whole
  // range.
  fps->lookInput = {0, -1000};
  step();
  EXPECT_FLOAT_EQ(fps->pitch(), fps->minimumY);

  fps->setEnabled(false);
  float yaw = fps->yaw();
  fps->lookInput = {10, 10};
  step(3);
  EXPECT_FLOAT_EQ(fps->yaw(), yaw);
}

TEST_F(ControllerTest, KickRollAndStunRaiseTheViewThenDecayToRest) {
  fps->kick = 10;
  fps->stunY = 10;
  fps->cameraRollOffset = Vec3(0, 0, 20);
  step();
  float kick1 = fps->kick;
  EXPECT_GT(kick1, 5);
  EXPECT_LT(kick1, 10);
  // Kick lifts the view, the stun pushes it down by the same amount here: the two cancel.
  EXPECT_NEAR(viewPitch(), 0, 1e-3f);
  // The roll offset has already decayed in this frame, so the view is compared with what is left
  // of it and not with the 20 set above.
  EXPECT_NEAR(view->transform().localEuler().z, fps->cameraRollOffset.z, 1e-2f);

  // The decay is a fixed fraction per game second: two frames of half length match one frame.
  float keep = kick1 / 10;
  // Each half frame keeps the square root of `keep`, so both together keep `keep`: if the first
  // frame left 9 of 10, these two leave 8.1.
  step(2, kFrame / 2);
  EXPECT_NEAR(fps->kick, kick1 * keep, 1e-3f);

  stepSeconds(2);
  EXPECT_LT(fps->kick, 1e-3f);
  EXPECT_LT(fps->stunY, 1e-3f);
  EXPECT_LT(std::abs(fps->cameraRollOffset.z), 1e-3f);
  EXPECT_NEAR(viewPitch(), 0, 1e-2f);
}

TEST_F(ControllerTest, KickDecayFollowsGameTime) {
  fps->kick = 10;
  // At scale 0 game time stands still, so thirty frames must leave the kick untouched and the next
  // measurement starts from the full 10.
  eng().time().setScale(0);
  step(30);
  EXPECT_FLOAT_EQ(fps->kick, 10);
  eng().time().setScale(0.1f);
  step(10);
  // Ten frames at scale 0.1 advance game time by one frame length.
  EXPECT_NEAR(fps->kick, 10 * std::exp(-fps->kickReturn * 10 * kFrame * 0.1f), 1e-3f);
}

TEST_F(ControllerTest, SwayDriftsOnlyWhenOnAndBreathHoldSteadiesIt) {
  // Returns the largest sway seen over the period, since a single frame could catch the drift near
  // zero.
  auto maxSway = [&](float seconds) {
    float m = 0;
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      step();
      m = std::max(m, glm::length(fps->sway()));
    }
    return m;
  };
  EXPECT_EQ(maxSway(2), 0);
  EXPECT_NEAR(viewPitch(), 0, 1e-4f);

  fps->aimSway = true;
  float free = maxSway(3);
  EXPECT_GT(free, 0.3f * fps->swayAmount);
  // Both axes may reach `swayAmount` at once, which gives a length of `swayAmount` times the
  // square root of two.
  EXPECT_LE(free, fps->swayAmount * std::sqrt(2.0f) + 1e-4f);

  fps->breathHoldTarget = 0;  // holding breath
  // The breath moves towards its target over many frames, so this period is stepped and its sway
  // discarded before the measurement.
  maxSway(3);                 // the breath settles
  EXPECT_LT(fps->breath(), 0.01f);
  EXPECT_LT(maxSway(2), 0.01f * free);

  fps->breathHoldTarget = 1;  // breathing again
  maxSway(3);
  EXPECT_GT(maxSway(3), 0.5f * free);
}

TEST_F(ControllerTest, HideGunSwitchesTheRifleCamera) {
  // The argument says whether the gun is shown: false switches its camera off.
  fps->HideGun(false);
  EXPECT_FALSE(gunCam->enabled());
  fps->HideGun(true);
  EXPECT_TRUE(gunCam->enabled());
  EXPECT_TRUE(view->enabled());
}

TEST_F(ControllerTest, MovesThroughTheMotorAlongTheBodyHeading) {
  auto& ground = eng().createObject("Ground");
  ground.transform().setPosition(Vec3(0, -0.5f, 0));
  ground.addComponent<engine::BoxCollider>().setSize(Vec3(200, 1, 200));
  auto& cc = player->addComponent<engine::CharacterController>();
  cc.setCenter(Vec3(0, 1.05f, 0));
  auto& motor = player->addComponent<platform::CharacterMotor>();
  eng().time().setPhysicsStep(kFrame);
  step(30);  // settle on the ground

  // Dividing by the sensitivity cancels it, so with a multiplier of 1 a single frame turns the
  // body by 90 degrees. The input is cleared right after, or the body would go on turning.
  fps->lookInput = {90 / fps->sensitivityX, 0};  // face +X
  step();
  fps->lookInput = {0, 0};
  // `moveInput` is relative to the body: its z is forward, which after the turn is world +X.
  fps->moveInput = Vec3(0, 0, 1);
  Vec3 start = player->transform().position();
  stepSeconds(1);
  Vec3 moved = player->transform().position() - start;
  EXPECT_NEAR(moved.x, motor.maxSpeed, 0.3f);
  EXPECT_NEAR(moved.z, 0, 0.1f);
  EXPECT_NEAR(fps->velocity().x, motor.maxSpeed, 0.2f);
  EXPECT_NEAR(glm::length(fps->velocity()), glm::length(motor.velocity()), 1e-5f);

  motor.speedBoost = 1.7f;
  stepSeconds(0.5f);
  EXPECT_NEAR(fps->velocity().x, motor.maxSpeed * 1.7f, 0.2f);
  EXPECT_TRUE(motor.grounded());
}

}  // namespace
