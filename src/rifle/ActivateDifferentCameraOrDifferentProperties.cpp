/*
 * Changes the view when a wheeled vehicle enters the trigger. Each switch works on the CameraObj
 * entry at Counter and then moves Counter on by one. Depending on the flags it cuts to the next
 * camera, frees the current one to follow, or takes over from the previous one.
 */
#include "rifle/ActivateDifferentCameraOrDifferentProperties.h"

#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "platform/smooth_follow.h"

namespace rifle {

void ActivateDifferentCameraOrDifferentProperties::onTriggerEnter(engine::Collider& other) {
  engine::Rigidbody* body = other.attachedRigidbody();
  // Bodies without a wheel collider on or below them do not trigger a switch.
  if (!body || !body->object().getComponentInChildren<engine::WheelCollider>()) return;
  engine::log::info("---------------------------Collision--------------------------");
  SwitchCamera();
}

// An index past the list is a content error (the route has more switch points than cameras).
engine::SceneObject* ActivateDifferentCameraOrDifferentProperties::camera(int index) const {
  const auto& ref = engine::at(CameraObj, index, "CameraObj");
  engine::contentCheck(static_cast<bool>(ref), "CameraObj entry " + std::to_string(index) + " is empty");
  return ref.get();
}

// DifferentCamera takes precedence, and ActiveSmoothFollow matters only without it.
void ActivateDifferentCameraOrDifferentProperties::SwitchCamera() {
  if (DifferentCamera) {
    engine::SceneObject* current = camera(Counter);
    // Both entries are looked up before either is changed, so an error in the list comes before
    // the running camera is switched off.
    engine::SceneObject* next = camera(Counter + 1);
    current->setActive(false);
    ++Counter;
    next->setActive(true);
    return;
  }
  engine::SceneObject* current = camera(Counter);
  if (ActiveSmoothFollow) {
    current->transform().setParent(nullptr, true);
    if (auto* follow = current->getComponent<platform::SmoothFollow>()) follow->setEnabled(true);
  } else {
    engine::log::info("ELSEEEEEEEEEEEEEEEE");
    // Needs an entry before the current one, so Counter must be at least 1: at 2, camera 1 goes
    // off and camera 2 comes on.
    engine::SceneObject* previous = camera(Counter - 1);
    previous->setActive(false);
    current->setActive(true);
    // Starting from the old camera's position, distance and height lets the LerpCam blend below
    // begin at the view the player had.
    current->transform().setPosition(previous->transform().position());
    auto* from = previous->getComponent<platform::SmoothFollow>();
    auto* to = current->getComponent<platform::SmoothFollow>();
    if (from && to) {
      to->distance = from->distance;
      to->height = from->height;
    }
  }
  if (auto* follow = current->getComponent<platform::SmoothFollow>()) follow->LerpCam(Distance, Height);
  ++Counter;
}

void ActivateDifferentCameraOrDifferentProperties::fields(engine::Fields& f) {
  ENGINE_FIELD(f, DifferentCamera);
  ENGINE_FIELD(f, ActiveSmoothFollow);
  ENGINE_FIELD(f, Distance);
  ENGINE_FIELD(f, Height);
  ENGINE_FIELD(f, CameraObj);
}

}  // namespace rifle
