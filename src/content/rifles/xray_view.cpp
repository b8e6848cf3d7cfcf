/*
 * Builds the X-ray view: a second camera that draws the organs over the player's view, the button
 * that switches it, and tutorial copies of the three controls with pointing hands and a hint. The
 * infrared component on the root receives pointers to these pieces, which start inactive. Presses
 * look up the rifle holder or the infrared component through its Instance at that moment, so
 * neither has to exist when the buttons are made.
 */
#include "content/rifles/xray_view.h"

#include <functional>
#include <string>

#include "content/animals/hit_region.h"
#include "content/toolkit/art_library.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "rifle/GunHanddle.h"
#include "rifle/infrared.h"

namespace content {
namespace {

using engine::SceneObject;
using engine::Vec2;

constexpr Vec2 kButtonSize{120, 120};
constexpr Vec2 kHandSize{48, 48};

// The right-edge slots of the three controls, top to bottom: X-ray, zoom, fire.
Vec2 slot(int index) {
  // The index must be 0 to 2. Slots are 150 units apart and buttons 120 tall, which leaves 30
  // between neighbours.
  constexpr float kY[] = {-90, 60, 210};  // fire, zoom, X-ray
  return Vec2(-100, kY[index]);
}

SceneObject& uiObject(engine::Engine& engine, SceneObject& parent, const std::string& name, Vec2 at,
                      Vec2 size) {
  SceneObject& o = engine.createObject(name, &parent.transform());
  // Anchored to the middle of the right edge with a centred pivot, so a negative x moves inward:
  // at -100 a 120-wide button ends 40 units from the edge.
  o.addComponent<engine::UIRect>().set(Vec2(1, 0.5f), Vec2(1, 0.5f), Vec2(0.5f), at, size);
  return o;
}

std::shared_ptr<engine::Sprite> sprite(engine::Engine& engine, const char* name) {
  auto& art = engine.service<kit::ArtLibrary>();
  // Null when the library has no such picture, so a missing one is never requested.
  return art.hasSprite(name) ? art.sprite(name) : nullptr;
}

// A pressable picture that runs `action`.
SceneObject& control(engine::Engine& engine, SceneObject& parent, const std::string& name, Vec2 at,
                     std::shared_ptr<engine::Sprite> picture, std::function<void()> action) {
  SceneObject& o = uiObject(engine, parent, name, at, kButtonSize);
  o.addComponent<engine::Image>().setSprite(std::move(picture));
  o.addComponent<engine::Button>().onClick.add(std::move(action));
  return o;
}

void withHolder(void (Footsteps::GunHanddle::*op)()) {
  // With no holder present the press does nothing.
  if (auto* holder = Footsteps::GunHanddle::Instance.get()) (holder->*op)();
}

SceneObject& organCamera(engine::Engine& engine, SceneObject& viewCamera) {
  SceneObject& o = engine.createObject("CameraInternalOrgan", &viewCamera.transform());
  auto& camera = o.addComponent<engine::Camera>();
  camera.setCullingMask(1u << kOrganLayer);
  // Clearing depth alone keeps the picture the view camera has drawn, while its depths no longer
  // hide the organs behind skin.
  camera.setClearMode(engine::ClearMode::DepthOnly);
  if (auto* view = viewCamera.getComponent<engine::Camera>()) {
    // One step above the view camera, so the organs are drawn after it. The lens values match so
    // that both pictures line up; they are copied once, here.
    camera.setDepth(view->depth() + 1);
    camera.setFieldOfView(view->fieldOfView());
    camera.setNearClip(view->nearClip());
    camera.setFarClip(view->farClip());
  }
  o.setActive(false);
  return o;
}

void tutorial(engine::Engine& engine, SceneObject& canvas, rifle::infrared& view) {
  using Op = void (Footsteps::GunHanddle::*)();
  const Op ops[] = {&Footsteps::GunHanddle::Shoot, &Footsteps::GunHanddle::Zoom};
  const char* names[] = {"Fire", "Zoom", "XRay"};
  const char* kPictures[] = {"Button/Fire", "Button/Scope1", "XRay/Off"};
  for (int i = 0; i < 3; ++i) {
    std::function<void()> action;
    // The ops table holds just Shoot and Zoom; the third control must take the other branch.
    if (i < 2)
      action = [op = ops[i]] { withHolder(op); };
    else
      action = [] {
        if (auto* xray = rifle::infrared::Instance.get()) xray->InfraredButton();
      };
    SceneObject& copy = control(engine, canvas, std::string("Tutorial") + names[i], slot(i),
                                sprite(engine, kPictures[i]), std::move(action));
    copy.setActive(false);
    // Buttons and hands are appended in the same order (fire, zoom, X-ray), so one index picks a
    // matching pair.
    view.ButtonObjs.emplace_back(&copy);
    // Centred 110 units left of the button: the hand's right edge is at -186 and the button's left
    // edge at -160, a gap of 26.
    SceneObject& hand =
        uiObject(engine, canvas, std::string("Hand") + names[i], slot(i) - Vec2(110, 0), kHandSize);
    hand.addComponent<engine::Image>().setSprite(sprite(engine, "Hand/Point"));
    // Keeps the hand from catching presses.
    hand.getComponent<engine::Image>()->setRaycastTarget(false);
    hand.setActive(false);
    view.PointingHandsObj.emplace_back(&hand);
  }
  SceneObject& text = engine.createObject("TutorialText", &canvas.transform());
  text.addComponent<engine::UIRect>().set(Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -40),
                                          Vec2(700, 60));
  auto& label = text.addComponent<engine::Label>();
  label.setText("Rest the crosshair on the organ");
  label.setFontSize(30);
  label.setAlignment(engine::TextAlign::MiddleCenter);
  text.setActive(false);
  view.TutorialText.emplace_back(&text);
}

}  // namespace

rifle::infrared& addXrayView(engine::Engine& engine, SceneObject& viewCamera) {
  SceneObject& root = engine.createObject("XRayView");
  auto& voice = root.addComponent<engine::AudioSource>();
  voice.setPlayOnAwake(false);
  auto& view = root.addComponent<rifle::infrared>();
  view.EnableInfraredInGame = false;
  // The sound is optional: it is fetched only if already loaded.
  if (engine.assets().loaded("ScopeZoom"))
    view.InfraredSound = engine.assets().load<engine::AudioClip>("ScopeZoom");
  view.CameraInternalOrgan = &organCamera(engine, viewCamera);
  view.DefaultTexture = sprite(engine, "XRay/Off");
  view.ClickTexture = sprite(engine, "XRay/On");

  SceneObject& canvas = engine.createObject("XRayCanvas", &root.transform());
  // Above the scope overlay (10) and the objective (12): the button shows only while scoped.
  canvas.addComponent<engine::Canvas>().setSortOrder(13);
  // Reads DefaultTexture, so the pictures must be assigned before this call.
  SceneObject& button = control(engine, canvas, "InfraredButton", slot(2), view.DefaultTexture, [] {
    if (auto* xray = rifle::infrared::Instance.get()) xray->InfraredButton();
  });
  button.setActive(false);
  view.InfraredButtonObj = &button;
  tutorial(engine, canvas, view);
  return view;
}

}  // namespace content
