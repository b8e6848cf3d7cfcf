// Transforms: local and world pose, Euler order, look-at, conversions between spaces.
#include <gmock/gmock.h>

#include "support/engine_test.h"

namespace {

using engine::Vec3;

// Compares each component within an absolute tolerance, since rotations through sines and cosines
// rarely give exact values.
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
    // The angles are not compared directly, because different triples can describe the same
    // rotation; converting them back to a quaternion compares the rotations themselves.
    const engine::Quat back = engine::quatFromEuler(engine::eulerFromQuat(q));
    // A quaternion and its negative are the same rotation, so the dot product of two equal
    // rotations may be 1 or -1.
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
  // The local offset of 1 along Z is doubled by the parent's scale and turned to +X by its yaw: 10
  // + 2 = 12.
  expectNear(child.position(), {12, 0, 0});
  expectNear(child.forward(), {1, 0, 0});
  // The inverse also undoes the scale, so the distance of 2 in the world comes back as 1.
  expectNear(parent.inverseTransformPoint(child.position()), {0, 0, 1});
  // A direction is only rotated and keeps its length; the vector on the next line is scaled as
  // well and comes out with length 2.
  expectNear(parent.transformDirection({0, 0, 1}), {1, 0, 0});
  expectNear(parent.transformVector({0, 0, 1}), {2, 0, 0});

  // Reparenting keeps the world pose by default.
  child.setParent(nullptr);
  expectNear(child.position(), {12, 0, 0});
  child.setParent(&parent);
  // Attaching again converts the unchanged world position back into the parent's space, which
  // gives the original local offset.
  expectNear(child.localPosition(), {0, 0, 1});
  // A cycle is refused.
  parent.setParent(&child);
  // The child already hangs under this transform, so the request would close a loop. It leaves the
  // parent a root, as it was.
  EXPECT_EQ(parent.parent(), nullptr);

  // The child is at (12, 0, 0), so the target lies straight above it and forward must become +Y.
  child.lookAt(Vec3(12, 5, 0));
  expectNear(child.forward(), {0, 1, 0});
  EXPECT_EQ(parent.child(0), &child);
  // An index past the last child gives null.
  EXPECT_EQ(parent.child(1), nullptr);
  EXPECT_EQ(parent.find("c"), &child);
}

// The world pose is kept between reads; every change up the chain must show at the next read.
// Each case reads the grandchild's pose (so it is kept), changes something, and compares the next
// read with the pose composed by hand from the local poses.
TEST_F(TransformTest, WorldPoseFollowsEveryChangeUpTheChain) {
  struct Case {
    const char* what;
    void (*change)(engine::Transform& root, engine::Transform& mid, engine::Transform& leaf);
  };
  const Case cases[] = {
      {"root moves",
       [](auto& r, auto&, auto&) {
         r.setLocalPosition({1, 2, 3});
       }},
      {"root turns",
       [](auto& r, auto&, auto&) {
         r.setLocalEuler({0, 90, 0});
       }},
      {"middle grows",
       [](auto&, auto& m, auto&) {
         m.setLocalScale({2, 3, 2});
       }},
      {"middle turns in world space",
       [](auto&, auto& m, auto&) {
         m.rotate({0, 0, 30}, true);
       }},
      {"leaf moves",
       [](auto&, auto&, auto& l) {
         l.setLocalPosition({0, 0, 5});
       }},
      {"middle leaves the root, keeping nothing", [](auto&, auto& m, auto&) { m.setParent(nullptr, false); }},
      {"leaf moves up to the root", [](auto& r, auto&, auto& l) { l.setParent(&r, false); }},
      {"middle goes under the leaf's new parent, keeping its world pose, then that parent turns",
       [](auto& r, auto& m, auto&) {
         engine::Transform* other = r.child(1);
         m.setParent(other, true);
         other->setLocalEuler({0, 0, 60});
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto& root = eng().createObject("root").transform();
    auto& mid = eng().createObject("mid", &root).transform();
    auto& leaf = eng().createObject("leaf", &mid).transform();
    auto& other = eng().createObject("other", &root).transform();
    other.setLocalPosition({0, 0, -4});
    root.setLocalPosition({10, 0, 0});
    root.setLocalEuler({0, 45, 0});
    mid.setLocalPosition({0, 1, 0});
    mid.setLocalScale({2, 2, 2});
    leaf.setLocalPosition({0, 0, 1});
    leaf.setLocalEuler({10, 0, 0});
    (void)leaf.position(), (void)leaf.rotation(), (void)leaf.lossyScale();  // kept now
    (void)other.position();
    const unsigned long long before = leaf.version();

    k.change(root, mid, leaf);
    EXPECT_GT(leaf.version(), before);
    engine::Mat4 m(1);
    engine::Quat q(1, 0, 0, 0);
    Vec3 s(1);
    std::vector<const engine::Transform*> chain;
    for (const engine::Transform* t = &leaf; t; t = t->parent()) chain.insert(chain.begin(), t);
    for (const engine::Transform* t : chain) {
      m = m * glm::translate(engine::Mat4(1), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
          glm::scale(engine::Mat4(1), t->localScale());
      q = q * t->localRotation();
      s = s * t->localScale();
    }
    expectNear(leaf.position(), Vec3(m[3]));
    expectNear(leaf.lossyScale(), s);
    EXPECT_NEAR(std::abs(glm::dot(leaf.rotation(), q)), 1.0f, 1e-5f);
    expectNear(leaf.transformPoint({1, 0, 0}), Vec3(m * engine::Vec4(1, 0, 0, 1)));
  }
}

}  // namespace
