/*
 * Drives a vehicle round a node loop from the physics step, which picks one of two modes. Normal
 * driving steers, applies torque, advances the node and then brakes; the handbrake mode cuts
 * torque and holds the rear wheels until the driver can climb out. Both modes call drive() first,
 * because it refreshes currentSpeed, which the door and climb-out tests read afterwards. Delayed
 * messages reset the torque and swap the driver for the hunter.
 */
#include "actors/CarEngine.h"

#include <cmath>
#include <numbers>

#include "actors/CarPath.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/core/content_error.h"
#include "engine/core/log.h"
#include "engine/core/message.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"

namespace actors {
namespace {

constexpr float kDefaultTorque = 80;
constexpr float kTorqueResetDelay = 3;      // seconds after the start
constexpr float kDoorOpenSpeed = 0.2f;      // km/h
constexpr float kClimbOutSpeed = 2;         // km/h
constexpr float kHandbrakeFactor = 10;      // times maxBrakeTorque
constexpr float kHunterDelay = 0.9f;        // seconds after the driver starts climbing out
constexpr float kDriverDrop = 0.1f;         // metres below the seat
constexpr float kMinSteerDistance = 1e-4f;  // closer than this the node gives no direction

}  // namespace

void CarEngine::fields(engine::Fields& f) {
  ENGINE_FIELD(f, path);
  ENGINE_FIELD(f, maxSteerAngle);
  ENGINE_FIELD(f, wheelFL);
  ENGINE_FIELD(f, wheelFR);
  ENGINE_FIELD(f, wheelRL);
  ENGINE_FIELD(f, wheelRR);
  ENGINE_FIELD(f, maxMotorTorque);
  ENGINE_FIELD(f, maxBrakeTorque);
  ENGINE_FIELD(f, currentSpeed);
  ENGINE_FIELD(f, maxSpeed);
  ENGINE_FIELD(f, centerOfMass);
  ENGINE_FIELD(f, isBraking);
  ENGINE_FIELD(f, carRenderer);
  ENGINE_FIELD(f, distanceToNextWayPoint);
  ENGINE_FIELD(f, ArmouredVehicleDoor);
  ENGINE_FIELD(f, HandBrake);
  ENGINE_FIELD(f, OnlyOnce);
  ENGINE_FIELD(f, Hunter);
  ENGINE_FIELD(f, Driver);
}

// invoke() schedules by name, so the strings here must match those passed to it in onStart and
// ApplyHandbrake.
const engine::MessageTableBase* CarEngine::messageTable() const {
  static const engine::MessageTable<CarEngine> table{{"ChangeMotorTourge", &CarEngine::ChangeMotorTourge},
                                                     {"ApplyHandbrake", &CarEngine::ApplyHandbrake},
                                                     {"ActivateHunter", &CarEngine::ActivateHunter}};
  return &table;
}

void CarEngine::onStart() {
  if (auto* body = object().getComponent<engine::Rigidbody>()) body->setCenterOfMass(centerOfMass);
  invoke("ChangeMotorTourge", kTorqueResetDelay);
  // Checked once here: a vehicle without its path or wheels stands, with one error, instead of
  // failing at every physics step.
  engine::contentCheck(static_cast<bool>(path), "CarEngine has no path");
  engine::contentCheck(wheelFL && wheelFR && wheelRL && wheelRR, "CarEngine is missing a wheel collider");
  nodes = CarPath::collectNodes(*path);
  if (nodes.empty()) engine::log::warning("CarEngine '{}': its path '{}' has no nodes", name(), path->name());
  // Set last: if a check above raises an error, this stays false and the physics step and
  // ApplyHandbrake do nothing, so they can use the wheels without null tests.
  started_ = true;
}

void CarEngine::onPhysicsStep() {
  if (!started_) return;
  if (HandBrake) {
    // Zeroed on each step, so the delayed torque reset cannot power the wheels while the handbrake
    // holds.
    maxMotorTorque = 0;
    drive();
    ApplyHandbrake();
    return;
  }
  // Left the handbrake zone before coming to rest: drive on and stop for good at the path's end
  // (coasting on with no torque would leave the driver seated in a vehicle that never stops).
  if (leftHandbrakeMoving_ && halting_) {
    maxMotorTorque = 0;
    drive();
    ApplyHandbrake();
    return;
  }
  steer();
  drive();
  checkWaypointDistance();
  brake();
}

// Ignored once the driver has climbed out, and on repeat calls. Otherwise it restores the torque
// that the handbrake branch zeroed, so the vehicle can still reach the end of its path.
void CarEngine::noteHandbrakeExit() {
  if (!OnlyOnce || leftHandbrakeMoving_) return;
  leftHandbrakeMoving_ = true;
  if (maxMotorTorque <= 0) maxMotorTorque = kDefaultTorque;
}

void CarEngine::steer() {
  if (nodes.empty()) return;
  engine::SceneObject* node = engine::at(nodes, currectNode, "the path's nodes").get();
  if (!node) return;
  const engine::Vec3 p = transform().inverseTransformPoint(node->transform().position());
  const float length = glm::length(p);
  // Exactly on the node there is no direction to steer for: keep the last angle.
  if (length > kMinSteerDistance) steer_ = p.x / length * maxSteerAngle;
  wheelFL->setSteerAngle(steer_);
  wheelFR->setSteerAngle(steer_);
}

void CarEngine::drive() {
  // Circumference times rpm is metres per minute; x 60 / 1000 makes it km/h. A 0.5 m radius at 300
  // rpm gives about 56.5 km/h.
  currentSpeed = 2 * std::numbers::pi_v<float> * wheelFL->radius() * wheelFL->rpm() * 60 / 1000;
  const float torque = currentSpeed < maxSpeed && !isBraking && !nodes.empty() ? maxMotorTorque : 0;
  wheelFL->setMotorTorque(torque);
  wheelFR->setMotorTorque(torque);
}

// Advances at most one node per step, and wraps to 0 after the last. The halt is flagged before
// the wrap and takes effect from the next physics step.
void CarEngine::checkWaypointDistance() {
  if (nodes.empty()) return;
  engine::SceneObject* node = engine::at(nodes, currectNode, "the path's nodes").get();
  if (!node) return;
  if (glm::distance(transform().position(), node->transform().position()) >= distanceToNextWayPoint) return;
  const bool last = currectNode == static_cast<int>(nodes.size()) - 1;
  if (last && leftHandbrakeMoving_) halting_ = true;
  currectNode = last ? 0 : currectNode + 1;
}

void CarEngine::brake() {
  // A vehicle with no nodes has nowhere to go: it holds still rather than rolling.
  if (isBraking || nodes.empty()) {
    setTexture(textureBraking);
    if (currentSpeed <= kDoorOpenSpeed && ArmouredVehicleDoor && Onlyonce) {
      // Cleared before the animator lookup, so a door without one is warned about once, not on
      // every braking step. This flag is separate from OnlyOnce, which guards the driver's exit.
      Onlyonce = false;
      if (auto* animator = ArmouredVehicleDoor->getComponent<engine::Animator>())
        animator->play("ArmouredVehicleDoorOpen");
      else
        engine::log::warning("CarEngine '{}': the door '{}' has no animator", name(),
                             ArmouredVehicleDoor->name());
    }
    setRearBrake(maxBrakeTorque);
  } else {
    setTexture(textureNormal);
    setRearBrake(0);
  }
}

// Runs on every handbrake step: the brake torque (150 x 10 = 1500 by default) is applied each
// time, while the part below the speed test runs once.
void CarEngine::ApplyHandbrake() {
  if (!started_) return;
  setRearBrake(maxBrakeTorque * kHandbrakeFactor);
  if (!OnlyOnce || currentSpeed > kClimbOutSpeed) return;
  // Cleared before the driver check, so a missing driver also gives a single warning.
  OnlyOnce = false;
  if (!Driver) {
    engine::log::warning("CarEngine '{}' stopped with no driver to climb out", name());
    return;
  }
  if (engine::Transform* seat = Driver->transform().parent())
    Driver->transform().setPosition(seat->position() - engine::Vec3(0, kDriverDrop, 0));
  if (auto* clips = Driver->getComponent<engine::ClipPlayer>())
    clips->crossFade("exitcar");
  else
    engine::log::warning("CarEngine '{}': the driver '{}' has no clip player", name(), Driver->name());
  // Scheduled even when the driver has no clip player, so the hunter still appears.
  invoke("ActivateHunter", kHunterDelay);
}

void CarEngine::ActivateHunter() {
  // Tested first so that without a hunter the driver stays active instead of vanishing with no
  // replacement.
  if (!Hunter) return;
  if (Driver) Driver->setActive(false);
  Hunter->setActive(true);
}

void CarEngine::ChangeMotorTourge() { maxMotorTorque = kDefaultTorque; }

void CarEngine::setRearBrake(float torque) {
  wheelRL->setBrakeTorque(torque);
  wheelRR->setBrakeTorque(torque);
}

void CarEngine::setTexture(const engine::Ref<engine::Texture>& texture) {
  if (!carRenderer) return;
  engine::MaterialPtr material = carRenderer->sharedMaterial();
  if (!material) return;
  engine::Texture* t = texture.get();
  // An unset texture reference passes null to the material rather than leaving the previous
  // texture.
  material->setMainTexture(t ? t->shared_from_this() : nullptr);
}

}  // namespace actors
