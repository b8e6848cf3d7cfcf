// Transforms: local and world pose, Euler order, look-at, conversions between spaces.
#include <gmock/gmock.h>

#include "support/engine_test.h"

namespace {

using engine::Vec3;

void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public testsupport::EngineTest {};

TEST_F(TransformTest, EulerAnglesInDegreesRoundTripInOneOrder) {
  const Vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 90, 0}, {0, 0, 45}, {10, 20, 30}, {-45, 170, -60}};
  for (const Vec3& e : cases) {
    SCOPED_TRACE(e.x + e.y + e.z);
    const engine::Quat q = engine::quatFromEuler(e);
    const engine::Quat back = engine::quatFromEuler(engine::eulerFromQuat(q));
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f);
  }
  // Yaw 90 turns forward (+Z) to +X; pitch 90 turns it down (-Y).
  expectNear(engine::quatFromEuler({0, 90, 0}) * engine::kForward, {1, 0, 0});
  expectNear(engine::quatFromEuler({90, 0, 0}) * engine::kForward, {0, -1, 0});
}

TEST_F(TransformTest, WorldPoseAndSpacesThroughTheHierarchy) {
  auto& parent = eng().createObject("p").transform();
  auto& child = eng().createObject("c", &parent).transform();
  parent.setPosition({10, 0, 0});
  parent.setEuler({0, 90, 0});
  parent.setLocalScale({2, 2, 2});
  child.setLocalPosition({0, 0, 1});
  expectNear(child.position(), {12, 0, 0});
  expectNear(child.forward(), {1, 0, 0});
  expectNear(parent.inverseTransformPoint(child.position()), {0, 0, 1});
  expectNear(parent.transformDirection({0, 0, 1}), {1, 0, 0});
  expectNear(parent.transformVector({0, 0, 1}), {2, 0, 0});

  // Reparenting keeps the world pose by default.
  child.setParent(nullptr);
  expectNear(child.position(), {12, 0, 0});
  child.setParent(&parent);
  expectNear(child.localPosition(), {0, 0, 1});
  // A cycle is refused.
  parent.setParent(&child);
  EXPECT_EQ(parent.parent(), nullptr);

  child.lookAt(Vec3(12, 5, 0));
  expectNear(child.forward(), {0, 1, 0});
  EXPECT_EQ(parent.child(0), &child);
  EXPECT_EQ(parent.child(1), nullptr);
  EXPECT_EQ(parent.find("c"), &child);
}

}  // namespace
