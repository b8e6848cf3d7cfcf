// The "Gallery" scene in a real window: every model (animals, rifles, people, the jeep) is drawn
// where its bounds land on screen. The gallery camera is brought up to each model in turn, with
// the other models put away, and the frame is compared with the same view without the model.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/content.h"
#include "content/gallery.h"
#include "window_fixture.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

class GalleryTest : public windowtest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    content::registerContent(eng());
    ASSERT_TRUE(eng().loadScene(content::kGalleryScene));
    frame(2);
  }
};

// The box around every visible renderer of a model.
engine::AxisBox boundsOf(SceneObject& model) {
  engine::AxisBox box{Vec3(1e9f), Vec3(-1e9f)};
  for (engine::MeshRenderer* r : model.getComponentsInChildren<engine::MeshRenderer>())
    if (r->visible() && r->mesh()) {
      const engine::AxisBox b = r->worldBounds();
      box.encapsulate(b.min);
      box.encapsulate(b.max);
    }
  return box;
}

// The screen rectangle (pixels, clamped to the frame) that a box's corners land in.
struct PixelRect {
  int x0, y0, x1, y1;
};

PixelRect project(const engine::Camera& cam, const engine::AxisBox& box, int w, int h) {
  PixelRect r{w, h, 0, 0};
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner(i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y,
                      i & 4 ? box.max.z : box.min.z);
    const Vec3 s = cam.worldToScreenPoint(corner);
    r.x0 = std::min(r.x0, static_cast<int>(s.x)), r.x1 = std::max(r.x1, static_cast<int>(s.x) + 1);
    r.y0 = std::min(r.y0, static_cast<int>(s.y)), r.y1 = std::max(r.y1, static_cast<int>(s.y) + 1);
  }
  return {std::clamp(r.x0, 0, w), std::clamp(r.y0, 0, h), std::clamp(r.x1, 0, w), std::clamp(r.y1, 0, h)};
}

TEST_F(GalleryTest, EveryModelIsDrawnWhereItsBoundsProject) {
  SceneObject* eye = eng().find("GalleryCamera");
  ASSERT_NE(eye, nullptr);
  auto& cam = *eye->getComponent<engine::Camera>();
  const std::set<std::string> scenery{"Ground", "Sun", "GalleryCamera"};
  std::vector<SceneObject*> models;
  for (SceneObject* o : eng().rootObjects())
    if (!scenery.count(o->name()) && o->activeInHierarchy()) models.push_back(o);
  ASSERT_GE(models.size(), 15u) << "animals, rifles, people and the jeep";

  for (SceneObject* model : models) {
    SCOPED_TRACE(model->name());
    for (SceneObject* other : models) other->setActive(other == model);
    const engine::AxisBox box = boundsOf(*model);
    ASSERT_LT(box.min.x, box.max.x) << "nothing to draw";
    // From the camera's side (-z), far enough that the whole box fits the view.
    const float radius = glm::length(box.extents());
    const float distance = radius / std::tan(glm::radians(cam.fieldOfView()) * 0.5f) * 1.2f;
    eye->transform().setPosition(box.center() + Vec3(0, 0.35f, -1) * distance);
    eye->transform().lookAt(box.center());
    frame(2);
    const engine::FrameImage with = capture();
    // Where it is now (an animal's clip may have moved its parts).
    const PixelRect r = project(cam, boundsOf(*model), with.width, with.height);
    model->setActive(false);
    frame(2);
    const engine::FrameImage without = capture();

    ASSERT_GT(r.x1 - r.x0, 20) << "big enough on screen to check";
    int drawn = 0;
    for (int y = r.y0; y < r.y1; ++y)
      for (int x = r.x0; x < r.x1; ++x)
        if (!windowtest::near(pixel(with, x, y), pixel(without, x, y), 12)) ++drawn;
    const int area = (r.x1 - r.x0) * (r.y1 - r.y0);
    EXPECT_GT(drawn, area / 20) << drawn << " of " << area << " pixels in its bounds show it";
  }
}

}  // namespace
