#include "rifle/CameraCollision.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/colliders.h"
#include "engine/render/camera.h"
#include "support/engine_test.h"

namespace {

using engine::Vec3;
using rifle::CameraCollision;

// A focus at the origin with its camera `distance` metres behind it (along -z), looking at it.
class CameraCollisionTest : public testsupport::EngineTest {
 protected:
  void build(float distance) {
    focus = &eng().createObject("Focus");
    camera = &eng().createObject("Camera", &focus->transform());
    camera->transform().setPosition(Vec3(0, 0, -distance));
    camera->transform().lookAt(Vec3(0));
    camera->addComponent<engine::Camera>();
    cc = &camera->addComponent<CameraCollision>();
  }
  void wall(float z) {
    auto& w = eng().createObject("Wall");
    w.transform().setPosition(Vec3(0, 0, z));
    w.addComponent<engine::BoxCollider>().setSize(Vec3(10, 10, 0.2f));
  }
  float cameraZ() const { return camera->transform().position().z; }

  engine::SceneObject* focus = nullptr;
  engine::SceneObject* camera = nullptr;
  CameraCollision* cc = nullptr;
};

TEST_F(CameraCollisionTest, StartMakesSpotAndFollowUnderTheFocus) {
  build(3.6f);
  step();
  ASSERT_TRUE(cc->camSpot && cc->camFollow);
  EXPECT_EQ(cc->camSpot->name(), "CameraSpot");
  EXPECT_EQ(cc->camFollow->name(), "CameraFollow");
  EXPECT_EQ(cc->focusPoint.get(), focus);
  EXPECT_EQ(cc->camSpot->transform().parent(), &focus->transform());
  EXPECT_NEAR(cc->camSpot->transform().position().z, -3.6f, 1e-4f);
  // The follow point faces the camera, so its forward leads from the focus out to it.
  EXPECT_NEAR(cc->camFollow->transform().forward().z, -1, 1e-4f);
  EXPECT_EQ(cc->maxZoomIn, 3);
}

TEST_F(CameraCollisionTest, AFarCameraBehindAWallIsPulledInFrontOfIt) {
  build(8);
  wall(-4);  // its near face at z = -3.9
  step();
  EXPECT_TRUE(cc->hit.any);
  EXPECT_EQ(cc->hit.object->name(), "Wall");
  // One metre in front of the wall's face, on the focus side.
  EXPECT_NEAR(cameraZ(), -2.9f, 0.05f);
  step(30);
  EXPECT_NEAR(cameraZ(), -2.9f, 0.05f);
}

TEST_F(CameraCollisionTest, ANearCameraBehindAWallGoesBehindTheFocus) {
  build(5);
  wall(-2);
  step();
  // Within 6 m: the focus minus the camera's forward, one metre out toward the camera's side.
  EXPECT_NEAR(cameraZ(), -1, 0.05f);
}

TEST_F(CameraCollisionTest, WithoutObstacleTheCameraEasesBackToItsSpot) {
  build(8);
  step();
  camera->transform().setPosition(Vec3(0, 0, -2));
  step();
  EXPECT_NEAR(cameraZ(), -2 - 5 * kFrame, 1e-3f);  // at most 5 m per second
  stepSeconds(2);
  EXPECT_NEAR(cameraZ(), -8, 1e-3f);
}

TEST_F(CameraCollisionTest, WheelStepsTheSpotWithinItsLimits) {
  build(2);
  step();
  ASSERT_EQ(cc->maxZoomIn, 2);
  auto& script = eng().service<engine::Input>().script();
  for (int i = 0; i < 4; ++i) script.scroll(1).wait(1);  // four steps in, two allowed
  step(8);
  EXPECT_NEAR(cc->camSpot->transform().position().z, 0, 1e-4f);
  EXPECT_EQ(cc->maxZoomIn, 0);
  EXPECT_EQ(cc->maxZoomOut, 7);
  cc->maxZoomOut = 1;
  for (int i = 0; i < 3; ++i) script.scroll(-1).wait(1);  // three steps out, one allowed
  step(6);
  EXPECT_NEAR(cc->camSpot->transform().position().z, -1, 1e-4f);
  EXPECT_EQ(cc->maxZoomOut, 0);
  EXPECT_EQ(cc->maxZoomIn, 1);
  cc->canScroll = false;
  script.scroll(1);
  step(2);
  EXPECT_EQ(cc->maxZoomIn, 1);
}

TEST_F(CameraCollisionTest, AZoomStepTooSmallToCountStillAllowsZoomingIn) {
  build(2);
  cc->zoomDistance = 1e-12f;  // 2e12 steps: more than an int holds
  step();
  EXPECT_EQ(cc->maxZoomIn, std::numeric_limits<int>::max());
  eng().service<engine::Input>().script().scroll(1);
  step(2);
  EXPECT_EQ(cc->maxZoomOut, 6);
}

TEST_F(CameraCollisionTest, ACameraWithoutParentWarnsAndTheFrameGoesOn) {
  auto& lone = eng().createObject("Lone");
  auto& c = lone.addComponent<CameraCollision>();
  step(3);
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "no parent"), 1);
  EXPECT_FALSE(c.camSpot);
}

}  // namespace
