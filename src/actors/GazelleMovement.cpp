#include "actors/GazelleMovement.h"

#include <limits>

#include "actors/Locomotion.h"
#include "actors/SelfDamage.h"
#include "actors/WaypointGroup.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/character_controller.h"
#include "rifle/GunHanddle.h"

namespace actors {

using engine::Vec3;

void GazelleMovement::fields(engine::Fields& f) {
  ENGINE_FIELD(f, GravityMult);
  ENGINE_FIELD(f, Slip);
  ENGINE_FIELD(f, moveSpeed);
  ENGINE_FIELD(f, runSpeed);
  ENGINE_FIELD(f, waypointGroup);
  ENGINE_FIELD(f, currWayPoint);
  ENGINE_FIELD(f, animalSounds);
  ENGINE_FIELD(f, minDist);
  ENGINE_FIELD(f, RunPose);
  ENGINE_FIELD(f, IdlePose);
  ENGINE_FIELD(f, attackAnimations);
  ENGINE_FIELD(f, roarPose);
  ENGINE_FIELD(f, die);
  ENGINE_FIELD(f, walkPose);
  ENGINE_FIELD(f, preyAttackAnim);
  ENGINE_FIELD(f, idle);
  ENGINE_FIELD(f, prey);
  ENGINE_FIELD(f, Attack);
  ENGINE_FIELD(f, wild);
  ENGINE_FIELD(f, cutscene_On);
  ENGINE_FIELD(f, playerTarget);
  ENGINE_FIELD(f, preyTarget);
  ENGINE_FIELD(f, chaseDistance);
  ENGINE_FIELD(f, attackDistance);
  ENGINE_FIELD(f, preyAttackDist);
  ENGINE_FIELD(f, lookobj);
  ENGINE_FIELD(f, lookobjPrey);
  ENGINE_FIELD(f, timethink);
  ENGINE_FIELD(f, state);
  ENGINE_FIELD(f, preyState);
  ENGINE_FIELD(f, attackTime);
  ENGINE_FIELD(f, playerDamage);
  ENGINE_FIELD(f, animationComponent);
  ENGINE_FIELD(f, InfraredAnimal);
  ENGINE_FIELD(f, DistanceToGround);
}

const engine::MessageTableBase* GazelleMovement::messageTable() const {
  static const engine::MessageTable<GazelleMovement> table{
      {"SetCurrWayPointIndex", &GazelleMovement::SetCurrWayPointIndex}};
  return &table;
}

void GazelleMovement::SetCurrWayPointIndex(int n) {
  currWayPointIndex = n < std::numeric_limits<int>::max() ? n + 1 : 0;
}

bool GazelleMovement::GroundChecking() {
  return locomotion::grounded(*this, characterController.get(), DistanceToGround);
}

void GazelleMovement::onStart() {
  characterController =
      engine::Ref<engine::CharacterController>(object().getComponent<engine::CharacterController>());
  agent = engine::Ref<engine::NavAgent>(object().getComponent<engine::NavAgent>());
  once = false;
  if (!cutscene_On) {
    if (Footsteps::GunHanddle* holder = Footsteps::GunHanddle::Instance.get()) {
      playerTarget = engine::Ref<engine::SceneObject>(&holder->object());
      engine::Transform* eye = holder->transform().child(0);
      lookobj = engine::Ref<engine::SceneObject>(eye ? &eye->object() : nullptr);
    }
  }
  roarOnce = false;
  audioSource = engine::Ref<engine::AudioSource>(object().getComponent<engine::AudioSource>());
  if (!animationComponent)
    animationComponent = engine::Ref<engine::ClipPlayer>(object().getComponent<engine::ClipPlayer>());
  if (engine::ClipPlayer* clips = animationComponent.get(); clips && clips->hasClip(walkPose))
    clips->setSpeed(walkPose, 3);
  if (!waypointGroup) waypointGroup = engine::Ref<WaypointGroup>(engine().findFirst<WaypointGroup>());
  if (!agent) warnOnce("agent", "has no navigation agent: it cannot walk, charge or flee");
}

void GazelleMovement::onFrame() {
  if (!characterController) return warnOnce("controller", "has no character controller: it stands");
  if (!playerTarget) return warnOnce("player", "has no player to watch: it makes no move");
  const float d = glm::distance(transform().position(), playerTarget->transform().position());
  if (d <= chaseDistance && !InfraredAnimal) Attack = true;
  if (Attack)
    attackStep(d);
  else if (idle)
    idleStep();
  else if (prey && preyTarget)
    preyStep();
  else
    wanderStep();
}

// --- the agent's modes: flight, charge, walking the loop ---

void GazelleMovement::walkAgent(const Vec3& destination) {
  engine::NavAgent* a = agent.get();
  if (!a) return;
  a->setStopped(false);
  // A new plan only for a new point: re-planning every frame would restart the path each time.
  if (hasDestination_ && destination == lastDestination_ && a->hasPath()) return;
  hasDestination_ = a->setDestination(destination);
  lastDestination_ = destination;
}

void GazelleMovement::stopAgent() {
  if (engine::NavAgent* a = agent.get()) a->setStopped(true);
}

void GazelleMovement::attackStep(float distanceToPlayer) {
  idle = false;
  prey = false;
  if (audioSource) audioSource->setVolume(1);
  if (wild)
    wildStep(distanceToPlayer);
  else
    fleeStep();
  characterController->setSlopeLimit(75);
}

void GazelleMovement::fleeStep() {
  crossFade(object().getComponentInChildren<engine::ClipPlayer>(), RunPose, 0.3f);
  WaypointGroup* group = waypointGroup.get();
  if (!group || group->count() == 0) return stopAgent();
  if (!currWayPoint) {  // never thought (an idle animal) or its waypoint is gone: take the current index
    currWayPointIndex = group->wrapIndex(currWayPointIndex);
    currWayPoint = group->waypoint(currWayPointIndex);
  }
  engine::SceneObject* waypoint = currWayPoint.get();
  if (!waypoint) return stopAgent();
  walkAgent(waypoint->transform().position());
  if (glm::distance(waypoint->transform().position(), transform().position()) <= minDist) {
    currWayPointIndex = group->nextIndex(currWayPointIndex);
    currWayPoint = group->waypoint(currWayPointIndex);
  }
}

void GazelleMovement::wildStep(float distanceToPlayer) {
  engine::ClipPlayer* clips = animationComponent.get();
  if (distanceToPlayer <= attackDistance) {
    roarOnce = false;
    state = 1;
  } else if (!roarOnce) {
    state = 3;
    playSound(0);
    playAlone(roarPose, 1);
    roarOnce = true;
  } else if (!clips || !clips->isPlaying()) {
    state = 0;
  }
  if (state == 0) {
    // While charging, the agent turns the animal along its path; a look-at here would fight it.
    if (clips && clips->hasClip(RunPose)) clips->setSpeed(RunPose, 2);
    crossFade(clips, RunPose, 0.3f);
    walkAgent(playerTarget->transform().position());
    once = false;
  } else if (state == 1) {
    stopAgent();
    face(lookobj);
    strike();
  } else if (state == 3) {
    stopAgent();
    face(lookobj);
  }
}

// The opening strike of a strike phase, then a timed strike every attackTime seconds of striking.
void GazelleMovement::strike() {
  timer -= engine().time().delta();
  if (!once) {
    if (!attackAnimations.empty()) playAlone(attackAnimations[0], 0.95f);
    once = true;
    playSound(1);
    damagePlayer();
  }
  if (timer > 0) return;
  timer = attackTime;
  const int count = static_cast<int>(attackAnimations.size());
  if (count >= 2) {
    tempAttack = engine().random().range(1, count);
    const std::string& clip = attackAnimations[static_cast<std::size_t>(tempAttack)];
    if (engine::ClipPlayer* clips = animationComponent.get(); clips && clips->hasClip(clip))
      clips->setSpeed(clip, 0.75f);
    crossFade(animationComponent.get(), clip, 0.3f);
  } else {
    warnOnce("attackAnimations", "has fewer than two strike clips: it strikes without a repeated one");
  }
  playSound(1);
  damagePlayer();
}

void GazelleMovement::wanderStep() {
  WaypointGroup* group = waypointGroup.get();
  if (group && group->count() > 0) think();
  engine::SceneObject* waypoint = currWayPoint.get();
  if (state == 1) {
    stopAgent();
    if (!IdlePose.empty() && grazingClip_.empty())
      grazingClip_ =
          IdlePose[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(IdlePose.size())))];
    crossFade(animationComponent.get(), grazingClip_, 0.8f);
  } else if (state == 0 && waypoint) {
    crossFade(animationComponent.get(), walkPose, 0.3f);
    walkAgent(waypoint->transform().position());
  } else if (state == 0) {
    stopAgent();  // no route to walk
  }
  characterController->setSlopeLimit(70);
}

void GazelleMovement::think() {
  WaypointGroup& group = *waypointGroup;
  if (timethink <= 0) {
    currWayPointIndex = group.wrapIndex(currWayPointIndex);
    currWayPoint = group.waypoint(currWayPointIndex);
    timethink = engine().random().range(100, 500);
    state = engine().random().range(0, 2);
    grazingClip_.clear();
    return;
  }
  timethink -= 1;
  engine::SceneObject* waypoint = currWayPoint.get();
  if (waypoint && glm::distance(waypoint->transform().position(), transform().position()) <= minDist) {
    timethink = 0;
    currWayPointIndex = group.nextIndex(currWayPointIndex);
  }
}

// --- the controller's modes: standing and stalking ---

void GazelleMovement::idleStep() {
  if (!IdlePose.empty()) playAlone(IdlePose[0], 1);
  isGrounded = GroundChecking();
  moveDirection = Vec3(0, fallvelocity, 0);
  characterController->setSlopeLimit(45);
  controllerMove(moveSpeed);
}

void GazelleMovement::preyStep() {
  idle = false;
  const Vec3 target = preyTarget->transform().position();
  preyState = glm::distance(transform().position(), target) <= preyAttackDist ? 1 : 0;
  isGrounded = GroundChecking();
  face(lookobjPrey);
  if (preyState == 0) {
    crossFade(animationComponent.get(), walkPose, 0.3f);
    moveDirection =
        locomotion::steer(moveDirection, transform().position(), target, Slip, engine().time().delta());
    once = false;
  } else {
    timer -= engine().time().delta();
    if (timer <= 0) {
      timer = attackTime;
      playAlone(preyAttackAnim, 0.7f);
      playSound(1);
      if (audioSource) audioSource->setVolume(0.1f);
    }
    moveDirection = Vec3(0);
  }
  moveDirection.y = fallvelocity;
  characterController->setSlopeLimit(75);
  controllerMove(moveSpeed);
}

void GazelleMovement::controllerMove(float speed) {
  locomotion::moveAndFall(*characterController, moveDirection * speed, engine().time().delta(), isGrounded,
                          GravityMult, fallvelocity);
}

void GazelleMovement::onControllerHit(const engine::ControllerHit& hit) {
  if (Attack || hit.tag() != "Enivorment") return;
  if (state != 1) grazingClip_.clear();
  state = 1;
}

// --- helpers ---

// Level with the target: the agent walks the animal on from this heading, upright.
void GazelleMovement::face(const engine::Ref<engine::SceneObject>& target) {
  engine::SceneObject* o = target.get();
  if (!o) return;
  Vec3 p = o->transform().position();
  p.y = transform().position().y;
  if (glm::distance(p, transform().position()) > 1e-4f) transform().lookAt(p, engine::kUp);
}

void GazelleMovement::crossFade(engine::ClipPlayer* clips, const std::string& clip, float seconds) {
  if (!clips || clip.empty()) return;
  if (!clips->hasClip(clip))
    return warnOnce(("clip." + clip).c_str(), "has no clip '" + clip + "': it moves without it");
  clips->crossFade(clip, seconds);
}

void GazelleMovement::playAlone(const std::string& clip, float speed) {
  engine::ClipPlayer* clips = animationComponent.get();
  if (!clips || clip.empty()) return;
  if (!clips->hasClip(clip))
    return warnOnce(("clip." + clip).c_str(), "has no clip '" + clip + "': it moves without it");
  clips->setSpeed(clip, speed);
  if (!clips->isPlaying(clip)) clips->play(clip);
}

void GazelleMovement::playSound(std::size_t index) {
  if (!audioSource || index >= animalSounds.size() || !animalSounds[index]) return;
  audioSource->playOneShot(animalSounds[index]);
}

void GazelleMovement::damagePlayer() {
  // The holder sits on or under the player; its health receiver is found there.
  SelfDamage* health = playerTarget->getComponentInParent<SelfDamage>();
  if (!health)
    if (engine::SceneObject* player = engine().findWithTag("Player"))
      health = player->getComponent<SelfDamage>();
  if (health) health->Damage(playerDamage);
}

void GazelleMovement::warnOnce(const char* problem, const std::string& detail) {
  engine::log::warningOnce(fmt::format("GazelleMovement.{}.{}", serial(), problem),
                           fmt::format("GazelleMovement on '{}' {}", name(), detail));
}

}  // namespace actors
