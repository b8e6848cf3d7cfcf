// The solid parts below a character controller (an animal's hit boxes and organs) share one
// broadphase entry per character and layer: rays, sweeps, controllers, triggers and bodies must
// still meet each part where it stands now, and only the parts they met.
#include <cmath>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::QueryTriggers;
using engine::RayHit;
using engine::SceneObject;
using Events = std::vector<std::string>;

constexpr int kPartLayer = 9;
constexpr int kOrganLayer = 13;

class ClusterTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    creature = &eng().createObject("Creature");
    creature->setLayer(engine::kIgnoreRaycastLayer);
    creature->transform().setPosition(Vec3(0, 0, 10));
    auto& cc = creature->addComponent<engine::CharacterController>();
    cc.setRadius(0.5f);
    cc.setHeight(1.6f);
    cc.setCenter(Vec3(0, 0.8f, 0));
    body = &part("Body", creature->transform(), Vec3(0, 1.2f, 0));
    body->addComponent<engine::BoxCollider>().setSize(Vec3(1, 0.8f, 2));  // long along z
    leg = &part("Leg", body->transform(), Vec3(0.3f, -0.5f, 0.7f));       // just below the box
    auto& capsule = leg->addComponent<engine::CapsuleCollider>();
    capsule.setRadius(0.1f);
    capsule.setHeight(0.8f);
    capsule.setCenter(Vec3(0, -0.4f, 0));                         // hangs down from the hip
    heart = &part("Heart", body->transform(), Vec3(0, 0, 0.8f));  // outside the capsule
    heart->setLayer(kOrganLayer);
    heart->addComponent<engine::SphereCollider>().setRadius(0.2f);
    bodyLog = &body->addComponent<Recorder>();
  }
  SceneObject& part(const char* name, engine::Transform& parent, Vec3 at) {
    SceneObject& o = eng().createObject(name, &parent);
    o.setLayer(kPartLayer);
    o.transform().setLocalPosition(at);
    return o;
  }
  // What a ray straight down from 5 m above (x, z) meets first on `mask`, or "".
  std::string below(float x, float z, unsigned mask = engine::layerBit(kPartLayer)) {
    RayHit hit;
    if (!physics().raycast(Vec3(x, 5, z), Vec3(0, -1, 0), hit, 10, mask, QueryTriggers::Ignore)) return "";
    return hit.object()->name();
  }
  SceneObject* creature = nullptr;
  SceneObject* body = nullptr;
  SceneObject* leg = nullptr;
  SceneObject* heart = nullptr;
  Recorder* bodyLog = nullptr;
};

// No physics step in these frames: only the queries' own catch-up can place the parts.
TEST_F(ClusterTest, QueriesMeetEachPartWhereItNowStands) {
  eng().time().setPhysicsStep(100);
  step();
  ASSERT_EQ(below(0, 10.9f), "Body");
  creature->transform().setPosition(Vec3(5, 0, 10));
  body->transform().setLocalRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));  // long along x
  leg->transform().setLocalRotation(glm::angleAxis(glm::radians(90.0f), Vec3(1, 0, 0)));   // points ahead
  step();
  EXPECT_EQ(below(0, 10.9f), "") << "where the body stood";
  EXPECT_EQ(below(5.9f, 10), "Body") << "where the turned body reaches now";
  EXPECT_EQ(below(5, 10.9f), "") << "where the body reached before it turned";
  EXPECT_EQ(below(5.8f, 10, engine::layerBit(kOrganLayer)), "Heart");

  // The leg, turned to point along the body's axis (now -x) from its hip, lies across this ray.
  const Vec3 hip = leg->transform().position();
  const Vec3 along = leg->transform().transformDirection(Vec3(0, -1, 0));
  const Vec3 knee = hip + along * 0.4f;
  RayHit hit;
  ASSERT_TRUE(physics().raycast(knee + Vec3(0, 0, -3), Vec3(0, 0, 1), hit, 6, engine::layerBit(kPartLayer)));
  EXPECT_EQ(hit.object()->name(), "Leg");
  EXPECT_NEAR(hit.point.z, knee.z - 0.1f, 1e-3f);

  // A later move in the same frame shows once the transforms are synced.
  creature->transform().setPosition(Vec3(-5, 0, 10));
  physics().syncTransforms();
  EXPECT_EQ(below(-4.1f, 10), "Body");
  std::vector<std::string> crossed;
  for (const RayHit& h : physics().raycastAll(Vec3(-9, 1.2f, 10), Vec3(1, 0, 0), 10))
    crossed.push_back(h.object()->name());
  EXPECT_EQ(crossed, (Events{"Body", "Heart"}));
  ASSERT_TRUE(physics().sphereCast(Vec3(-5, 6, 10), 0.3f, Vec3(0, -1, 0), hit, 10));
  EXPECT_EQ(hit.object()->name(), "Body");
  Vec3 lo, hi;
  ASSERT_TRUE(body->getComponent<engine::BoxCollider>()->bounds(lo, hi));
  EXPECT_NEAR(lo.x, -6, 0.05f);
  EXPECT_NEAR(hi.z, 10.5f, 0.05f);
}

TEST_F(ClusterTest, ControllersMeetOtherCharactersPartsButNotTheirOwn) {
  floor();
  creature->transform().setPosition(Vec3(0, 0.05f, 10));
  engine::CharacterController& hunter = controller("Hunter", Vec3(0, 0.05f, 6), 0.3f, 1.4f);
  auto& hunterLog = hunter.object().addComponent<Recorder>();
  auto& self = *creature->getComponent<engine::CharacterController>();
  auto& selfLog = creature->addComponent<Recorder>();
  walk(self, Vec3(1, 0, 0), 20);  // its own body and legs stand in its capsule's way
  EXPECT_NEAR(creature->transform().position().x, 20 * kFrame, 1e-3f);
  for (const std::string& e : selfLog.events) EXPECT_EQ(e, "hit Floor");
  // Walking into the creature's body (wider than its capsule) stops short of the box's face.
  walk(hunter, Vec3(0, 0, 2), 120);
  ASSERT_FALSE(hunterLog.events.empty());
  EXPECT_NE(std::find(hunterLog.events.begin(), hunterLog.events.end(), "hit Body"), hunterLog.events.end());
  EXPECT_LT(hunter.transform().position().z, 9 - 0.3f + 0.05f);
}

TEST_F(ClusterTest, MovingTriggersAndBodiesMeetThePartTheyTouch) {
  physics().setLayerName(kOrganLayer, "Organs");
  physics().setLayersCollide(0, kOrganLayer, false);
  step();
  SceneObject& shot = eng().createObject("Shot");
  shot.transform().setPosition(Vec3(3, 1.2f, 10));
  auto& volume = shot.addComponent<engine::SphereCollider>();
  volume.setRadius(0.15f);
  volume.setTrigger(true);
  shot.addComponent<engine::Rigidbody>().setKinematic(true);
  auto& shotLog = shot.addComponent<Recorder>();
  step();
  shot.transform().setPosition(Vec3(0, 1.2f, 10.8f));     // inside the body, on the heart, off the capsule
  creature->transform().setPosition(Vec3(0, 0, 10.01f));  // the character moves too
  step(2);
  shot.transform().setPosition(Vec3(3, 1.2f, 10));
  step(2);
  EXPECT_EQ(shotLog.events, (Events{"enter Body", "exit Body"})) << "the heart's layer meets nothing on 0";
  EXPECT_EQ(bodyLog->events, (Events{"enter Shot", "exit Shot"}));

  SceneObject& crate = box("Crate", Vec3(0, 3, 10.8f), Vec3(0.4f));
  crate.addComponent<engine::Rigidbody>();
  auto& crateLog = crate.addComponent<Recorder>();
  stepSeconds(1.5f);
  EXPECT_EQ(crateLog.events, (Events{"collide Body"}));
  EXPECT_NEAR(crate.transform().position().y, 1.6f + 0.2f, 0.05f) << "resting on the body";
}

TEST_F(ClusterTest, PartsThatChangeLayerParentOrStateAreFoundAccordingly) {
  step();
  const unsigned organs = engine::layerBit(kOrganLayer);
  leg->setLayer(kOrganLayer);
  step();
  RayHit hit;
  ASSERT_TRUE(physics().raycast(Vec3(0.3f, 0.2f, 7), Vec3(0, 0, 1), hit, 6, organs));
  EXPECT_EQ(hit.object()->name(), "Leg");
  EXPECT_FALSE(physics().raycast(Vec3(0.3f, 0.2f, 7), Vec3(0, 0, 1), hit, 6, engine::layerBit(kPartLayer)));

  // Carried off by another object, the leg is where that object takes it.
  SceneObject& carrier = eng().createObject("Carrier");
  leg->transform().setParent(&carrier.transform());
  carrier.transform().setPosition(Vec3(20, 0, 0));
  step();
  ASSERT_TRUE(physics().raycast(Vec3(20.3f, 0.2f, 7), Vec3(0, 0, 1), hit, 6, organs));
  EXPECT_EQ(hit.object()->name(), "Leg");

  body->getComponent<engine::BoxCollider>()->setEnabled(false);
  step();
  EXPECT_EQ(below(0, 10.9f), "");
  EXPECT_EQ(below(0, 10.8f, organs), "Heart");
  body->getComponent<engine::BoxCollider>()->setEnabled(true);
  step();
  EXPECT_EQ(below(0, 10.9f), "Body");
  eng().destroy(*creature);
  step();
  EXPECT_EQ(below(0, 10.8f, organs), "");
  EXPECT_EQ(below(0, 10.9f), "");
}

// The parts are placed only when something looks: a pair about to be tested, a query that
// reaches the character, or every few steps while nothing does.
TEST_F(ClusterTest, PartsMovedWhileNothingLookedAreMetWhereTheyNowStand) {
  step();
  SceneObject& shot = eng().createObject("Shot");
  shot.transform().setPosition(Vec3(0, 1.2f, 8.5f));  // just ahead of the body's front face
  auto& volume = shot.addComponent<engine::SphereCollider>();
  volume.setRadius(0.15f);
  volume.setTrigger(true);
  shot.addComponent<engine::Rigidbody>().setKinematic(true);
  auto& shotLog = shot.addComponent<Recorder>();
  step(3);
  EXPECT_TRUE(shotLog.events.empty());
  body->transform().setLocalPosition(Vec3(0, 1.2f, -0.6f));  // the body reaches over the shot now
  step(2);
  EXPECT_EQ(shotLog.events, (Events{"enter Body"}));

  // A leg swung out a little each step, with no query or pair between, is found at its last place.
  eng().destroy(shot);
  step();
  for (int i = 1; i <= 60; ++i) {
    leg->transform().setLocalPosition(Vec3(0.3f + 0.06f * static_cast<float>(i), -0.5f, 0.7f));
    step();
  }
  const Vec3 knee = leg->transform().transformPoint(Vec3(0, -0.4f, 0));
  RayHit hit;
  ASSERT_TRUE(physics().raycast(knee + Vec3(0, 0, -3), Vec3(0, 0, 1), hit, 6, engine::layerBit(kPartLayer)));
  EXPECT_EQ(hit.object()->name(), "Leg");
}

// A character asking what lies under it, besides its own parts.
TEST_F(ClusterTest, ARayBesidesACharacterPassesItsPartsAndMeetsWhatLiesBelow) {
  floor();
  step();
  auto names = [](const std::vector<RayHit>& hits) {
    std::vector<std::string> out;
    for (const RayHit& h : hits) out.push_back(h.object()->name());
    return out;
  };
  const Vec3 above(0.3f, 5, 10.7f);  // over the body and the leg
  EXPECT_EQ(names(physics().raycastAll(above, Vec3(0, -1, 0), 10, engine::kAllLayers, QueryTriggers::Ignore)),
            (std::vector<std::string>{"Body", "Leg", "Floor"}));
  EXPECT_EQ(names(physics().raycastAll(above, Vec3(0, -1, 0), 10, engine::kAllLayers, QueryTriggers::Ignore,
                                       &creature->transform())),
            (std::vector<std::string>{"Floor"}));
  EXPECT_EQ(names(physics().raycastAll(above, Vec3(0, -1, 0), 10, engine::kAllLayers, QueryTriggers::Ignore,
                                       &body->transform())),
            (std::vector<std::string>{"Floor"}))
      << "the leg hangs below the body";
}

}  // namespace
}  // namespace physics_test
