#include "actors/GazelleMovement.h"

#include "actors/SelfDamage.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/navigation/nav_agent.h"
#include "rifle/GunHanddle.h"

namespace actors {
namespace {

using engine::Vec3;

constexpr float kWalkClipSpeed = 3;

}  // namespace

// The charge clip at 2; a clip played alone is not restarted while it plays; while charging the
// agent turns the animal along its path (a look-at would fight it).
GazelleMovement::GazelleMovement()
    : AnimalLocomotion(Ways{.chargeClipSpeed = 2, .replaysPlayingClip = false, .facesWhileCharging = false}) {
  playerDamage = 10;
}

void GazelleMovement::soundsField(engine::Fields& f) { ENGINE_FIELD(f, animalSounds); }

void GazelleMovement::flagFields(engine::Fields& f) {
  ENGINE_FIELD(f, wild);
  ENGINE_FIELD(f, cutscene_On);
}

void GazelleMovement::ownFields(engine::Fields& f) {
  ENGINE_FIELD(f, animationComponent);
  ENGINE_FIELD(f, InfraredAnimal);
}

void GazelleMovement::onStart() {
  AnimalLocomotion::onStart();
  agent = engine::Ref<engine::NavAgent>(object().getComponent<engine::NavAgent>());
  if (engine::ClipPlayer* clips = animationComponent.get(); clips && clips->hasClip(walkPose))
    clips->setSpeed(walkPose, kWalkClipSpeed);
  if (!agent) warnOnce("agent", "has no navigation agent: it cannot walk, charge or flee");
}

void GazelleMovement::findPlayer() {
  if (Footsteps::GunHanddle* holder = Footsteps::GunHanddle::Instance.get()) {
    playerTarget = engine::Ref<engine::SceneObject>(&holder->object());
    lookobj = firstChild(holder->object());
  }
}

void GazelleMovement::onFrame() {
  const std::optional<float> d = playerDistance();
  if (!d) return;
  if (*d <= chaseDistance && !InfraredAnimal) Attack = true;
  // In attack and wander mode the agent moves the animal, the character controller does not.
  if (Attack)
    attackStep(*d);
  else if (idle)
    standStep();
  else if (prey && preyReady())
    moveAndFall(preyStep());
  else
    wanderStep();
}

void GazelleMovement::standStep() {
  if (!IdlePose.empty()) playAlone(IdlePose[0], 1);
  moveAndFall(idleStep());
}

void GazelleMovement::moveToward(const Vec3& point, bool) {
  engine::NavAgent* a = agent.get();
  if (!a) return;
  a->setStopped(false);
  // A new plan only for a new point: re-planning every frame would restart the path each time.
  if (hasDestination_ && point == lastDestination_ && a->hasPath()) return;
  hasDestination_ = a->setDestination(point);
  lastDestination_ = point;
}

void GazelleMovement::holdStill() {
  if (engine::NavAgent* a = agent.get()) a->setStopped(true);
}

// --- the ways it differs from the general animal ---

void GazelleMovement::face(const engine::Ref<engine::SceneObject>& target) {
  engine::SceneObject* o = target.get();
  if (!o) return;
  Vec3 p = o->transform().position();
  p.y = transform().position().y;
  if (glm::distance(p, transform().position()) > 1e-4f) transform().lookAt(p, engine::kUp);
}

SelfDamage* GazelleMovement::playerHealth() {
  // The holder sits on or under the player; its health receiver is found there.
  SelfDamage* health = playerTarget ? playerTarget->getComponentInParent<SelfDamage>() : nullptr;
  if (!health)
    if (engine::SceneObject* player = engine().findWithTag("Player"))
      health = player->getComponent<SelfDamage>();
  return health;
}

}  // namespace actors
