// Cutscene camera switch points: the next camera, the smooth-follow detach, the hand-over that
// copies the previous camera's place and follow settings, and only a vehicle sets them off.
#include <gtest/gtest.h>

#include "content/content.h"
#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "platform/smooth_follow.h"
#include "rifle/ActivateDifferentCameraOrDifferentProperties.h"
#include "support/engine_test.h"

namespace {

using engine::Vec3;
using Switch = rifle::ActivateDifferentCameraOrDifferentProperties;

// Builds three cameras under one rig at x = 0, 10 and 20, with follow distances 4, 5, 6 and
// heights 1, 2, 3, so that a copied value shows which camera it came from. Only camera 0 starts
// active, and the follow components start disabled. The counter is static and shared by the
// points, so it is reset here, or a test would begin where the previous one stopped.
class SwitchPointTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    content::registerContent(eng());
    auto& rig = eng().createObject("CutsceneRig");
    for (int i = 0; i < 3; ++i) {
      auto& cam = eng().createObject("Cam" + std::to_string(i), &rig.transform());
      cam.transform().setPosition(Vec3(10.0f * i, 2, 0));
      auto& follow = cam.addComponent<platform::SmoothFollow>();
      follow.distance = 4.0f + i;
      follow.height = 1.0f + i;
      follow.setEnabled(false);
      cam.setActive(i == 0);
      cams.push_back(&cam);
    }
    Switch::ResetCounter();
  }
  // `different` selects the step to the next camera and `smooth` the detach; with both false the
  // point does the hand-over. Distance 12 and height 6 match no camera's own settings, so they can
  // be recognised as the goal of a blend.
  Switch& point(bool different, bool smooth) {
    auto& o = eng().createObject("SwitchPoint");
    o.addComponent<engine::BoxCollider>().setTrigger(true);
    auto& s = o.addComponent<Switch>();
    s.DifferentCamera = different;
    s.ActiveSmoothFollow = smooth;
    s.Distance = 12;
    s.Height = 6;
    for (auto* c : cams) s.CameraObj.push_back(c);
    return s;
  }
  platform::SmoothFollow& follow(int i) { return *cams[i]->getComponent<platform::SmoothFollow>(); }
  std::vector<engine::SceneObject*> cams;
};

TEST_F(SwitchPointTest, DifferentCameraPointsStepThroughTheCameras) {
  point(true, false).SwitchCamera();
  EXPECT_EQ(Switch::Counter, 1);
  EXPECT_FALSE(cams[0]->activeSelf());
  EXPECT_TRUE(cams[1]->activeSelf());
  // This is a new point, yet it carries on from the first, because the position in the camera list
  // is kept in the static counter.
  point(true, false).SwitchCamera();
  EXPECT_EQ(Switch::Counter, 2);
  EXPECT_FALSE(cams[1]->activeSelf());
  EXPECT_TRUE(cams[2]->activeSelf());
  EXPECT_FALSE(follow(1).blending());  // nothing else changes
}

TEST_F(SwitchPointTest, SmoothFollowPointDetachesTheCurrentCameraAndBlends) {
  point(false, true).SwitchCamera();
  EXPECT_EQ(cams[0]->transform().parent(), nullptr);
  EXPECT_EQ(cams[0]->transform().position(), Vec3(0, 2, 0));
  EXPECT_TRUE(follow(0).enabled());
  EXPECT_TRUE(follow(0).blending());
  EXPECT_EQ(Switch::Counter, 1);
}

TEST_F(SwitchPointTest, HandOverPointTakesThePreviousCamerasPlaceAndFollowSettings) {
  // The counter names the camera to switch on, and the one before it is the source. Camera 1
  // therefore gives up its own distance 5 and height 2 for camera 0's 4 and 1.
  Switch::Counter = 1;
  point(false, false).SwitchCamera();
  EXPECT_TRUE(logs().contains("ELSEEEEEEEEEEEEEEEE"));
  EXPECT_FALSE(cams[0]->activeSelf());
  EXPECT_TRUE(cams[1]->activeSelf());
  EXPECT_EQ(cams[1]->transform().position(), cams[0]->transform().position());
  EXPECT_FLOAT_EQ(follow(1).distance, 4);
  EXPECT_FLOAT_EQ(follow(1).height, 1);
  EXPECT_TRUE(follow(1).blending());
  EXPECT_EQ(Switch::Counter, 2);
  // Once following, the blend reaches the point's distance and height.
  follow(1).target = cams[2];
  follow(1).setEnabled(true);
  stepSeconds(8);
  EXPECT_NEAR(follow(1).distance, 12, 0.02f);
  EXPECT_NEAR(follow(1).height, 6, 0.02f);
}

TEST_F(SwitchPointTest, PastTheLastCameraIsOneContentErrorAndNothingChanges) {
  // The next index would be 3 in a list of three. The failed call must leave the counter alone,
  // since other points read it too.
  Switch::Counter = 2;
  auto& s = point(true, false);
  EXPECT_FALSE(eng().guard(&s, "test", [&] { s.SwitchCamera(); }));
  EXPECT_EQ(Switch::Counter, 2);
  EXPECT_FALSE(cams[2]->activeSelf());  // the last camera was never switched on
}

TEST_F(SwitchPointTest, OnlyAVehicleSetsAPointOff) {
  auto& s = point(true, false);
  auto& crate = eng().createObject("Crate");
  crate.addComponent<engine::Rigidbody>();
  auto& crateBox = crate.addComponent<engine::BoxCollider>();
  auto& car = eng().createObject("Car");
  car.addComponent<engine::Rigidbody>();
  auto& carBox = car.addComponent<engine::BoxCollider>();
  // The wheel on a child object is all that sets the car apart from the crate; both have a
  // rigidbody and a box.
  eng().createObject("Wheel", &car.transform()).addComponent<engine::WheelCollider>();
  // The callback is called directly, so no physics step or real overlap is needed.
  s.onTriggerEnter(crateBox);
  EXPECT_EQ(Switch::Counter, 0);
  s.onTriggerEnter(carBox);
  EXPECT_EQ(Switch::Counter, 1);
  EXPECT_TRUE(logs().contains("---------------------------Collision--------------------------"));
}

}  // namespace
