#pragma once
// A small world for physics tests: helpers that place boxes, spheres and controllers, and a
// component that records the contact events its object hears.
#include <string>
#include <vector>

#include "engine/physics/character_controller.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "support/engine_test.h"

namespace physics_test {

using engine::Vec3;

// Logs "enter Other", "stay Other", "exit Other", "collide Other", "hit Other" lines.
class Recorder : public engine::Component {
 public:
  std::vector<std::string> events;
  int stays = 0;
  void onTriggerEnter(engine::Collider& c) override { events.push_back("enter " + c.object().name()); }
  void onTriggerStay(engine::Collider&) override { ++stays; }
  void onTriggerExit(engine::Collider& c) override { events.push_back("exit " + c.object().name()); }
  void onCollisionEnter(const engine::Collision& c) override {
    events.push_back("collide " + c.object()->name());
    lastCollision = c;
  }
  void onControllerHit(const engine::ControllerHit& h) override {
    hitTags.push_back(h.tag());
    events.push_back("hit " + h.object()->name());
  }
  engine::Collision lastCollision;
  std::vector<std::string> hitTags;
};

class PhysicsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng().time().setPhysicsStep(kFrame);
  }
  engine::Physics& physics() { return eng().service<engine::Physics>(); }

  engine::SceneObject& box(const std::string& name, Vec3 pos, Vec3 size, bool trigger = false,
                           int layer = 0) {
    engine::SceneObject& o = eng().createObject(name);
    o.setLayer(layer);
    o.transform().setPosition(pos);
    auto& c = o.addComponent<engine::BoxCollider>();
    c.setSize(size);
    c.setTrigger(trigger);
    return o;
  }
  // A flat floor with its top at y = 0.
  engine::SceneObject& floor(float half = 50) {
    return box("Floor", Vec3(0, -0.5f, 0), Vec3(2 * half, 1, 2 * half));
  }

  engine::CharacterController& controller(const std::string& name, Vec3 feet, float radius = 0.4f,
                                          float height = 1.8f) {
    engine::SceneObject& o = eng().createObject(name);
    o.transform().setPosition(feet);
    auto& c = o.addComponent<engine::CharacterController>();
    c.setRadius(radius);
    c.setHeight(height);
    c.setCenter(Vec3(0, height / 2 + c.skinWidth(), 0));
    return c;
  }
  // Moves a controller for `steps` physics steps at `velocity` (m/s) plus a steady fall.
  void walk(engine::CharacterController& c, Vec3 velocity, int steps) {
    for (int i = 0; i < steps; ++i) c.move((velocity + Vec3(0, -9.8f, 0)) * kFrame);
  }
};

}  // namespace physics_test
