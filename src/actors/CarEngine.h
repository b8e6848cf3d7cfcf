#pragma once
// The self-driving cutscene vehicle: every physics step it steers its front wheels toward the next
// node of its path, drives them with motor torque up to maxSpeed, advances round the closed path,
// and brakes its rear wheels while a braking zone holds it. In a handbrake zone it stops; once at
// 2 km/h or less the driver climbs out ("exitcar") and the hunter replaces him 0.9 s later.
//
// Units: degrees, N·m, km/h, metres. The object needs a Rigidbody and the four wheel colliders;
// a missing path or wheel is one content error, a path with no nodes one warning (the vehicle
// then stands). A vehicle exactly on its node keeps its last steering angle. A vehicle that
// leaves the handbrake zone without having stopped brakes to a halt at the end of its path.
// Complete: every field, ChangeMotorTourge, ApplyHandbrake, ActivateHunter, the physics step.
#include <memory>
#include <vector>

#include "engine/core/object.h"

namespace engine {
class MeshRenderer;
class Texture;
class WheelCollider;
}  // namespace engine

namespace actors {

class CarEngine : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> path;  // the CarPath object; its descendants are the nodes
  float maxSteerAngle = 45;               // degrees at full lock
  engine::Ref<engine::WheelCollider> wheelFL, wheelFR, wheelRL, wheelRR;
  float maxMotorTorque = 80;   // per front wheel
  float maxBrakeTorque = 150;  // per rear wheel
  float currentSpeed = 0;      // km/h, from the front-left wheel
  float maxSpeed = 100;        // km/h; drive torque is cut at or above it
  engine::Vec3 centerOfMass{0};
  bool isBraking = false;  // set by braking zones
  engine::Ref<engine::Texture> textureNormal, textureBraking;
  engine::Ref<engine::MeshRenderer> carRenderer;         // optional body renderer
  float distanceToNextWayPoint = 0.5f;                   // node arrival distance
  engine::Ref<engine::SceneObject> ArmouredVehicleDoor;  // optional, with an Animator
  bool HandBrake = false;                                // set by handbrake zones
  bool OnlyOnce = true;                                  // the driver has not climbed out yet
  engine::Ref<engine::SceneObject> Hunter;               // optional
  engine::Ref<engine::SceneObject> Driver;

  // maxMotorTorque = 80 (run 3 s after the start).
  void ChangeMotorTourge();
  // Rear brakes at 10 x maxBrakeTorque; at 2 km/h or less, the driver climbs out once.
  void ApplyHandbrake();
  // Driver off, Hunter on (when Hunter is set).
  void ActivateHunter();
  // Told by a handbrake zone that the vehicle left it (see the class comment).
  void noteHandbrakeExit();

  // Read-outs of the runtime state.
  int currentNode() const { return currectNode; }
  const std::vector<engine::Ref<engine::SceneObject>>& pathNodes() const { return nodes; }
  float steerAngle() const { return steer_; }

  void onStart() override;
  void onPhysicsStep() override;
  void fields(engine::Fields& f) override;
  const engine::MessageTableBase* messageTable() const override;

 private:
  std::vector<engine::Ref<engine::SceneObject>> nodes;
  int currectNode = 0;
  bool Onlyonce = true;  // the armoured door has not been opened yet
  float steer_ = 0;
  bool leftHandbrakeMoving_ = false;  // left the zone before stopping: halt at the path's end
  bool halting_ = false;              // reached the path's end after that: handbrake for good
  bool started_ = false;

  void steer();
  void drive();
  void checkWaypointDistance();
  void brake();
  void haltAtPathEnd();
  void setRearBrake(float torque);
  void setTexture(const engine::Ref<engine::Texture>& texture);
};

}  // namespace actors
