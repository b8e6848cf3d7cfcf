#include "actors/PlayerDeath.h"

#include "engine/core/math.h"
#include "platform/first_person_controller.h"

namespace actors {
namespace {

constexpr float kRollDegrees = -90;  // onto the side
constexpr float kEase = 0.05f;       // fraction of the remaining turn per frame

}  // namespace

void PlayerDeath::onEnable() {
  // The target is the rotation at death rolled onto its side; taken once, so the view settles
  // there instead of chasing a target that rolls on with it.
  const engine::Vec3 e = transform().euler();
  target_ = engine::quatFromEuler(engine::Vec3(e.x, e.y, e.z + kRollDegrees));
  // A dead player no longer looks or walks: the controller would set the body's rotation back.
  if (auto* controller = object().getComponent<platform::FirstPersonController>())
    controller->setEnabled(false);
}

void PlayerDeath::onFrame() { transform().setRotation(glm::slerp(transform().rotation(), target_, kEase)); }

}  // namespace actors
