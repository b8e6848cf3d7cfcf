/*
 * Checks which markers are drawn in a frame: those in front of the main camera, near enough and
 * under an enabled canvas. A test places marked objects around the camera, steps, and reads the
 * list that `drawn()` returns.
 */
#include "platform/hud_markers.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "support/engine_test.h"

namespace {

using engine::Vec3;
using platform::HudMarker;
using platform::HudMarkers;

class MarkerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto& cam = eng().createObject("Camera");
    cam.setTag("MainCamera");
    cam.addComponent<engine::Camera>();
    markers = &HudMarkers::create(eng());
  }
  HudMarker& animal(const char* name, Vec3 at) {
    auto& o = eng().createObject(name);
    o.transform().setPosition(at);
    return o.addComponent<HudMarker>();
  }
  HudMarkers* markers = nullptr;
};

TEST_F(MarkerTest, DrawsAMarkerPerAnimalInViewUntilItsComponentGoes) {
  HudMarker& deer = animal("Deer", Vec3(0, 0, 50));
  animal("Bear", Vec3(10, 0, 80));
  animal("Behind", Vec3(0, 0, -30));
  animal("TooFar", Vec3(0, 0, 5000));
  step();
  ASSERT_EQ(markers->drawn().size(), 2u);
  EXPECT_EQ(markers->drawn()[0].marker, &deer);
  // Straight ahead, above the origin: the screen's horizontal centre, above its middle.
  EXPECT_NEAR(markers->drawn()[0].screen.x, 640, 0.5f);
  EXPECT_GT(markers->drawn()[0].screen.y, 360);
  EXPECT_NEAR(markers->drawn()[0].distance, 50, 0.1f);

  // `deer` is the marker component, so the animal's object stays and only its marker goes.
  eng().destroy(deer);
  step();
  ASSERT_EQ(markers->drawn().size(), 1u);
  EXPECT_EQ(markers->drawn()[0].marker->object().name(), "Bear");

  EXPECT_NE(eng().find(HudMarkers::kCanvasName), nullptr);
  // The bear is still in view, so the empty list comes from the canvas alone.
  eng().find(HudMarkers::kCanvasName)->getComponent<engine::Canvas>()->setEnabled(false);
  step();
  EXPECT_TRUE(markers->drawn().empty());
}

}  // namespace
