#include "actors/AnimalMovement.h"

#include <limits>

#include "actors/Locomotion.h"
#include "actors/SelfDamage.h"
#include "actors/WaypointGroup.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/character_controller.h"

namespace actors {
using engine::Vec3;

void AnimalMovement::fields(engine::Fields& f) {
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
  ENGINE_FIELD(f, DistanceToGround);
}

const engine::MessageTableBase* AnimalMovement::messageTable() const {
  static const engine::MessageTable<AnimalMovement> table{
      {"SetCurrWayPointIndex", &AnimalMovement::SetCurrWayPointIndex}};
  return &table;
}

void AnimalMovement::SetCurrWayPointIndex(int n) {
  // n + 1 would overflow at the largest int; the index wraps round the loop at its next use anyway.
  currWayPointIndex = n < std::numeric_limits<int>::max() ? n + 1 : 0;
}

void AnimalMovement::onStart() {
  characterController =
      engine::Ref<engine::CharacterController>(object().getComponent<engine::CharacterController>());
  once = false;
  if (!cutscene_On) {
    if (engine::SceneObject* player = engine().findWithTag("Player")) {
      playerTarget = engine::Ref<engine::SceneObject>(player);
      engine::Transform* eye = player->transform().child(0);
      lookobj = engine::Ref<engine::SceneObject>(eye ? &eye->object() : nullptr);
    }
  }
  roarOnce = false;
  audioSource = engine::Ref<engine::AudioSource>(object().getComponent<engine::AudioSource>());
  animationComponent = engine::Ref<engine::ClipPlayer>(object().getComponent<engine::ClipPlayer>());
  if (!waypointGroup) waypointGroup = engine::Ref<WaypointGroup>(engine().findFirst<WaypointGroup>());
}

void AnimalMovement::onFrame() {
  engine::CharacterController* controller = characterController.get();
  if (!controller) return warnOnce("controller", "has no character controller: it stands");
  if (!playerTarget) return warnOnce("player", "has no player to watch: it makes no move");
  const float d = glm::distance(transform().position(), playerTarget->transform().position());
  if (d <= chaseDistance) Attack = true;
  float speed = 0;
  if (Attack)
    speed = attackStep(d);
  else if (idle)
    speed = idleStep();
  else if (prey && preyTarget)
    speed = preyStep();
  else
    speed = wanderStep();

  locomotion::moveAndFall(*controller, moveDirection * speed, engine().time().delta(), isGrounded,
                          GravityMult, fallvelocity);
}

float AnimalMovement::idleStep() {
  groundCheck();
  moveDirection = Vec3(0, fallvelocity, 0);
  characterController->setSlopeLimit(45);
  return moveSpeed;
}

float AnimalMovement::preyStep() {
  idle = false;
  const Vec3 target = preyTarget->transform().position();
  preyState = glm::distance(transform().position(), target) <= preyAttackDist ? 1 : 0;
  groundCheck();
  face(lookobjPrey);
  if (preyState == 0) {
    crossFade(animationComponent.get(), walkPose, 0.3f);
    steerToward(target);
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
  return moveSpeed;
}

float AnimalMovement::wanderStep() {
  const bool routed = routeReady();
  if (routed) think();
  groundCheck();
  engine::SceneObject* waypoint = routed ? currWayPoint.get() : nullptr;
  if (state == 1) {
    graze();
  } else if (state == 0 && waypoint) {
    crossFade(animationComponent.get(), walkPose, 0.3f);
    turnToward(waypoint->transform().position());
    steerToward(waypoint->transform().position());
  } else if (state == 0) {
    moveDirection = Vec3(0);  // no route to walk: it stands
  }
  moveDirection.y = fallvelocity;
  characterController->setSlopeLimit(70);
  return moveSpeed;
}

// One idle clip for the whole grazing spell (until the next think or bump), not one per frame.
void AnimalMovement::graze() {
  if (IdlePose.empty()) {
    warnOnce("IdlePose", "has no idle clips (IdlePose is empty): it grazes without one");
  } else if (grazingClip_.empty()) {
    const int k = engine().random().range(0, static_cast<int>(IdlePose.size()));
    grazingClip_ = IdlePose[static_cast<std::size_t>(k)];
  }
  crossFade(animationComponent.get(), grazingClip_, 0.8f);
  moveDirection = Vec3(0);
}

void AnimalMovement::think() {
  WaypointGroup& group = *waypointGroup;
  if (timethink <= 0) {
    currWayPointIndex = group.wrapIndex(currWayPointIndex);
    currWayPoint = group.waypoint(currWayPointIndex);
    timethink = engine().random().range(100, 500);
    state = engine().random().range(0, 2);
    grazingClip_.clear();  // a new grazing spell picks its clip afresh
    return;
  }
  timethink -= 1;
  engine::SceneObject* waypoint = currWayPoint.get();
  if (waypoint && glm::distance(waypoint->transform().position(), transform().position()) <= minDist) {
    timethink = 0;
    currWayPointIndex = group.nextIndex(currWayPointIndex);
  }
}

bool AnimalMovement::routeReady() {
  WaypointGroup* group = waypointGroup.get();
  if (!group) {
    warnOnce("route", "has no waypoint group and the scene has none: it stands");
    return false;
  }
  return group->count() > 0;  // an empty group warned at its own start
}

float AnimalMovement::attackStep(float distanceToPlayer) {
  idle = false;
  prey = false;
  if (audioSource) audioSource->setVolume(1);
  if (wild)
    wildStep(distanceToPlayer);
  else
    fleeStep();
  moveDirection.y = fallvelocity;
  characterController->setSlopeLimit(75);
  return runSpeed;
}

void AnimalMovement::wildStep(float distanceToPlayer) {
  engine::ClipPlayer* player = animationComponent.get();
  if (distanceToPlayer <= attackDistance) {
    roarOnce = false;
    state = 1;
  } else if (!roarOnce) {
    state = 3;
    playSound(0);
    playAlone(roarPose, 1);
    roarOnce = true;
  } else if (!player || !player->isPlaying()) {
    state = 0;
  }
  groundCheck();
  face(lookobj);
  if (state == 0) {
    if (player) player->setSpeed(RunPose, 0.9f);
    crossFade(player, RunPose, 0.3f);
    steerToward(playerTarget->transform().position());
    once = false;
  } else if (state == 1) {
    strike();
    moveDirection = Vec3(0);
  } else if (state == 3) {
    moveDirection = Vec3(0);
  }
}

// The opening strike of a strike phase, then a timed strike every attackTime seconds of striking.
void AnimalMovement::strike() {
  timer -= engine().time().delta();
  if (!once) {
    if (attackAnimations.empty())
      warnOnce("attackAnimations", "has no strike clips (attackAnimations is empty): it strikes without one");
    else
      playAlone(attackAnimations[0], 0.95f);
    once = true;
    playSound(1);
    damagePlayer();
  }
  if (timer <= 0) {
    timer = attackTime;
    const int count = static_cast<int>(attackAnimations.size());
    if (count >= 2) {
      tempAttack = engine().random().range(1, count);
      const std::string& clip = attackAnimations[static_cast<std::size_t>(tempAttack)];
      if (engine::ClipPlayer* player = animationComponent.get()) player->setSpeed(clip, 0.75f);
      crossFade(animationComponent.get(), clip, 0.3f);
    } else if (count == 1) {
      warnOnce("attackAnimations.repeat",
               "has no repeated-strike clips (attackAnimations has one): it strikes without one");
    }
    playSound(1);
    damagePlayer();
  }
}

void AnimalMovement::fleeStep() {
  // Checked here too: a fleeing animal whose last check found ground would otherwise run on at that
  // height down any slope.
  groundCheck();
  crossFade(object().getComponentInChildren<engine::ClipPlayer>(), RunPose, 0.3f);
  if (!routeReady()) {
    moveDirection = Vec3(0);
    return;
  }
  WaypointGroup& group = *waypointGroup;
  if (!currWayPoint) {  // never thought (an idle animal) or its waypoint is gone: take the current index
    currWayPointIndex = group.wrapIndex(currWayPointIndex);
    currWayPoint = group.waypoint(currWayPointIndex);
  }
  engine::SceneObject* waypoint = currWayPoint.get();
  if (!waypoint) {
    moveDirection = Vec3(0);
    return;
  }
  const Vec3 target = waypoint->transform().position();
  turnToward(target);
  steerToward(target);
  if (glm::distance(target, transform().position()) <= minDist) {
    currWayPointIndex = group.nextIndex(currWayPointIndex);
    currWayPoint = group.waypoint(currWayPointIndex);
  }
}

void AnimalMovement::onControllerHit(const engine::ControllerHit& hit) {
  if (Attack || hit.tag() != "Enivorment") return;
  if (state != 1) grazingClip_.clear();
  state = 1;
}

bool AnimalMovement::GroundChecking() {
  return locomotion::grounded(*this, characterController.get(), DistanceToGround);
}

void AnimalMovement::groundCheck() { isGrounded = GroundChecking(); }

void AnimalMovement::steerToward(const Vec3& point) {
  moveDirection =
      locomotion::steer(moveDirection, transform().position(), point, Slip, engine().time().delta());
}

void AnimalMovement::turnToward(const Vec3& point) {
  locomotion::turnToward(transform(), point, engine().time().delta());
}

void AnimalMovement::face(const engine::Ref<engine::SceneObject>& target) {
  if (engine::SceneObject* o = target.get()) transform().lookAt(o->transform().position(), engine::kUp);
}

void AnimalMovement::crossFade(engine::ClipPlayer* player, const std::string& clip, float seconds) {
  if (!player || clip.empty()) return;
  if (!player->hasClip(clip))
    return warnOnce(("clip." + clip).c_str(), "has no clip '" + clip + "': it moves without it");
  player->crossFade(clip, seconds);
}

void AnimalMovement::playAlone(const std::string& clip, float speed) {
  engine::ClipPlayer* player = animationComponent.get();
  if (!player || clip.empty()) return;
  if (!player->hasClip(clip))
    return warnOnce(("clip." + clip).c_str(), "has no clip '" + clip + "': it moves without it");
  player->setSpeed(clip, speed);
  player->play(clip);
}

void AnimalMovement::playSound(std::size_t index) {
  if (!audioSource || index >= animalSounds.size() || !animalSounds[index]) return;
  audioSource->playOneShot(animalSounds[index]);
}

void AnimalMovement::damagePlayer() {
  // Without a health receiver on the player the strike only shows.
  if (auto* health = playerTarget->getComponent<SelfDamage>()) health->Damage(playerDamage);
}

void AnimalMovement::warnOnce(const char* problem, const std::string& detail) {
  engine::log::warningOnce(fmt::format("AnimalMovement.{}.{}", serial(), problem),
                           fmt::format("AnimalMovement on '{}' {}", name(), detail));
}

}  // namespace actors
