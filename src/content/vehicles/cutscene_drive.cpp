#include "content/vehicles/cutscene_drive.h"

#include <iterator>
#include <string>

#include "actors/CarEngine.h"
#include "actors/CarPath.h"
#include "actors/CarWheel.h"
#include "actors/CommonBehavior.h"
#include "actors/CreateVehicle.h"
#include "actors/VehicleBraking.h"
#include "actors/VehicleHandbrake.h"
#include "actors/VehicleTourgeIncrease.h"
#include "actors/WaypointGroup.h"
#include "content/vehicles/jeep.h"
#include "engine/animation/clip_player.h"
#include "engine/navigation/nav_agent.h"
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
constexpr float kCruiseTorque = 450;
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

constexpr float kWalkerArrival = 1.0f;  // m, the walker's arrival distance

void buildDrive(engine::Engine& e, SceneObject& root) {
  SceneObject& pathObject = point(e, root, "JeepPath", Vec3(0));
  auto& path = pathObject.addComponent<actors::CarPath>();
  // A gentle S through the trees, then on past the stop (the path is a loop; the jeep never gets
  // that far, as it stops in the handbrake zone).
  const Vec3 nodes[] = {{0, 0, 0}, {0, 0, 8}, {2, 0, 18}, {3, 0, 28}, {2, 0, 40}, {2, 0, 52}};
  for (std::size_t i = 0; i < std::size(nodes); ++i)
    point(e, pathObject, "Node" + std::to_string(i), nodes[i]);

  zone<actors::VehicleTourgeIncrease>(e, root, "TorqueZone", -4, 10).MaxTorque = kStartTorque;
  // Entered after the 3 s reset (the jeep is about 12 m in then), so its torque holds up a slope.
  zone<actors::VehicleTourgeIncrease>(e, root, "CruiseZone", 18, 27, 2).MaxTorque = kCruiseTorque;
  zone<actors::VehicleBraking>(e, root, "BrakeZone", 27, 33, 2);
  zone<actors::VehicleHandbrake>(e, root, "StopZone", kJeepStopZ - 5, kJeepStopZ + 5, 2);

  SceneObject& route = point(e, root, "HunterRoute", Vec3(0));
  const Vec3 walk[] = {{-1.5f, 0, kJeepStopZ + 0.5f}, {-4, 0, kJeepStopZ + 2}, kJeepStand};
  for (std::size_t i = 0; i < std::size(walk); ++i) point(e, route, "Point" + std::to_string(i), walk[i]);
  route.addComponent<actors::WaypointGroup>();
  point(e, root, "JeepStand", kJeepStand);

  auto& spawner = point(e, root, "VehicleSpawner", Vec3(0)).addComponent<actors::CreateVehicle>();
  spawner.Vehicle = kCutsceneJeep;
  spawner.InstantiateNode = engine::Ref<actors::CarPath>(&path);

  auto& drive = root.addComponent<CutsceneDrive>();
  drive.path = engine::Ref<actors::CarPath>(&path);
  drive.hunterRoute = engine::Ref<actors::WaypointGroup>(route.getComponent<actors::WaypointGroup>());
}

}  // namespace

bool CutsceneDrive::focus(Vec3& out) const {
  const SceneObject* hunter = hunter_.get();
  const SceneObject* target = hunter && hunter->activeInHierarchy() ? hunter : jeep_.get();
  if (!target || !target->activeInHierarchy()) return false;
  out = target->transform().position() + Vec3(0, 1.2f, 0);
  return true;
}

void CutsceneDrive::onFrame() {
  if (!jeep_ && path) {
    // The spawner made its jeep as a root object, pointed at this drive's path.
    for (actors::CarEngine* car : engine().findAll<actors::CarEngine>())
      if (car->path.get() == &path->object()) {
        wire(car->object());
        break;
      }
  }
  SceneObject* hunter = hunter_.get();
  if (!hunter || !hunter->activeInHierarchy()) return;
  // Out of the jeep he walks on his own: a jeep still settling on its brakes must not carry him.
  if (hunter->transform().parent() != &transform()) hunter->transform().setParent(&transform(), true);
  // Out of the jeep the hunter walks while his agent moves him and stands once it stops.
  auto* agent = hunter->getComponent<engine::NavAgent>();
  const bool moving = agent && glm::length(agent->velocity()) > 0.3f;
  if (moving != walking_)
    if (auto* clips = hunter->getComponentInChildren<engine::ClipPlayer>())
      clips->crossFade(moving ? "Walk" : "Idle", 0.25f);
  walking_ = moving;
}

void CutsceneDrive::onDisable() {
  if (SceneObject* j = jeep_.get()) j->setActive(false);
}

void CutsceneDrive::wire(SceneObject& jeep) {
  jeep_ = engine::Ref<SceneObject>(&jeep);
  auto* car = jeep.getComponent<actors::CarEngine>();
  SceneObject* hunter = car ? car->Hunter.get() : nullptr;
  if (!hunter || !hunterRoute || hunterRoute->transform().childCount() == 0) return;
  hunter_ = engine::Ref<SceneObject>(hunter);
  auto& agent = hunter->addComponent<engine::NavAgent>();
  agent.setSpeed(walkSpeed);
  agent.setAcceleration(6);
  agent.setRadius(0.35f);
  agent.setHeight(1.8f);
  auto& walker = hunter->addComponent<actors::CommonBehavior>();
  walker.waypointGroup = hunterRoute;
  walker.currWayPoint = engine::Ref<SceneObject>(&hunterRoute->transform().child(0)->object());
  walker.minDist = kWalkerArrival;
  walker.LM = LM;
  walker.GM = GM;
  walker.DeactiveCutsceneCanvas = handOver;
}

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
    car.carRenderer =
        engine::Ref<engine::MeshRenderer>(dynamic_cast<engine::MeshRenderer*>(look->lights.get()));
    car.textureNormal = engine::Ref<engine::Texture>(look->normal);
    car.textureBraking = engine::Ref<engine::Texture>(look->braking);
  }
  if (SceneObject* hunter = e.instantiate("Hunter", Vec3(0), engine::Quat(1, 0, 0, 0), &jeep.transform())) {
    // The template's root is already placed: the hunter's pose is set in the jeep's frame.
    hunter->transform().setLocalPosition(Vec3(-1.6f, 0, -0.2f));
    hunter->transform().setLocalRotation(engine::Quat(1, 0, 0, 0));
    hunter->setActive(false);
    car.Hunter = engine::Ref<SceneObject>(hunter);
  }
}

void registerCutsceneDrive(engine::Engine& engine) { engine.registerTemplate(kJeepDrive, buildDrive); }

}  // namespace content
