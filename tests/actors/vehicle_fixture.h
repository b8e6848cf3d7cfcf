#pragma once
// The smallest drive: a floor, a 1000 kg car on four wheel colliders with a CarEngine, a node
// path and trigger zones.
#include <string>
#include <vector>

#include "actors/CarEngine.h"
#include "actors/CarPath.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "support/engine_test.h"

namespace actorstest {

using engine::Vec3;

class VehicleTest : public testsupport::EngineTest {
 protected:
  engine::SceneObject& floor(float size = 400) {
    auto& o = eng().createObject("Floor");
    o.transform().setPosition(Vec3(0, -0.5f, 0));
    o.addComponent<engine::BoxCollider>().setSize(Vec3(size, 1, size));
    return o;
  }

  // A path of nodes at `points` (world positions).
  actors::CarPath& path(const std::vector<Vec3>& points, const std::string& name = "Path") {
    auto& p = eng().createObject(name);
    for (std::size_t i = 0; i < points.size(); ++i)
      eng().createObject(name + "_" + std::to_string(i), &p.transform()).transform().setPosition(points[i]);
    return p.addComponent<actors::CarPath>();
  }

  // A car resting at `at`, facing +z, on `route` (may be null: the caller sets the path).
  actors::CarEngine& car(const Vec3& at, actors::CarPath* route, const std::string& name = "Car") {
    auto& o = eng().createObject(name);
    o.transform().setPosition(at + Vec3(0, 0.7f, 0));
    o.addComponent<engine::BoxCollider>().setSize(Vec3(1.8f, 0.6f, 4));
    auto& body = o.addComponent<engine::Rigidbody>();
    body.setMass(1000);
    auto& ce = o.addComponent<actors::CarEngine>();
    const Vec3 mounts[4] = {{-0.9f, -0.3f, 1.4f}, {0.9f, -0.3f, 1.4f}, {-0.9f, -0.3f, -1.4f}, {0.9f, -0.3f, -1.4f}};
    engine::Ref<engine::WheelCollider>* slots[4] = {&ce.wheelFL, &ce.wheelFR, &ce.wheelRL, &ce.wheelRR};
    for (int i = 0; i < 4; ++i) {
      auto& w = eng().createObject(name + "_Wheel" + std::to_string(i), &o.transform());
      w.transform().setLocalPosition(mounts[i]);
      auto& wheel = w.addComponent<engine::WheelCollider>();
      wheel.setRadius(0.4f);
      *slots[i] = engine::Ref<engine::WheelCollider>(&wheel);
    }
    ce.centerOfMass = Vec3(0, -0.2f, 0);
    ce.maxSpeed = 30;
    ce.maxBrakeTorque = 800;
    ce.distanceToNextWayPoint = 2;
    if (route) ce.path = engine::Ref<engine::SceneObject>(&route->object());
    return ce;
  }

  // A trigger box centred on `at` (its bottom on the floor) with zone component T.
  template <class T>
  T& zone(const Vec3& at, const Vec3& size, const std::string& name = "Zone") {
    auto& o = eng().createObject(name);
    o.transform().setPosition(at + Vec3(0, size.y / 2, 0));
    auto& box = o.addComponent<engine::BoxCollider>();
    box.setSize(size);
    box.setTrigger(true);
    return o.addComponent<T>();
  }

  static float speedKmh(actors::CarEngine& car) {
    return glm::length(car.object().getComponent<engine::Rigidbody>()->velocity()) * 3.6f;
  }
  // Person-sized stand-ins for the driver and the hunter.
  engine::SceneObject& person(const std::string& name, engine::SceneObject* parent = nullptr) {
    return eng().createObject(name, parent ? &parent->transform() : nullptr);
  }
};

}  // namespace actorstest
