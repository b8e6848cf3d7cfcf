/*
 * Runs a sniper rifle as a small state machine that is stepped once a frame, with shots, zoom and
 * reload requests arriving as commands in between. A shot casts a ray from the centre of the view
 * and then either deals its effect at once or freezes the animal and hands view and input to a
 * slow bullet. Commands mostly set gunState, the round counts and Zooming; onFrame then moves the
 * cycle on, eases the field of view and passes sensitivity to the first-person controller. The
 * physics step adds sway around the rest pose saved in onCreate, which must therefore run before
 * anything moves the rifle. Instance, Counter and the zoomed sensitivity are shared by all rifles.
 */
#include "rifle/Gun.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "actors/AnimalMovement.h"
#include "actors/GazelleMovement.h"
#include "actors/Locomotion.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/overlay.h"
#include "level/GameManagerScript.h"
#include "level/LevelManager.h"
#include "platform/first_person_controller.h"
#include "rifle/AnimalInfraredHandling.h"
#include "rifle/Hit_Body.h"
#include "rifle/bulletRotation.h"

namespace Footsteps {

using engine::Vec3;

namespace {

constexpr float kBoltDone = 0.9f;    // normalised bolt time at which the round is chambered
constexpr float kReloadDone = 0.8f;  // normalised reload time at which the magazine is in
constexpr float kPoseFade = 0.5f;    // cross-fade into the bolt and reload clips (seconds)

void playOnce(engine::AudioSource* source, const engine::Ref<engine::AudioClip>& clip) {
  if (source && clip) source->playOneShot(clip);
}

// The animal a body receiver belongs to: its RootObject, else the top of its hierarchy.
engine::SceneObject& animalRoot(rifle::Hit_Body& body) {
  if (engine::SceneObject* root = body.RootObject.get()) return *root;
  return body.transform().root().object();
}

// A bullet-camera shot freezes its animal where it stands: the bullet deals the damage later.
void freezeAnimal(engine::SceneObject& root) {
  if (auto* walk = root.getComponent<actors::AnimalMovement>()) walk->setEnabled(false);
  if (auto* gazelle = root.getComponent<actors::GazelleMovement>()) gazelle->setEnabled(false);
  // So do a predator and a deer: walking on, they would leave the bullet's line.
  for (auto* walk : root.getComponents<actors::Locomotion>()) walk->setEnabled(false);
  if (auto* anim = root.getComponentInChildren<engine::ClipPlayer>()) anim->stop();
  // An agent that is not on the mesh is left as it is, neither stopped nor disabled.
  if (auto* agent = root.getComponent<engine::NavAgent>(); agent && agent->isOnNavMesh()) {
    agent->setStopped(true);
    agent->setEnabled(false);
  }
}

// An alert volume ("stg") crossed by a shot puts its animal into attack mode.
void alertAnimal(engine::SceneObject& volume) {
  // The gazelle component is looked for only when no AnimalMovement is found at or above the
  // volume, so one volume rouses one component.
  if (auto* walk = volume.getComponentInParent<actors::AnimalMovement>())
    walk->Attack = true;
  else if (auto* gazelle = volume.getComponentInParent<actors::GazelleMovement>())
    gazelle->Attack = true;
}

}  // namespace

// --- lifecycle ---

void Gun::onCreate() {
  Counter = 0;
  // The rest pose must be saved before the rifle is lowered below: sway, SetActive and onStart all
  // measure from it.
  rotationTemp = transform().localRotation();
  positionTemp = transform().localPosition();
  // The rifle starts one unit low and rises into place through the idle sway.
  transform().setLocalPosition(positionTemp - engine::kUp);
}

void Gun::onStart() {
  // With several rifles in a scene, the last one to start becomes the live one, until
  // SetActive(true) picks another. The kill count restarts here too, since it is static and would
  // otherwise carry over from the previous level.
  Instance = this;
  Counter = 0;
  if (auto* anim = object().getComponent<engine::ClipPlayer>()) anim->setAnimateOffscreen(true);
  FPSmotor = transform().root().object().getComponentInChildren<platform::FirstPersonController>(true);
  // Only a held rifle rises into place (through the sway, which follows the controller); one that
  // nobody holds, as on a display stand, stays where it was put.
  if (!FPSmotor) transform().setLocalPosition(positionTemp);
  Zooming = false;
  audiosource = object().getComponent<engine::AudioSource>();
  // The camera's field of view at this moment becomes the rest value that unzooming returns to, so
  // it must not be zoomed yet. Without a camera the field's own value stays.
  if (NormalCamera) fovTemp = NormalCamera->fieldOfView();
  AmmoIn = std::min(AmmoIn, 1);
  showCrosshairImg = true;
}

// --- commands ---

void Gun::Zoom() {
  // IndexZoom is left alone, so raising the scope again returns to the level last used.
  Zooming = !Zooming;
  ZoomXrayButton();
}

void Gun::ZoomToggle() {
  // Steps up one level per call and lowers the scope after the last. With three levels, starting
  // from index 0, the calls give 1, 2, then scope down and index 0. With no levels or just one,
  // each call lowers the scope.
  const int next = IndexZoom + 1;
  if (next >= static_cast<int>(ZoomFOVLists.size())) {
    Zooming = false;
    IndexZoom = 0;
  } else {
    IndexZoom = next;
    Zooming = true;
  }
}

void Gun::ZoomDelta(int plus) {
  if (!Active) return;
  // Zero counts as a step down, like a negative value. The index stops at both ends instead of
  // wrapping, and it changes even while the scope is down, taking effect at the next zoom.
  if (plus > 0) {
    if (IndexZoom < static_cast<int>(ZoomFOVLists.size()) - 1) ++IndexZoom;
  } else if (IndexZoom > 0) {
    --IndexZoom;
  }
}

void Gun::Reload() {
  // Accepted only in the ready state, so it cannot cut into a cooldown, a bolt stroke or a running
  // reload. The chambered round and the rest of the magazine are given up here, before the reload
  // begins.
  if (gunState != 0) return;
  Clip = 0;
  AmmoIn = 0;
  gunState = 3;
}

void Gun::SetActive(bool active) {
  Active = active;
  object().setActive(active);
  // The live rifle is the one the hit receivers and the bullet camera read.
  if (active) Instance = this;
  // Runs when the rifle is put away as well as when it is drawn, so it comes back unzoomed and
  // rises from one unit low through the sway. The round counts and gunState are kept across the
  // switch.
  IndexZoom = 0;
  Zooming = false;
  transform().setLocalPosition(positionTemp - engine::kUp);
  if (NormalCamera) NormalCamera->setFieldOfView(fovTemp);
}

void Gun::ActiveSlowMotion() {
  // This scale lasts only until SlowMotionClock first runs. Clearing both flags makes that clock
  // begin with the curved approach.
  engine().time().setScale(0.9f);
  ActionSlowMotion = true;
  CurvyPathEnd = false;
  CloseToHitTarget = false;
}

void Gun::DisableZoomForActionCam() {
  Zooming = false;
  if (ZOOMSlider) ZOOMSlider->setActive(false);
  for (const auto& o : DisableObjsInZooming)
    if (o) o->setActive(true);
}

void Gun::SlowMotionClock() {
  auto& time = engine().time();
  if (time.scale() > 1) {
    time.setScale(1);
  } else {
    // CloseToHitTarget counts only once CurvyPathEnd is set. On the curve the scale is 0.015 +
    // 0.07 = 0.085.
    float scale = 0.015f;
    if (!CurvyPathEnd)
      scale += 0.07f;
    else
      scale += CloseToHitTarget ? 0.05f : 0.4f;
    time.setScale(scale);
  }
  // Shrinking the step with the time scale keeps the number of physics steps per real second about
  // the same: at 0.085 the step is 0.0017 s. With a fixed step, slow motion would move in visible
  // jerks.
  time.setPhysicsStep(time.scale() * 0.02f);
}

// --- the shot ---

bool Gun::centreRay(engine::RayHit& hit, unsigned mask, std::vector<engine::SceneObject*>* alerts) {
  if (!NormalCamera) return false;
  const engine::Vec4 rect = NormalCamera->pixelRect();
  // The rectangle's x and y are its corner and z and w its size, so the centre stays right for a
  // view that covers only part of the screen.
  const engine::ScreenRay ray =
      NormalCamera->screenPointToRay(engine::Vec2(rect.x + rect.z * 0.5f, rect.y + rect.w * 0.5f));
  auto& physics = engine().service<engine::Physics>();
  const float unlimited = std::numeric_limits<float>::infinity();
  // Hits are taken in the order they are returned, and the first one that is not an alert volume
  // ends the search. Volumes behind it are therefore never reported.
  for (const engine::RayHit& h : physics.raycastAll(ray.origin, ray.direction, unlimited, mask)) {
    engine::SceneObject* o = h.object();
    if (!o) continue;
    if (o->compareTag("stg")) {
      // An alert volume never stops a shot; the animal it belongs to hears it.
      if (alerts) alerts->push_back(o);
      continue;
    }
    hit = h;
    return true;
  }
  return false;
}

void Gun::Shoot() {
  if (!Active) return;
  TutorialFirePress();
  // Asked before the gate: a refused shot still takes its turn at the bullet camera.
  if (Zooming && ActionCamTurn(Counter, level::LevelManager::deers, level::LevelManager::totalDeers))
    CanEnableActionCamOrNot();
  // The comparison is strict: with FireRate 0.2 and a shot at 10.0, the next needs a time past
  // 10.2. The very negative initial timefire lets the first shot through.
  if (!(engine().time().now() > timefire + FireRate) || gunState != 0) return;
  if (AmmoIn >= 1) {
    if (FPSmotor) FPSmotor->kick = KickPower;
    playOnce(audiosource.get(), SoundGunFire);
    if (ActionSlowMotion && !engine().hasTemplate(bulletslow)) {
      // Without the slow bullet nothing would give the view back: the shot is an ordinary one.
      engine::log::warningOnce(
          fmt::format("Gun:{}:bulletslow", object().serial()),
          fmt::format("rifle '{}' has no slow bullet ('{}'); its shots skip the bullet camera", name(),
                      bulletslow));
      ActionSlowMotion = false;
    }
    InfraredShotBookkeeping();
    std::vector<engine::SceneObject*> alerts;
    engine::RayHit hit;
    // The volumes are only collected here, because a bullet-camera shot must not rouse the animal
    // it is about to freeze; the ordinary branch alerts them afterwards.
    const bool struck = centreRay(hit, kShotLayers, &alerts);
    if (ActionSlowMotion) {
      if (struck)
        if (auto* body = hit.object()->getComponent<rifle::Hit_Body>()) {
          rifle::bulletRotation::SniperTarget = &animalRoot(*body);
          freezeAnimal(animalRoot(*body));
        }
    } else {
      for (engine::SceneObject* volume : alerts) alertAnimal(*volume);
      if (struck) strike(hit);
      if (!MuzzleFX.empty() && MuzzlePoint && !Zooming) {
        auto& at = MuzzlePoint->transform();
        if (auto* fx = engine().instantiate(MuzzleFX, at.position(), at.rotation(), &at))
          engine().destroy(*fx, 3);
      }
    }
    // Comes after the target is frozen, and switches the player's camera off, so nothing after
    // this point may aim through it.
    if (ActionSlowMotion) handOverToBulletCamera();
    auto* anim = object().getComponent<engine::ClipPlayer>();
    // With ParentAnim the shot pose plays on a separate clip player, but the rifle's own player is
    // still stopped so that a leftover clip does not run on.
    engine::ClipPlayer* pose = ParentAnim ? Shoot_AS50.get() : anim;
    if (anim) anim->stop();
    if (pose) pose->play(ShootPose);
    timefire = cooldowntime = engine().time().now();
    boltout = false;
    if (!SemiAuto) {
      // A bolt-action rifle leaves the chamber empty and goes through states 1, 0 and 2 before it
      // can fire again; the magazine is not touched until the bolt moves.
      gunState = 1;
      AmmoIn -= 1;
    } else {
      // A self-loading rifle spends the chambered round too; an empty magazine leaves it empty.
      EjectShell();
      AmmoIn -= 1;
      if (Clip < 1) {
        // The reload fills only the magazine, so the chamber is still empty afterwards and the
        // ready state then loads it through workBolt, even on a self-loading rifle.
        gunState = 3;
      } else {
        Clip -= 1;
        AmmoIn = 1;
      }
    }
  }
  // Overrides the cooldown set above, so an empty magazine goes straight to reloading; pulling the
  // trigger on an empty rifle also lands here. A self-loading rifle with one round in the magazine
  // and one chambered fires, chambers the last round and requests a reload while still loaded.
  if (Clip < 1) gunState = 3;
}

bool Gun::CanEnableActionCamOrNot() {
  engine::RayHit hit;
  // Assigned either way, so a failed check also clears a flag left from an earlier shot. No alert
  // list is passed, so this test ray rouses no animal.
  ActionSlowMotion =
      centreRay(hit, kShotLayers) && (hit.object()->getComponent<rifle::Hit_Body>() != nullptr ||
                                      hit.object()->getComponent<actors::GazelleMovement>() != nullptr);
  return ActionSlowMotion;
}

void Gun::strike(const engine::RayHit& hit) {
  engine::SceneObject& target = *hit.object();
  if (target.compareTag("preyBody")) return;
  // Once the penalty has been spent, or before it is armed, prey falls through to the ordinary
  // body hit below.
  if (target.compareTag("prey") && !once) {
    if (auto* anim = target.getComponentInParent<engine::ClipPlayer>()) anim->play("Fall");
    once = true;
    // The manager is looked up when the two seconds are over, not now, so one that has gone by
    // then is simply skipped.
    invoke(
        "PreyGameOver",
        [] {
          if (auto* hunt = level::GameManagerScript::Instance.get()) hunt->GameOver();
        },
        2);
    return;
  }
  auto* body = target.getComponent<rifle::Hit_Body>();
  if (!body) return;
  body->KillAnimal();
  if (blood.empty()) return;
  // Attached to the struck object so that the effect moves with the animal.
  if (engine::SceneObject* fx = engine().instantiate(blood, hit.point))
    fx->transform().setParent(&target.transform());
}

void Gun::handOverToBulletCamera() {
  if (Model_ActionCam) Model_ActionCam->setActive(true);
  if (inputControl) inputControl->setEnabled(false);
  Zooming = true;
  engine::RayHit hit;
  // Aimed and spawned while NormalCamera is still in use: this ray and the bullet's position and
  // rotation below are read from it, which is why ShowPlayerView(false) comes last.
  if (centreRay(hit, kShotLayers))
    if (auto* body = hit.object()->getComponent<rifle::Hit_Body>())
      rifle::bulletRotation::SniperTarget = &animalRoot(*body);
  if (ZOOMSlider) ZOOMSlider->setActive(false);
  if (inputControl)
    if (auto* fps = inputControl->object().getComponent<platform::FirstPersonController>())
      fps->setEnabled(false);
  if (auto* hunt = level::GameManagerScript::Instance.get()) hunt->DisableObj();
  if (gameplayGUI) gameplayGUI->setAlpha(0);
  // Arms the prey penalty in strike for later ordinary shots; it starts disarmed.
  once = false;
  if (NormalCamera) {
    auto& screen = engine().service<engine::Screen>();
    const Vec3 centre(static_cast<float>(screen.width() / 2), static_cast<float>(screen.height() / 2), 0.5f);
    engine().instantiate(bulletslow, NormalCamera->screenToWorldPoint(centre),
                         NormalCamera->transform().rotation());
  }
  if (!Muzzle_ActionCam.empty() && MuzzlePoint_ActionCam) {
    auto& at = MuzzlePoint_ActionCam->transform();
    if (auto* fx = engine().instantiate(Muzzle_ActionCam, at.position(), at.rotation()))
      engine().destroy(*fx, 3);
  }
  ShowPlayerView(false);
}

void Gun::ShowPlayerView(bool shown) {
  if (!NormalCamera) return;
  if (transform().isChildOf(NormalCamera->transform()))
    NormalCamera->setEnabled(shown);
  else
    NormalCamera->object().setActive(shown);
}

// --- every frame ---

void Gun::onFrame() {
  // Stands before the Active check so that the clock also runs for a rifle that is not the live
  // one. A bullet that is gone or disabled leaves the time scale untouched.
  if (ActionSlowMotion)
    if (auto* bullet = rifle::bulletRotation::insctance.get(); bullet && bullet->activeAndEnabled())
      SlowMotionClock();
  if (HideGunWhileZooming && FPSmotor && NormalCamera && NormalCamera->enabled()) FPSmotor->HideGun(!Zooming);
  if (!Active) return;
  // Without a clip player the rifle cycles as one whose clips are all missing: it stays usable.
  auto* anim = object().getComponent<engine::ClipPlayer>();
  if (!anim) missingClip("");
  runCycle(anim);
  if (FPSmotor) {
    const float mult = Zooming ? MouseSensitiveZoom : MouseSensitive;
    FPSmotor->sensitivityXMult = FPSmotor->sensitivityYMult = mult;
    FPSmotor->aimSway = Zooming;
  }
  if (NormalCamera) {
    float target = fovTemp;
    if (Zooming && !ZoomFOVLists.empty()) {
      target = engine::at(ZoomFOVLists, IndexZoom, "ZoomFOVLists");
      // Narrower views turn more slowly: with MouseSensitive 1 and a 20 degree level this gives
      // 0.32. The controller was already given its value above, so a new level's sensitivity
      // reaches it on the next frame.
      MouseSensitiveZoom = MouseSensitive * 0.16f / 10 * target;
    }
    if (!Zooming || !ZoomFOVLists.empty()) {
      const float fov = NormalCamera->fieldOfView();
      // Covers a tenth of the remaining gap each frame: from 60 towards 20 it goes to 56, then
      // 52.4. Zooming without any levels skips this and leaves the view as it is.
      NormalCamera->setFieldOfView(fov + (target - fov) * 0.1f);
    }
  }
  // Sounds deepen with slow motion, but never below half pitch: a scale of 0.085 still gives 0.5.
  if (audiosource) audiosource->setPitch(std::max(engine().time().scale(), 0.5f));
  OrganTargeting();
}

// --- the cycle ---

void Gun::runCycle(engine::ClipPlayer* anim) {
  switch (gunState) {
    case 0:
      // A ready rifle with an empty chamber starts its bolt by itself. Each frame handles one
      // state, so after a shot at 10.0 with a 0.8 s cooldown the state turns ready at 10.8 and the
      // bolt moves on the frame after.
      if (AmmoIn < 1) workBolt(anim);
      break;
    case 1:
      if (engine().time().now() >= cooldowntime + CooldownTime) gunState = 0;
      break;
    case 2: boltCycle(anim); break;
    case 3:
      // With nothing in reserve the request is dropped. If chamber and magazine are both empty,
      // the ready state asks again on the next frame, so the reload starts as soon as the reserve
      // has rounds.
      if (!InfinityAmmo && AmmoPack < 1) {
        gunState = 0;
      } else if (!anim || !anim->hasClip(ReloadPose)) {
        // Without the clip the rifle still reloads, at once, and stays usable.
        if (anim) missingClip(ReloadPose);
        gunState = 0;
        refill(anim);
      } else {
        startReload(*anim);
      }
      break;
    case 4:
      // A clip lost during the reload ends it without filling the magazine. If chamber and
      // magazine are both empty, the next request takes the route without a clip and fills at
      // once.
      if (!anim || !anim->hasClip(ReloadPose)) {
        gunState = 0;
      } else if (anim->defaultClip() != ReloadPose) {
        startReload(*anim);
      } else if (clipProgress(*anim, ReloadPose) > kReloadDone) {
        gunState = 0;
        refill(anim);
      }
      break;
    default: gunState = 0; break;
  }
}

void Gun::workBolt(engine::ClipPlayer* anim) {
  if (Clip < 1) {
    gunState = 3;
    return;
  }
  if (!anim || !anim->hasClip(BoltPose)) {
    // Without the clip the round goes in at once and the rifle stays usable.
    if (anim) missingClip(BoltPose);
    Clip -= 1;
    AmmoIn = 1;
    EjectShell();
    return;
  }
  anim->setDefaultClip(BoltPose);
  anim->crossFade(BoltPose, kPoseFade);
  gunState = 2;
  kickScope(20, 0.2f);
  playOnce(audiosource.get(), SoundBoltStart);
  // The round leaves the magazine now but counts as chambered only when boltCycle finishes; in
  // between it is in neither count.
  Clip -= 1;
}

void Gun::boltCycle(engine::ClipPlayer* anim) {
  // A clip player gone mid-cycle counts as a finished bolt clip.
  const float t = anim ? clipProgress(*anim, BoltPose) : 1.0f;
  // boltout allows one case per shot and is cleared only by Shoot, so a bolt stroke after a manual
  // reload throws out no second case. The small counter-kick of the scope depends on the same
  // test. If the clip has already ended, this and the chambering below happen in one frame.
  if (t > BoltTime && !Shell.empty() && ShellSpawn && !boltout) {
    EjectShell();
    boltout = true;
    kickScope(-5, 0.1f);
  }
  if (t > kBoltDone) {
    AmmoIn = 1;
    gunState = 0;
    if (anim) anim->crossFade(IdlePose);
    playOnce(audiosource.get(), SoundBoltEnd);
  }
}

void Gun::startReload(engine::ClipPlayer& anim) {
  anim.setDefaultClip(ReloadPose);
  anim.crossFade(ReloadPose, kPoseFade);
  Zooming = false;
  gunState = 4;
  playOnce(audiosource.get(), SoundReloadStart);
}

void Gun::refill(engine::ClipPlayer* anim) {
  // The rounds left in the old magazine are not returned to the reserve.
  if (InfinityAmmo) {
    Clip = ClipSize;
  } else {
    // A short reserve gives a partial magazine: 12 rounds left with ClipSize 30 gives Clip 12 and
    // an empty reserve. The lower bound keeps a negative reserve from producing a negative
    // magazine.
    Clip = std::max(0, std::min(AmmoPack, ClipSize));
    AmmoPack -= Clip;
  }
  if (Clip >= 1) {
    if (anim) anim->crossFade(IdlePose);
    playOnce(audiosource.get(), SoundReloadEnd);
  }
}

float Gun::clipProgress(const engine::ClipPlayer& anim, const std::string& clip) const {
  // A clip that has run to its end and stopped counts as complete: a long frame can carry it past
  // the end between two looks.
  return anim.isPlaying(clip) ? anim.normalizedTime(clip) : 1.0f;
}

void Gun::kickScope(float roll, float kick) {
  // Without the scope up the bolt does not move the view at all.
  if (!Zooming || !FPSmotor) return;
  FPSmotor->cameraRollOffset = Vec3(0, 0, roll);
  FPSmotor->kick = kick;
}

void Gun::missingClip(const std::string& clip) {
  // An empty name stands for the whole clip player.
  const std::string what = clip.empty() ? std::string("clip player") : fmt::format("'{}' clip", clip);
  engine::log::warningOnce(fmt::format("Gun:{}:{}", object().serial(), clip),
                           fmt::format("rifle '{}' has no {}; it cycles without it", name(), what));
}

void Gun::EjectShell() {
  if (Shell.empty() || !ShellSpawn) return;
  auto& at = ShellSpawn->transform();
  engine::SceneObject* shell = engine().instantiate(Shell, at.position(), at.rotation());
  if (!shell) return;
  if (auto* body = shell->getComponent<engine::Rigidbody>()) {
    auto& random = engine().random();
    const Vec3 spin(random.range(0.0f, 360.0f), random.range(0.0f, 360.0f), random.range(0.0f, 360.0f));
    body->addForce(at.right() * 2.0f);
    body->addTorque(spin * 10.0f);
  }
  engine().destroy(*shell, 5);
}

// --- every physics step: idle sway ---

void Gun::onPhysicsStep() {
  if (!FPSmotor || !Active) return;
  const float dt = engine().time().delta();
  // Half the walking speed picks the sway: 5 m/s gives 2.5 and the wide, fast one, while values
  // from 1 to 2 keep the defaults. Below 1 the frequency is 0, so the rifle rests still, 0.05 *
  // 0.3 = 0.015 above its rest position.
  const float speed = std::clamp(glm::length(FPSmotor->velocity()) * 0.5f, 0.0f, 10.0f);
  float amplitude = 0.1f, frequency = 1;
  if (speed > 2) {
    amplitude = 0.2f;
    frequency = 1.4f;
  } else if (speed < 1) {
    amplitude = 0.05f;
    frequency = 0;
  }
  const float t = static_cast<float>(engine().time().now());
  const Vec3 target = positionTemp + Vec3(amplitude * std::sin(frequency * t * 5) * 0.2f,
                                          amplitude * std::cos(frequency * t * 10) * 0.3f, 0);
  // At a 0.02 s step the rifle closes 8 percent of the gap each time, which is also what lifts it
  // from its lowered start. The clamp stops a long step from overshooting the target.
  const float follow = std::clamp(4 * dt, 0.0f, 1.0f);
  transform().setLocalPosition(glm::mix(transform().localPosition(), target, follow));
  const engine::Vec2 look = FPSmotor->lookDelta();
  const Vec3 euler =
      engine::eulerFromQuat(rotationTemp) + Vec3(look.x, look.y, FPSmotor->moveDirection().x * 7);
  const float turn = std::clamp(3 * dt, 0.0f, 1.0f);
  transform().setLocalRotation(glm::slerp(transform().localRotation(), engine::quatFromEuler(euler), turn));
}

// --- crosshair ---

void Gun::onOverlay() {
  // During a bullet-camera shot the scope overlay is neither shown nor hidden here and keeps the
  // state it had.
  if (!Active || !NormalCamera || !NormalCamera->enabled() || ActionSlowMotion) return;
  if (Zooming) {
    if (CrosshairZoom) CrosshairZoom->setActive(true);
    return;
  }
  if (CrosshairImg && showCrosshairImg) {
    auto texture = CrosshairImg.weak().lock();
    auto& screen = engine().service<engine::Screen>();
    const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    auto& overlay = engine().service<engine::Overlay>();
    // The overlay colour is shared with whatever draws next, so it is put back after the
    // crosshair.
    const engine::Vec4 before = overlay.color();
    overlay.setColor(engine::Vec4(1, 1, 1, 0.8f));
    overlay.drawTexture(engine::Rect{(static_cast<float>(screen.width()) - w) / 2,
                                     (static_cast<float>(screen.height()) - h) / 2, w, h},
                        texture);
    overlay.setColor(before);
  }
  if (CrosshairZoom) CrosshairZoom->setActive(false);
}

// --- fields and names ---

void Gun::fields(engine::Fields& f) {
  ENGINE_FIELD(f, ActionSlowMotion);
  ENGINE_FIELD(f, CurvyPathEnd);
  ENGINE_FIELD(f, CloseToHitTarget);
  ENGINE_FIELD(f, Muzzle_ActionCam);
  ENGINE_FIELD(f, Model_ActionCam);
  ENGINE_FIELD(f, MuzzlePoint_ActionCam);
  ENGINE_FIELD(f, gameplayGUI);
  ENGINE_FIELD(f, bulletslow);
  ENGINE_FIELD(f, once);
  ENGINE_FIELD(f, Active);
  ENGINE_FIELD(f, ParentAnim);
  ENGINE_FIELD(f, Shoot_AS50);
  ENGINE_FIELD(f, Shell);
  ENGINE_FIELD(f, ShellSpawn);
  ENGINE_FIELD(f, MuzzlePoint);
  ENGINE_FIELD(f, MuzzleFX);
  ENGINE_FIELD(f, NormalCamera);
  ENGINE_FIELD(f, FireRate);
  ENGINE_FIELD(f, KickPower);
  ENGINE_FIELD(f, ZoomFOVLists);
  ENGINE_FIELD(f, IndexZoom);
  ENGINE_FIELD(f, CooldownTime);
  ENGINE_FIELD(f, BoltTime);
  ENGINE_FIELD(f, CrosshairZoom);
  ENGINE_FIELD(f, HideGunWhileZooming);
  ENGINE_FIELD(f, SoundGunFire);
  ENGINE_FIELD(f, SoundBoltEnd);
  ENGINE_FIELD(f, SoundBoltStart);
  ENGINE_FIELD(f, SoundReloadStart);
  ENGINE_FIELD(f, SoundReloadEnd);
  ENGINE_FIELD(f, MouseSensitive);
  ENGINE_FIELD(f, Zooming);
  ENGINE_FIELD(f, SemiAuto);
  ENGINE_FIELD(f, InfinityAmmo);
  ENGINE_FIELD(f, Clip);
  ENGINE_FIELD(f, ClipSize);
  ENGINE_FIELD(f, AmmoIn);
  ENGINE_FIELD(f, AmmoPack);
  ENGINE_FIELD(f, fovTemp);
  ENGINE_FIELD(f, IdlePose);
  ENGINE_FIELD(f, ShootPose);
  ENGINE_FIELD(f, ReloadPose);
  ENGINE_FIELD(f, BoltPose);
  ENGINE_FIELD(f, FPSmotor);
  ENGINE_FIELD(f, ZOOMSlider);
  ENGINE_FIELD(f, DisableObjsInZooming);
  ENGINE_FIELD(f, blood);
  // A layer mask is listed as a whole number; one outside the 32 layers' range keeps the mask.
  long long organLayers = InternalOrgan;
  // Passed as a wider signed number so that a bad value can be seen before it is narrowed: cast
  // directly, -1 would turn into a mask of all 32 layers.
  f("InternalOrgan", organLayers);
  if (organLayers >= 0 && organLayers <= static_cast<long long>(engine::kAllLayers))
    InternalOrgan = static_cast<unsigned>(organLayers);
  else
    engine::log::warning("rifle '{}': InternalOrgan {} is not a layer mask; kept {}", name(), organLayers,
                         InternalOrgan);
  ENGINE_FIELD(f, InternalOrganAtTarget);
  ENGINE_FIELD(f, InternalOrganAnimal_AtTarget);
  ENGINE_FIELD(f, AnimalShootNotInternalOrgan);
}

const engine::MessageTableBase* Gun::messageTable() const {
  // Built once on first use and kept for the whole run, so the returned pointer stays valid. An
  // operation missing from this table cannot be reached by name through it.
  static const engine::MessageTable<Gun> table{{"Shoot", &Gun::Shoot},
                                               {"Zoom", &Gun::Zoom},
                                               {"ZoomToggle", &Gun::ZoomToggle},
                                               {"ZoomDelta", &Gun::ZoomDelta},
                                               {"Reload", &Gun::Reload},
                                               {"SetActive", &Gun::SetActive},
                                               {"ActiveSlowMotion", &Gun::ActiveSlowMotion},
                                               {"DisableZoomForActionCam", &Gun::DisableZoomForActionCam}};
  return &table;
}

}  // namespace Footsteps
