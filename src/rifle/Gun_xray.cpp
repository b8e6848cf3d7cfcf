// The rifle's part in the X-ray organ view: the X-ray button that comes and goes with the scope,
// the organ under the crosshair each frame, and the organ-shot flags of a shot.
#include "engine/animation/clip_player.h"
#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "platform/first_person_controller.h"
#include "rifle/AnimalInfraredHandling.h"
#include "rifle/Gun.h"
#include "rifle/Hit_Body.h"
#include "rifle/infrared.h"

namespace Footsteps {
namespace {

// The tutorial's organ collider: generous, so the frozen animal's organ is hard to miss.
constexpr float kTutorialOrganRadius = 0.81f;
constexpr float kTutorialOrganHeight = 2.27f;

// The X-ray view when this level offers it.
rifle::infrared* offeredView() {
  rifle::infrared* view = rifle::infrared::Instance.get();
  return view && view->EnableInfraredInGame ? view : nullptr;
}

// The animal a struck collider belongs to: its hit receiver's root, else its nearest ancestor
// with an organ view.
rifle::AnimalInfraredHandling* organViewOf(engine::SceneObject& struck) {
  if (auto* body = struck.getComponent<rifle::Hit_Body>())
    if (engine::SceneObject* root = body->RootObject.get())
      if (auto* animal = root->getComponent<rifle::AnimalInfraredHandling>()) return animal;
  return struck.getComponentInParent<rifle::AnimalInfraredHandling>();
}

}  // namespace

void Gun::fpsControllerOn(bool on) {
  if (!inputControl) return;
  if (auto* fps = inputControl->object().getComponent<platform::FirstPersonController>()) fps->setEnabled(on);
}

void Gun::TutorialFirePress() {
  rifle::infrared* view = offeredView();
  if (!view || !view->InfraredTutorial) return;
  fpsControllerOn(true);
  view->TutorailFireButtonPressed();
}

void Gun::ZoomXrayButton() {
  rifle::infrared* view = offeredView();
  if (!view || !view->InfraredButtonObj) return;
  engine::SceneObject& button = *view->InfraredButtonObj;
  if (!Zooming && button.activeSelf()) {
    button.setActive(false);
    view->InfraredOFF();
  } else if (Zooming && !button.activeSelf()) {
    button.setActive(true);
  }
}

void Gun::InfraredShotBookkeeping() {
  rifle::infrared* view = rifle::infrared::Instance.get();
  if (!view) return;
  // Every shot judges itself: flags left by an earlier X-ray shot never reach a later kill.
  view->InfraredShoot = false;
  view->OrganShoot = false;
  if (!view->InfraredIsOn) return;
  view->InfraredShoot = true;
  if (auto* animal = InternalOrganAnimal_AtTarget.get()) animal->RestoreSkin(view->shaderDefault);
  if (InternalOrganAtTarget) {
    view->OrganShoot = true;
    if (auto* animal = InternalOrganAnimal_AtTarget.get()) animal->DeactiveCollider();
  } else if (auto* animal = AnimalShootNotInternalOrgan.get()) {
    animal->DeactiveInternalOrgranCollider();
  }
}

void Gun::OrganTargeting() {
  rifle::infrared* view = offeredView();
  if (!Zooming || ActionSlowMotion || !view || !view->InfraredIsOn) return;
  engine::RayHit hit;
  if (InternalOrgan != 0 && centreRay(hit, InternalOrgan)) {
    engine::SceneObject& organ = *hit.object();
    if (view->InfraredTutorial && !InternalOrganAtTarget) firstOrganInTutorial(organ, *view);
    InternalOrganAnimal_AtTarget = organViewOf(organ);
    InternalOrganAtTarget = true;
    return;
  }
  InternalOrganAnimal_AtTarget.reset();
  InternalOrganAtTarget = false;
  if (centreRay(hit, kShotLayers & ~InternalOrgan))
    if (hit.object()->getComponent<rifle::Hit_Body>())
      AnimalShootNotInternalOrgan = organViewOf(*hit.object());
}

// The tutorial's fire step: the animal freezes, the look stops and the organ grows for the shot.
void Gun::firstOrganInTutorial(engine::SceneObject& organ, rifle::infrared& view) {
  engine::SceneObject* root = nullptr;
  if (auto* body = organ.getComponent<rifle::Hit_Body>()) root = body->RootObject.get();
  if (!root) root = &organ.transform().root().object();
  if (auto* anim = root->getComponentInChildren<engine::ClipPlayer>()) anim->setEnabled(false);
  view.TutorialInfraredButtonPressed();
  fpsControllerOn(false);
  if (auto* capsule = organ.getComponent<engine::CapsuleCollider>()) {
    capsule->setRadius(kTutorialOrganRadius);
    capsule->setHeight(kTutorialOrganHeight);
  }
}

}  // namespace Footsteps
