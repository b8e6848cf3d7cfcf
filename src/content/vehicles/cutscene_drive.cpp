#include "content/vehicles/cutscene_drive.h"

#include <iterator>
#include <string>

#include "actors/CarEngine.h"
#include "actors/CarPath.h"
#include "actors/CarWheel.h"
#include "actors/CreateVehicle.h"
#include "actors/VehicleBraking.h"
#include "actors/VehicleHandbrake.h"
#include "actors/VehicleTourgeIncrease.h"
#include "actors/WaypointGroup.h"
#include "content/vehicles/jeep.h"
#include "engine/physics/colliders.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/mesh_renderer.h"

namespace content {
namespace {

using engine::SceneObject;
using engine::Vec3;

// Tuned for the 1200 kg jeep: a brisk start in the torque zone, a cruise capped at 25 km/h, and
// brakes that bring it from cruise to a walk inside the braking zone.
constexpr float kStartTorque = 700;
constexpr float kCruiseSpeed = 25;  // km/h
constexpr float kBrakeTorque = 400;
constexpr float kArrival = 3;  // m, node arrival distance
constexpr float kZoneHeight = 6;

SceneObject& point(engine::Engine& e, SceneObject& parent, const std::string& name, const Vec3& at) {
  SceneObject& o = e.createObject(name, &parent.transform());
  o.transform().setLocalPosition(at);
  return o;
}

template <class Zone>
Zone& zone(engine::Engine& e, SceneObject& parent, const std::string& name, float z0, float z1, float x = 0) {
  SceneObject& o = point(e, parent, name, Vec3(x, kZoneHeight / 2 - 1, (z0 + z1) / 2));
  auto& box = o.addComponent<engine::BoxCollider>();
  box.setSize(Vec3(8, kZoneHeight, z1 - z0));
  box.setTrigger(true);
  return o.addComponent<Zone>();
}

engine::Ref<engine::WheelCollider> wheelAt(SceneObject& jeep, const char* name) {
  engine::Transform* t = jeep.transform().find(name);
  return engine::Ref<engine::WheelCollider>(t ? t->object().getComponent<engine::WheelCollider>() : nullptr);
}

void buildDrive(engine::Engine& e, SceneObject& root) {
  SceneObject& pathObject = point(e, root, "JeepPath", Vec3(0));
  auto& path = pathObject.addComponent<actors::CarPath>();
  // A gentle S through the trees, then on past the stop (the path is a loop; the jeep never gets
  // that far, as it stops in the handbrake zone).
  const Vec3 nodes[] = {{0, 0, 0}, {0, 0, 8}, {2, 0, 18}, {3, 0, 28}, {2, 0, 40}, {2, 0, 52}};
  for (std::size_t i = 0; i < std::size(nodes); ++i) point(e, pathObject, "Node" + std::to_string(i), nodes[i]);

  zone<actors::VehicleTourgeIncrease>(e, root, "TorqueZone", -4, 10).MaxTorque = kStartTorque;
  zone<actors::VehicleBraking>(e, root, "BrakeZone", 27, 33, 2);
  zone<actors::VehicleHandbrake>(e, root, "StopZone", kJeepStopZ - 5, kJeepStopZ + 5, 2);

  SceneObject& route = point(e, root, "HunterRoute", Vec3(0));
  const Vec3 walk[] = {{-2, 0, kJeepStopZ + 1}, {-7, 0, kJeepStopZ + 4}, kJeepStand};
  for (std::size_t i = 0; i < std::size(walk); ++i) point(e, route, "Point" + std::to_string(i), walk[i]);
  route.addComponent<actors::WaypointGroup>();
  point(e, root, "JeepStand", kJeepStand);

  auto& spawner = point(e, root, "VehicleSpawner", Vec3(0)).addComponent<actors::CreateVehicle>();
  spawner.Vehicle = kCutsceneJeep;
  spawner.InstantiateNode = engine::Ref<actors::CarPath>(&path);
}

}  // namespace

void makeSelfDriving(engine::Engine& e, SceneObject& jeep) {
  auto& car = jeep.addComponent<actors::CarEngine>();
  car.wheelFL = wheelAt(jeep, "WheelFL");
  car.wheelFR = wheelAt(jeep, "WheelFR");
  car.wheelRL = wheelAt(jeep, "WheelBL");
  car.wheelRR = wheelAt(jeep, "WheelBR");
  car.maxSpeed = kCruiseSpeed;
  car.maxBrakeTorque = kBrakeTorque;
  car.distanceToNextWayPoint = kArrival;
  car.centerOfMass = Vec3(0, 0.6f, 0);
  for (const char* name : {"WheelFL", "WheelFR", "WheelBL", "WheelBR"})
    if (engine::Transform* model = jeep.transform().find(std::string(name) + "/" + name + "_Model"))
      model->object().addComponent<actors::CarWheel>().targetWheel = wheelAt(jeep, name);
  if (engine::Transform* door = jeep.transform().find("Door"))
    car.ArmouredVehicleDoor = engine::Ref<SceneObject>(&door->object());
  if (engine::Transform* seat = jeep.transform().find("DriverSeat"); seat && seat->childCount() > 0)
    car.Driver = engine::Ref<SceneObject>(&seat->child(0)->object());
  if (auto* look = jeep.getComponent<BrakeLook>()) {
    car.carRenderer = engine::Ref<engine::MeshRenderer>(dynamic_cast<engine::MeshRenderer*>(look->lights.get()));
    car.textureNormal = engine::Ref<engine::Texture>(look->normal);
    car.textureBraking = engine::Ref<engine::Texture>(look->braking);
  }
  if (SceneObject* hunter = e.instantiate("Hunter", Vec3(0), engine::Quat(1, 0, 0, 0), &jeep.transform())) {
    hunter->transform().setLocalPosition(Vec3(-1.6f, 0, -0.2f));
    hunter->setActive(false);
    car.Hunter = engine::Ref<SceneObject>(hunter);
  }
}

void registerCutsceneDrive(engine::Engine& engine) {
  engine.registerTemplate(kJeepDrive, buildDrive);
}

}  // namespace content
