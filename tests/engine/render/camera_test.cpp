// Cameras: projection to and from the screen at different screen sizes, the culling mask against
// object layers, frustum visibility, and which camera is the main one.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "support/engine_test.h"

namespace {

using namespace engine;

// Checks camera mathematics and the choice of what a camera draws. Helpers create cameras and
// boxes as objects in the scene, and seenBy() builds the renderer's passes and returns the names
// one camera would draw, in drawing order. The projection tests set a screen size and compare
// positions with values worked out by hand or with the camera's own inverse functions. The others
// change masks, flags, tags or settings and read the result back, often without running a frame.
class CameraTest : public testsupport::EngineTest {
 protected:
  Camera& addCamera(const std::string& name, const Vec3& position = Vec3(0)) {
    SceneObject& o = eng().createObject(name);
    o.transform().setPosition(position);
    return o.addComponent<Camera>();
  }
  MeshRenderer& addBox(const std::string& name, const Vec3& position, int layer = 0) {
    SceneObject& o = eng().createObject(name);
    o.transform().setPosition(position);
    o.setLayer(layer);
    // Each box gets a material of its own, so a test can change one shader without touching the
    // other boxes.
    return o.addComponent<MeshRenderer>(Mesh::box(), std::make_shared<Material>(name));
  }
  // Builds the passes anew on each call, so changes show without a step. A camera that has no pass
  // gives an empty list.
  std::vector<std::string> seenBy(const Camera& cam) {
    std::vector<std::string> names;
    for (const CameraPass& p : eng().service<Renderer>().buildPasses())
      if (p.camera.get() == &cam)
        for (const auto& r : p.renderers) names.push_back(r->name());
    return names;
  }
};

TEST_F(CameraTest, WorldToScreenPointAtTwoScreenSizes) {
  Camera& cam = addCamera("Eye");
  cam.setFieldOfView(60);
  const float tanHalf = std::tan(glm::radians(30.0f));
  struct Case {
    int width, height;
    Vec3 world;
    Vec3 screen;
  };
  // With 60 degrees, the view at depth 10 reaches 10 * tanHalf up from the centre. Half of that is
  // 3/4 of the height: 540 of 720. Sideways the reach is also multiplied by the aspect, so the
  // same offset lands at 640 + 640 / (16/9) = 1000 on the wide screen and at 400 + 400 / (4/3) =
  // 700 on the other.
  const Case cases[] = {
      // Straight ahead is the centre whatever the size.
      {1280, 720, {0, 0, 10}, {640, 360, 10}},
      {800, 600, {0, 0, 10}, {400, 300, 10}},
      // Half-way up the vertical field of view: three quarters up the screen.
      {1280, 720, {0, 5 * tanHalf, 10}, {640, 540, 10}},
      {800, 600, {0, 5 * tanHalf, 10}, {400, 450, 10}},
      // The same sideways angle lands nearer the centre on a wider screen.
      {1280, 720, {10 * tanHalf, 0, 10}, {1000, 360, 10}},
      {800, 600, {10 * tanHalf, 0, 10}, {700, 300, 10}},
      // Behind the camera: negative depth.
      {800, 600, {0, 0, -4}, {400, 300, -4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.world.x << "," << c.world.y);
    // Set for each case on the same camera, which therefore has to follow the screen's current
    // shape and not the one it was created with.
    eng().service<Screen>().setSize(c.width, c.height);
    Vec3 s = cam.worldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 0.01f);
    EXPECT_NEAR(s.y, c.screen.y, 0.01f);
    EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
  }
}

TEST_F(CameraTest, ScreenPointsGoBackToTheWorldFromATurnedCamera) {
  Camera& cam = addCamera("Eye", Vec3(3, 2, -5));
  cam.transform().setEuler(Vec3(10, 35, 0));
  // An offset viewport makes the round trip depend on the rectangle too: on 1024 pixels it starts
  // at x = 256 and is 512 wide.
  cam.setViewport(Vec4(0.25f, 0.1f, 0.5f, 0.8f));
  eng().service<Screen>().setSize(1024, 768);
  const Vec3 points[] = {{4, 2.5f, 6}, {-2, 0, 20}, {10, 5, 3}};
  for (const Vec3& p : points) {
    Vec3 s = cam.worldToScreenPoint(p);
    // A point behind the camera would make the ray checks below meaningless, so the test stops
    // there.
    ASSERT_GT(s.z, 0);
    EXPECT_NEAR(glm::length(cam.screenToWorldPoint(s) - p), 0, 1e-3f);
    ScreenRay ray = cam.screenPointToRay(Vec2(s));
    EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
    // The ray starts on the near plane and passes through the point.
    EXPECT_NEAR(cam.worldToScreenPoint(ray.origin).z, cam.nearClip(), 1e-4f);
    Vec3 toPoint = p - ray.origin;
    // With a unit direction, the length of the cross product is the distance from the point to the
    // line of the ray.
    EXPECT_NEAR(glm::length(glm::cross(toPoint, ray.direction)), 0, 1e-3f);
    // The GL matrices the window renderer uses put the point at the same place.
    Vec4 clip = cam.projectionMatrix() * cam.viewMatrix() * Vec4(p, 1);
    Vec3 v = cam.worldToViewportPoint(p);
    EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, v.x, 1e-4f);
    EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, v.y, 1e-4f);
    // In a perspective projection, clip w is the depth in front of the camera, which is what the
    // viewport point carries in z.
    EXPECT_NEAR(clip.w, v.z, 1e-3f);
  }
  // The centre of the viewport rectangle, not of the screen, is straight ahead.
  Vec4 r = cam.pixelRect();
  ScreenRay centre = cam.screenPointToRay(Vec2(r.x + r.z / 2, r.y + r.w / 2));
  EXPECT_NEAR(glm::dot(centre.direction, cam.transform().forward()), 1, 1e-5f);
}

TEST_F(CameraTest, CullingMaskDecidesWhichLayersAreDrawn) {
  Camera& cam = addCamera("Eye");
  // Bits 0 and 9 give a mask of 513.
  cam.setCullingMask(layerBit(0) | layerBit(9));
  struct Case {
    const char* name;
    int layer;
    bool seen;
  };
  const Case cases[] = {
      {"Default", 0, true}, {"Animals", 9, true}, {"IgnoreRays", 2, false}, {"Organs", 31, false}};
  for (const auto& c : cases) addBox(c.name, Vec3(0, 0, 10), c.layer);
  std::vector<std::string> seen = seenBy(cam);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool found = std::find(seen.begin(), seen.end(), c.name) != seen.end();
    EXPECT_EQ(found, c.seen);
    // The mask query and the actual drawing list must agree for each layer.
    EXPECT_EQ(cam.drawsLayer(c.layer), c.seen);
  }
  // Layers run from 0 to 31. A shift by 32 or -1 is undefined in C++, so the range has to be
  // checked before the bit is tested.
  EXPECT_FALSE(cam.drawsLayer(32));
  EXPECT_FALSE(cam.drawsLayer(-1));
}

TEST_F(CameraTest, OnlyVisibleRenderersInsideTheFrustumAreDrawn) {
  Camera& cam = addCamera("Eye");
  cam.setFarClip(100);
  addBox("Ahead", Vec3(0, 0, 10));
  addBox("Behind", Vec3(0, 0, -10));
  addBox("FarLeft", Vec3(-50, 0, 10));
  addBox("BeyondFar", Vec3(0, 0, 150));
  // The centre lies 0.4 outside the side of the view at depth 10, and the near part of the box
  // reaches back in. Culling by centre alone would lose it.
  addBox("EdgeOfView", Vec3(10 * std::tan(glm::radians(30.0f)) * cam.aspect() + 0.4f, 0, 10));
  // Stands well inside the view, like Inactive below, so the switch is the one reason it is left
  // out.
  addBox("Disabled", Vec3(0, 1, 10)).setEnabled(false);
  addBox("Inactive", Vec3(0, -1, 10)).object().setActive(false);
  eng().createObject("NoMesh").addComponent<MeshRenderer>();
  EXPECT_EQ(seenBy(cam), (std::vector<std::string>{"Ahead", "EdgeOfView"}));
}

TEST_F(CameraTest, TransparentMaterialsDrawAfterOpaqueOnes) {
  Camera& cam = addCamera("Eye");
  // Glass is created first and is nearer than Rock, so neither creation order nor distance from
  // the front would give the expected list.
  MeshRenderer& glass = addBox("Glass", Vec3(0, 0, 5));
  glass.sharedMaterial()->setShader(Shader::builtIn("Transparent/Diffuse"));
  addBox("Rock", Vec3(0, 0, 6));
  // lastPasses() reports on a frame that has been drawn, so one has to run first.
  step();
  const auto& passes = eng().service<Renderer>().lastPasses();
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_EQ(seenBy(cam), (std::vector<std::string>{"Rock", "Glass"}));
}

TEST_F(CameraTest, MainCameraIsTheEnabledOneTaggedMainCameraElseTheFirst) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& organ = addCamera("OrganCamera");
  Camera& player = addCamera("PlayerCamera");
  // With no tag set, the camera created first is chosen.
  EXPECT_EQ(Camera::main(), &organ);
  player.object().setTag("MainCamera");
  EXPECT_EQ(Camera::main(), &player);
  // A disabled camera loses its claim even with the tag, and the choice falls back to the first
  // usable one.
  player.setEnabled(false);
  EXPECT_EQ(Camera::main(), &organ);
  organ.object().setActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, SettingsAreClamped) {
  Camera& cam = addCamera("Eye");
  cam.setFieldOfView(500);
  EXPECT_EQ(cam.fieldOfView(), 179);
  cam.setFieldOfView(-3);
  EXPECT_GT(cam.fieldOfView(), 0);
  cam.setNearClip(50);
  // A far plane of 10 would lie in front of the near plane at 50, so the setter has to keep it
  // beyond.
  cam.setFarClip(10);
  EXPECT_GT(cam.farClip(), cam.nearClip());
  cam.setViewport(Vec4(-1, 0.5f, 2, 0));
  // Each part is limited to the range 0 to 1 on its own: -1 becomes 0 and 2 becomes 1.
  EXPECT_EQ(cam.viewport(), Vec4(0, 0.5f, 1, 0));
  EXPECT_GE(cam.pixelRect().w, 1);  // a zero-height viewport still has a pixel
  // A NaN (a zoom computed from 0 / 0) leaves the settings as they were.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A known value goes in first, so the check below can tell an ignored NaN from one replaced by a
  // default.
  cam.setFieldOfView(40);
  cam.setFieldOfView(nan);
  cam.setNearClip(nan);
  cam.setFarClip(nan);
  EXPECT_EQ(cam.fieldOfView(), 40);
  // The near plane set to 50 above must have survived both the smaller far plane and the NaN.
  EXPECT_EQ(cam.nearClip(), 50);
  EXPECT_GT(cam.farClip(), 50);
}

}  // namespace
