/*
 * Drives the bullet of a slow-motion shot from launch to the return of normal play. Each frame
 * checks for a miss, detaches parts on request, probes ahead with a ray, frees the camera near the
 * target and spins the models, while the physics step pushes the bullet on. The ray or the trigger
 * can find a hit, and both schedule the end after a short delay; a miss or scenery ends it at
 * once. These paths meet in DisableActionCam(), where ended_ lets time, listeners, controls and
 * interface be restored once.
 */
#include "rifle/bulletRotation.h"

#include "engine/animation/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "level/GameManagerScript.h"
#include "platform/first_person_controller.h"
#include "rifle/Gun.h"
#include "rifle/Hit_Body.h"

namespace rifle {

namespace {
constexpr int kSideBloodLayer = 12;

engine::SceneObject* childObject(const engine::Transform& t, int index) {
  engine::Transform* c = t.child(index);
  return c ? &c->object() : nullptr;
}

void setListener(engine::SceneObject* o, bool on) {
  if (!o) return;
  if (auto* listener = o->getComponent<engine::AudioListener>()) listener->setEnabled(on);
}

void release(engine::Ref<engine::SceneObject>& part) {
  if (part) part->transform().setParent(nullptr, true);
}
}  // namespace

void bulletRotation::onCreate() {
  insctance = this;
  rigid = object().getComponent<engine::Rigidbody>();
  // The order of the children is fixed by the content: 0 is the bullet model, 1 holds the camera
  // that freeCamera() and unparent() detach, and 2 goes to MycameraPos.
  MycameraPos = childObject(transform(), 2);
  bullet = childObject(transform(), 0);
  startTime_ = engine().time().now();
  // The bullet camera's listener is the one heard while it flies.
  if (auto* gun = Footsteps::Gun::Instance.get(); gun && gun->NormalCamera)
    setListener(&gun->NormalCamera->object(), false);
}

void bulletRotation::onDestroy() {
  // A bullet taken away with its scene never leaves the game in slow motion.
  if (!ended_) {
    // Skipped after DisableActionCam(), which has already restored both; a second restore could
    // overwrite a time scale set since.
    engine().time().setScale(1);
    engine().time().setPhysicsStep(kNormalPhysicsStep);
  }
  // Cleared only while it still names this bullet, so a newer bullet stays registered.
  if (insctance.get() == this) insctance.reset();
}

void bulletRotation::onPhysicsStep() {
  if (rigid) rigid->addForce(transform().forward() * kPushForce);
}

void bulletRotation::onFrame() {
  if (ended_) return;
  // The rifle runs the slow-motion clock while this bullet lives.
  auto* gun = Footsteps::Gun::Instance.get();
  // A bullet that touched nothing in time, or left the terrain, is a miss: control comes back now.
  if (!EnemyHit && !ending() && (engine().time().now() - startTime_ >= MissTime || leftTerrain())) {
    // Not reached once a hit is recorded, so the time limit cannot cut the hit's closing moment
    // short.
    DisableActionCam();
    return;
  }
  // Both flags are one-shot requests, cleared as soon as the part is detached.
  if (one) {
    unparenntbullet();
    one = false;
  }
  if (two) {
    unparenntbullet2();
    two = false;
  }
  if (gun && gun->CurvyPathEnd) {
    // Target is taken from SniperTarget once, at the end of the path, and from then on closeIn()
    // runs.
    if (OnlyOnce) {
      Target = SniperTarget;
      OnlyOnce = false;
    }
    bulletRotationSpeed = 30;
    if (BulletSound) BulletSound->setPitch(2);
  }
  if (HitOnce) lookAhead();
  // If lookAhead() has just ended the shot, Target is empty again and this is skipped.
  if (Target) closeIn();
  spin();
}

void bulletRotation::lookAhead() {
  engine::RayHit hit;
  auto& physics = engine().service<engine::Physics>();
  if (!physics.raycast(transform().position(), transform().forward(), hit, kLookAhead, bulletRayCast,
                       engine::QueryTriggers::Ignore))
    return;
  silence();
  if (hit.object() && hit.object()->getComponent<Hit_Body>()) {
    Target = SniperTarget;
    // HitOnce stays set here, so later frames can arrive again; requestEnd() drops a request while
    // an end is pending.
    requestEnd(Shootgun ? 0.1f : 0.3f);
    EnemyHit = true;
    return;
  }
  // Scenery before any animal: the slow motion ends at once and the animal is unharmed.
  if (!EnemyHit) DisableActionCam();
  // Scenery met after a hit leaves the pending end alone and just stops the probing.
  HitOnce = false;
}

void bulletRotation::closeIn() {
  const float d = glm::length(Target->transform().position() - transform().position());
  // The range is 2 units with Shootgun set and 5 without; farther out this method leaves the
  // camera attached.
  if (d > (Shootgun ? 2.0f : 5.0f)) return;
  if (UnChildBulletCamera) {
    silence();
    freeCamera();
  }
  if (Cam && (Shootgun || bulletpart1) && bulletpart1) Cam->transform().lookAt(bulletpart1->transform());
}

void bulletRotation::spin() {
  for (auto* model : {bullet.get(), Bullet2ForRifle.get(), Bullet3ForRifle.get()}) {
    if (!model) continue;
    engine::Vec3 e = model->transform().localEuler();
    // Added per frame, not per second: at 30 degrees a full turn takes 12 frames.
    e.z += bulletRotationSpeed;
    model->transform().setLocalEuler(e);
  }
}

void bulletRotation::freeCamera() {
  if (auto* gun = Footsteps::Gun::Instance.get()) gun->CloseToHitTarget = true;
  if (engine::SceneObject* holder = childObject(transform(), 1)) Cam = childObject(holder->transform(), 0);
  // Once detached, the camera no longer moves or goes away with the bullet, so DisableActionCam()
  // destroys it separately.
  if (Cam) Cam->transform().setParent(nullptr, true);
  UnChildBulletCamera = false;
}

void bulletRotation::unparenntbullet() {
  engine::log::debug("unparent");
  release(bulletpart1);
}

void bulletRotation::unparenntbullet2() { release(bulletpart2); }

// Detaches the camera as freeCamera() does, but leaves the rifle's CloseToHitTarget alone and
// keeps Cam when no camera is found.
void bulletRotation::unparent() {
  if (engine::SceneObject* holder = childObject(transform(), 1))
    if (engine::SceneObject* cam = childObject(holder->transform(), 0)) {
      Cam = cam;
      cam->transform().setParent(nullptr, true);
    }
  UnChildBulletCamera = false;
}

void bulletRotation::silence() {
  if (BulletSound) BulletSound->stop();
}

void bulletRotation::requestEnd(float delay) {
  // The first request wins: a pending end at 0.3 seconds is not moved by a later one. The string
  // must match the key in messageTable().
  if (!ending()) invoke("DisableActionCam", delay);
}

// On the ground means over some terrain's grid and not below its surface; a scene without terrain
// leaves the miss to the time limit.
bool bulletRotation::leftTerrain() const {
  auto terrains = engine().findAll<engine::TerrainCollider>();
  if (terrains.empty()) return false;
  const engine::Vec3 p = transform().position();
  for (const auto* t : terrains) {
    if (!t->valid()) continue;
    const engine::Vec3 local = t->transform().inverseTransformPoint(p);
    // Grid points outnumber cells by one: 101 columns with cell size 2 span 200 units.
    const float width = static_cast<float>(t->cols() - 1) * t->cellSize();
    const float depth = static_cast<float>(t->rows() - 1) * t->cellSize();
    if (local.x >= 0 && local.x <= width && local.z >= 0 && local.z <= depth &&
        local.y >= t->heightAt(local.x, local.z))
      return false;
  }
  return true;
}

void bulletRotation::onTriggerEnter(engine::Collider& other) {
  auto* body = other.object().getComponent<Hit_Body>();
  // OnlyOnceHit makes a bullet that crosses several body colliders deliver one kill.
  if (!body || !OnlyOnceHit || ended_) return;
  OnlyOnceHit = false;
  engine::log::info("HIT BODY");
  silence();
  Target = SniperTarget;
  // Must run before the shot ends: KillAnimal() reads the rifle's ActionSlowMotion, which
  // DisableActionCam() clears, to choose the bullet-camera death.
  body->KillAnimal();
  engine::SceneObject* root = Target ? Target.get() : body->RootObject.get();
  if (root)
    if (auto* anim = root->getComponentInChildren<engine::ClipPlayer>(true)) {
      engine::log::info("ANIM {}", anim->name());
      // The X-ray tutorial freezes an animal by disabling its clip player, so it is enabled before
      // the fall is played.
      anim->setEnabled(true);
      anim->play("Fall");
    }
  placeBlood(other);
  requestEnd(0.3f);
  EnemyHit = true;
}

void bulletRotation::placeBlood(engine::Collider& struck) {
  if (blood.empty()) return;
  engine::SceneObject* fx = engine().instantiate(blood, transform().position());
  // Emptied after use, so one bullet places at most one effect.
  blood.clear();
  if (!fx) return;
  engine::Transform& at = struck.transform();
  if (struck.object().layer() == kSideBloodLayer) {
    // On this layer the effect shifts 0.4 units against its own right axis and hangs from the
    // struck object's grandparent, or from the object itself if there is none.
    fx->transform().setPosition(fx->transform().position() - fx->transform().right() * 0.4f);
    engine::Transform* grand = at.parent() ? at.parent()->parent() : nullptr;
    fx->transform().setParent(grand ? grand : &at, true);
  } else {
    fx->transform().setParent(&at, true);
  }
}

void bulletRotation::DisableActionCam() {
  auto* gun = Footsteps::Gun::Instance.get();
  // Cleared ahead of the early return, so even a repeated call takes the rifle out of slow motion.
  if (gun) gun->ActionSlowMotion = false;
  if (!insctance || ended_) return;
  // Keeps onFrame(), repeated calls and the restore in onDestroy() from acting after this point.
  ended_ = true;
  auto& time = engine().time();
  time.setPhysicsStep(kNormalPhysicsStep);
  time.setScale(1);
  setListener(Cam.get(), false);
  if (gun) {
    if (gun->NormalCamera) setListener(&gun->NormalCamera->object(), true);
    if (gun->inputControl) {
      gun->inputControl->setEnabled(true);
      // The rifle switched both controllers off at the shot; both come back.
      if (auto* fps = gun->inputControl->object().getComponent<platform::FirstPersonController>())
        fps->setEnabled(true);
    }
    if (gun->gameplayGUI) gun->gameplayGUI->setAlpha(1);
    // Left set, CurvyPathEnd could put the next bullet into its end-of-path spin from its first
    // frame.
    gun->ActionSlowMotion = gun->CurvyPathEnd = gun->CloseToHitTarget = false;
    gun->ShowPlayerView(true);
    gun->DisableZoomForActionCam();
  }
  // Set again so that normal speed holds whatever the rifle's calls above did to the scale.
  time.setScale(1);
  if (auto* hunt = level::GameManagerScript::Instance.get()) hunt->EnableObj();
  if (Cam) engine().destroy(*Cam);
  Target.reset();
  SniperTarget.reset();
  time.setPhysicsStep(kNormalPhysicsStep);
  engine().destroy(object());
  if (insctance.get() == this) insctance.reset();
}

void bulletRotation::fields(engine::Fields& f) {
  ENGINE_FIELD(f, Shootgun);
  ENGINE_FIELD(f, HitOnce);
  ENGINE_FIELD(f, EnemyHit);
  ENGINE_FIELD(f, BulletSound);
  ENGINE_FIELD(f, bullet);
  ENGINE_FIELD(f, Bullet2ForRifle);
  ENGINE_FIELD(f, Bullet3ForRifle);
  ENGINE_FIELD(f, bulletRotationSpeed);
  ENGINE_FIELD(f, Cam);
  ENGINE_FIELD(f, bulletpart1);
  ENGINE_FIELD(f, bulletpart2);
  ENGINE_FIELD(f, blood);
  ENGINE_FIELD(f, Target);
  ENGINE_FIELD(f, one);
  ENGINE_FIELD(f, two);
  ENGINE_FIELD(f, UnChildBulletCamera);
  ENGINE_FIELD(f, MissTime);
}

const engine::MessageTableBase* bulletRotation::messageTable() const {
  static const engine::MessageTable<bulletRotation> table{
      {"DisableActionCam", &bulletRotation::DisableActionCam},
      {"RockeDisableActionCam", &bulletRotation::RockeDisableActionCam},
      {"unparenntbullet", &bulletRotation::unparenntbullet},
      {"unparenntbullet2", &bulletRotation::unparenntbullet2},
      {"unparent", &bulletRotation::unparent}};
  return &table;
}

}  // namespace rifle
