#include "rifle/DamageManager.h"

#include <climits>

#include "actors/AnimalMovement.h"
#include "actors/GazelleMovement.h"
#include "actors/Locomotion.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/navigation/nav_agent.h"
#include "level/GameManagerScript.h"
#include "level/LevelManager.h"
#include "platform/hud_markers.h"
#include "rifle/Gun.h"
#include "rifle/infrared.h"

namespace rifle {
namespace {

constexpr float kRemoveAfter = 7;      // game seconds from death to the animal's removal
constexpr float kMissedShotDelay = 3;  // game seconds from a refused kill to the failed hunt
constexpr const char* kExempt = "NotIncluded";

}  // namespace

void DamageManager::onCreate() {
  if (!audioSource) audioSource = object().getComponentInChildren<engine::AudioSource>(true);
}

void DamageManager::onFrame() {
  // Catches a death whose variant index was out of range: die now with a valid one.
  if (hp <= 0 && !deadbody.empty()) Dead(engine().random().range(0, static_cast<int>(deadbody.size())));
}

void DamageManager::ApplyDamage(int damage, engine::Vec3, float distance, int suffix, std::string isAnimal) {
  isIncluded = std::move(isAnimal);
  if (hp <= 0) return;
  // Held inside int: a designer's huge damage (or a negative one) must not overflow.
  const long long left = static_cast<long long>(hp) - damage;
  hp = left < INT_MIN ? INT_MIN : left > INT_MAX ? INT_MAX : static_cast<int>(left);
  distancedamage = distance;
  if (hp <= 0) Dead(suffix);
}

void DamageManager::Dead(int suffix) {
  if (deadbody.empty() || suffix < 0 || suffix >= static_cast<int>(deadbody.size())) return;
  if (dead_) return;
  dead_ = true;
  if (AC && audioSource) {
    engine::log::debug("AC");
    audioSource->playOneShot(AC);
  }
  engine().destroy(object(), kRemoveAfter);
  // A body kill fails a level that asks for an organ shot (the kill still counts).
  level::LevelManager* table = level::LevelManager::instance.get();
  if (isIncluded != kExempt && table && table->Infrared_Level) refuseKill(*table);
  if (!DummyAnimal) CountKill();
  if (HUDElementObj) HUDElementObj->setActive(false);
  StopAnimal(true);
  setEnabled(false);
  RemoveMarkers();
}

void DamageManager::ActionBulletDead() {
  if (!OnlyOnce || dead_) return;
  dead_ = true;
  engine().destroy(object(), kRemoveAfter);
  // The X-ray rule of a bullet-camera kill reads the X-ray view's flags of the shot that sent the
  // bullet: taken without the view, or with an organ under the crosshair, the kill counts; with
  // the view on and no organ under it, it is refused. An animal exempt from the rule, or one killed
  // without a level table, counts as an ordinary death does. A scene without the view takes
  // every shot as one without it.
  level::LevelManager* table = level::LevelManager::instance.get();
  const infrared* view = infrared::Instance.get();
  bool counts = true;
  if (isIncluded != kExempt && table && view && view->InfraredShoot) {
    if (view->OrganShoot) {
      engine::log::info("ORGAN SHOOT");
    } else {
      counts = false;
      refuseKill(*table);
    }
  }
  if (counts && !DummyAnimal) CountKill();
  StopAnimal(false);
  setEnabled(false);
  RemoveMarkers();
  if (HUDElementObj) HUDElementObj->setActive(false);
  OnlyOnce = false;
}

// The hunt fails 3 s later; from now on it cannot complete, even when this was its last animal.
void DamageManager::refuseKill(level::LevelManager& table) {
  table.organShotMissed = true;
  invoke("MissedShootGamedOver", kMissedShotDelay);
}

void DamageManager::MissedShootGamedOver() {
  if (auto* hunt = level::GameManagerScript::Instance.get()) hunt->GameOver();
}

void DamageManager::CountKill() {
  ++Footsteps::Gun::Counter;
  --level::LevelManager::deers;
}

void DamageManager::StopAnimal(bool playFall) {
  // A bullet-camera death finds the animal already stopped by the shot: only the agent goes.
  if (playFall)
    if (auto* walker = object().getComponent<actors::AnimalMovement>()) walker->setEnabled(false);
  // A gazelle is switched off on both roads: the bullet camera may reach one the shot did not freeze.
  if (auto* gazelle = object().getComponent<actors::GazelleMovement>()) gazelle->setEnabled(false);
  // Nor may a dead predator go on stalking (and killing) the prey, or a dead deer walk its loop.
  for (auto* walk : object().getComponents<actors::Locomotion>()) walk->setEnabled(false);
  if (auto* agent = object().getComponent<engine::NavAgent>()) agent->setEnabled(false);
  if (!playFall) return;
  auto* player = object().getComponentInChildren<engine::ClipPlayer>();
  if (!player) {
    engine::log::warningOnce(
        "DamageManager.noClipPlayer." + object().name(),
        fmt::format("DamageManager on '{}': no animation player to play \"Fall\"", name()));
    return;
  }
  player->play("Fall");
}

void DamageManager::RemoveMarkers() {
  for (auto* marker : object().getComponentsInChildren<platform::HudMarker>(true)) engine().destroy(*marker);
}

void DamageManager::fields(engine::Fields& f) {
  ENGINE_FIELD(f, deadbody);
  ENGINE_FIELD(f, hp);
  ENGINE_FIELD(f, HUDElementObj);
  ENGINE_FIELD(f, AC);
  ENGINE_FIELD(f, DummyAnimal);
}

const engine::MessageTableBase* DamageManager::messageTable() const {
  static const engine::MessageTable<DamageManager> table{
      {"MissedShootGamedOver", &DamageManager::MissedShootGamedOver}};
  return &table;
}

}  // namespace rifle
