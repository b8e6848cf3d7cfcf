/*
 * Switches the X-ray view on and off and keeps button picture, camera looks, animal skins and
 * organ camera in step. A press is decided by the picture the button shows, and InfraredOn() and
 * InfraredOFF() each set the picture that makes the next press do the opposite. While the view is
 * on, onFrame() copies the player's field of view to the organ camera. The tutorial shows one
 * button copy with its hand at a time, started by a delayed call and moved on by the button
 * methods.
 */
#include "rifle/infrared.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/effects.h"
#include "engine/ui/graphic.h"
#include "level/GameManagerScript.h"
#include "rifle/AnimalInfraredHandling.h"
#include "rifle/Gun.h"

namespace rifle {
namespace {

constexpr float kTutorialDelay = 1;  // game seconds from scene start to the tutorial's first step
constexpr int kTutorialSteps = 3;    // fire, zoom, X-ray

void show(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (o) o->setActive(on);
}

// Entry `index` of a tutorial array; a missing entry is a content error naming the array.
engine::SceneObject* entry(const std::vector<engine::Ref<engine::SceneObject>>& v, int index,
                           const char* what) {
  return engine::at(v, index, what).get();
}

}  // namespace

// --- lifecycle ---

void infrared::onCreate() {
  engine::log::debug("THIS");
  Instance = this;
  audioSource = object().getComponent<engine::AudioSource>();
}

void infrared::onStart() {
  // Has to happen before the view is first switched on, because InfraredOn() hands this shader to
  // each registered animal.
  shaderTransparent = engine::findShader(engine::shader_names::kTransparentDiffuse);
  invoke("CheckItsTutorialOrNot", kTutorialDelay);
}

void infrared::onDestroy() {
  // Another instance may have registered itself since, so only this one's own registration is
  // cleared.
  if (Instance.get() == this) Instance.reset();
}

void infrared::onFrame() {
  if (!InfraredIsOn || !CameraInternalOrgan || !CameraInternalOrgan->activeInHierarchy()) return;
  Footsteps::Gun* rifle = Footsteps::Gun::Instance.get();
  // During the bullet camera the organ camera simply keeps the last field of view it was given.
  if (rifle && rifle->ActionSlowMotion) return;
  auto* organs = CameraInternalOrgan->getComponent<engine::Camera>();
  // The rifle's NormalCamera comes first; the main camera stands in when there is no rifle or its
  // reference is empty.
  engine::Camera* view = rifle && rifle->NormalCamera ? rifle->NormalCamera.get() : engine::Camera::main();
  // The organs zoom with the scope.
  if (organs && view && view != organs) organs->setFieldOfView(view->fieldOfView());
}

// --- the button and the view ---

void infrared::InfraredButton() {
  // Comes before the picture checks, so the fire copy is shown again even if the button has no
  // image. In the tutorial, switching the view on hides it again with the other copies.
  if (!ButtonObjs.empty())
    if (engine::SceneObject* fire = ButtonObjs.front().get(); fire && !fire->activeSelf())
      fire->setActive(true);
  auto* image = InfraredButtonObj ? InfraredButtonObj->getComponent<engine::Image>() : nullptr;
  if (!image || !image->sprite()) return;
  // The comparison is by sprite object, not by content: a picture that is neither of the two makes
  // the press do nothing. DefaultTexture is tested first, so if both references held the same
  // sprite, each press would switch the view on.
  if (image->sprite() == DefaultTexture) {
    // The sound belongs to the press; calling InfraredOn() directly is silent.
    if (audioSource && InfraredSound) audioSource->playOneShot(InfraredSound, 1);
    InfraredOn();
  } else if (image->sprite() == ClickTexture) {
    InfraredOFF();
  }
}

void infrared::InfraredOn() {
  if (auto* hunt = level::GameManagerScript::Instance.get()) hunt->DisableObj();
  setButtonPicture(ClickTexture);
  InfraredIsOn = true;
  // The tutorial swaps its pointers for the text. Elsewhere only the X-ray hand goes, and the size
  // test keeps index 2 within the array.
  if (InfraredTutorial) {
    show(TutorialText.empty() ? nullptr : TutorialText.front(), true);
    TutorialDeactivePointingHandAndButtons();
  } else if (PointingHandsObj.size() > 2) {
    show(PointingHandsObj[2], false);
  }
  setLooks(true);
  for (const auto& animal : Animals)
    if (animal) {
      animal->SeeThroughSkin(shaderTransparent);
      // This is the animal's own InfraredOn(), not a recursive call.
      animal->InfraredOn();
      checkOrgans(*animal);
    }
  show(CameraInternalOrgan, true);
}

void infrared::InfraredOFF() {
  if (auto* hunt = level::GameManagerScript::Instance.get()) hunt->EnableObj();
  setButtonPicture(DefaultTexture);
  InfraredIsOn = false;
  setLooks(false);
  for (const auto& animal : Animals)
    if (animal) {
      animal->RestoreSkin(shaderDefault);
      animal->InfraredOff();
    }
  show(CameraInternalOrgan, false);
}

// An animal without an organ of the kinds the level asks for cannot be organ-shot: reported once
// per animal, the hunt goes on (a body kill of it fails the level, as any body kill does).
void infrared::checkOrgans(AnimalInfraredHandling& animal) {
  if (!Heart && !Lung && !Brain) return;
  // One organ of any requested kind is enough. With Heart and Lung asked for, an animal with no
  // heart and one lung passes here and is not reported.
  if ((Heart && animal.organCount("Heart") > 0) || (Lung && animal.organCount("Lung") > 0) ||
      (Brain && animal.organCount("Brain") > 0))
    return;
  // insert() gives false for a serial already in the set, so switching the view on again does not
  // repeat the report.
  if (!organsReported_.insert(animal.object().serial()).second) return;
  // Each kind brings its own leading space, so Heart and Brain give " Heart Brain", which fits
  // straight after the colon of the message.
  const std::string kinds =
      std::string(Heart ? " Heart" : "") + (Lung ? " Lung" : "") + (Brain ? " Brain" : "");
  engine().guard(this, "X-ray view", [&] {
    engine::contentFail(fmt::format("animal '{}' has no organ of the kind this level asks for:{}",
                                    animal.object().name(), kinds));
  });
}

void infrared::setButtonPicture(const std::shared_ptr<engine::Sprite>& picture) {
  if (!InfraredButtonObj) return;
  if (auto* image = InfraredButtonObj->getComponent<engine::Image>()) image->setSprite(picture);
}

// The looks belong to the player's view (the camera tagged "MainCamera"), which gets them the first
// time they are switched on; the organ camera draws its organs over them untinted.
void infrared::setLooks(bool on) {
  engine::SceneObject* view = engine().findWithTag("MainCamera");
  if (!view) return;
  auto* heat = view->getComponent<engine::InfraredEffect>();
  auto* night = view->getComponent<engine::NightVisionEffect>();
  // The effects are added only on this path and found again on later calls, so repeated switching
  // does not stack copies. Switching off leaves a view without them untouched.
  if (on) {
    if (!heat) heat = &view->addComponent<engine::InfraredEffect>();
    if (!night) night = &view->addComponent<engine::NightVisionEffect>();
    heat->turnOn();
    night->turnOn(engine::NightVisionPreset::Full, 0);
    return;
  }
  if (heat) heat->turnOff();
  if (night) night->turnOff();
}

// --- the tutorial ---

void infrared::CheckItsTutorialOrNot() {
  // The steps do not follow array order: zoom is entry 1, then X-ray is entry 2, and fire is entry
  // 0.
  if (InfraredTutorial) tutorialStep(1);
}

void infrared::TutorialZoomButtonPressed() {
  if (InfraredTutorial) tutorialStep(2);
}

void infrared::TutorialInfraredButtonPressed() {
  // InfraredTutorial is not tested here, so whoever calls this needs three entries in both arrays,
  // whatever the level.
  show(TutorialText.empty() ? nullptr : TutorialText.front(), false);
  tutorialStep(0);
}

// Firing is the last step: everything is hidden and no further step is shown.
void infrared::TutorailFireButtonPressed() { TutorialDeactivePointingHandAndButtons(); }

void infrared::TutorialDeactivePointingHandAndButtons() {
  for (const auto& o : ButtonObjs) show(o, false);
  for (const auto& o : PointingHandsObj) show(o, false);
}

void infrared::tutorialStep(int index) {
  for (int i = 0; i < kTutorialSteps; ++i) {
    // Both entries are fetched before either is switched. With index 2 and arrays of two, entries
    // 0 and 1 are already hidden when i = 2 raises the content error. An entry that exists but is
    // empty is skipped.
    engine::SceneObject* button = entry(ButtonObjs, i, "ButtonObjs");
    engine::SceneObject* hand = entry(PointingHandsObj, i, "PointingHandsObj");
    if (button) button->setActive(i == index);
    if (hand) hand->setActive(i == index);
  }
}

// --- fields and names ---

void infrared::fields(engine::Fields& f) {
  ENGINE_FIELD(f, Brain);
  ENGINE_FIELD(f, Heart);
  ENGINE_FIELD(f, Lung);
  ENGINE_FIELD(f, Animals);
  ENGINE_FIELD(f, CameraInternalOrgan);
  ENGINE_FIELD(f, InfraredIsOn);
  ENGINE_FIELD(f, InfraredButtonObj);
  ENGINE_FIELD(f, EnableInfraredInGame);
  ENGINE_FIELD(f, InfraredTutorial);
  ENGINE_FIELD(f, ButtonObjs);
  ENGINE_FIELD(f, PointingHandsObj);
  ENGINE_FIELD(f, TutorialText);
  ENGINE_FIELD(f, InfraredShoot);
  ENGINE_FIELD(f, OrganShoot);
  ENGINE_FIELD(f, InfraredSound);
}

const engine::MessageTableBase* infrared::messageTable() const {
  // Built on the first call and shared by all instances. The keys are the names that messages are
  // matched by, so their spelling has to stay in line with the senders.
  static const engine::MessageTable<infrared> table{
      {"InfraredButton", &infrared::InfraredButton},
      {"InfraredOn", &infrared::InfraredOn},
      {"InfraredOFF", &infrared::InfraredOFF},
      {"CheckItsTutorialOrNot", &infrared::CheckItsTutorialOrNot},
      {"TutorialZoomButtonPressed", &infrared::TutorialZoomButtonPressed},
      {"TutorialInfraredButtonPressed", &infrared::TutorialInfraredButtonPressed},
      {"TutorailFireButtonPressed", &infrared::TutorailFireButtonPressed},
      {"TutorialDeactivePointingHandAndButtons", &infrared::TutorialDeactivePointingHandAndButtons}};
  return &table;
}

}  // namespace rifle
