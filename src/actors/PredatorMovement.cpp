#include "actors/PredatorMovement.h"

#include <limits>

#include "actors/Locomotion.h"
#include "actors/SelfDamage.h"
#include "actors/WaypointGroup.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/character_controller.h"
#include "rifle/DamageManager.h"

namespace actors {
namespace {

using engine::Vec3;

constexpr float kWanderSlope = 45;  // degrees; predators keep to gentler ground than grazers
constexpr float kPreySlope = 75;
constexpr float kAttackSlope = 75;
constexpr float kIdleSlope = 45;

engine::Ref<engine::SceneObject> firstChild(engine::SceneObject& o) {
  engine::Transform* child = o.transform().child(0);
  return engine::Ref<engine::SceneObject>(child ? &child->object() : nullptr);
}

bool alive(engine::SceneObject& o) {
  const auto* damage = o.getComponent<rifle::DamageManager>();
  return !o.destroyed() && !(damage && damage->dead());
}

}  // namespace

void PredatorMovement::fields(engine::Fields& f) {
  ENGINE_FIELD(f, GravityMult);
  ENGINE_FIELD(f, Slip);
  ENGINE_FIELD(f, moveSpeed);
  ENGINE_FIELD(f, runSpeed);
  ENGINE_FIELD(f, waypointGroup);
  ENGINE_FIELD(f, currWayPoint);
  soundsField(f);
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
  extraFields(f);
}

const engine::MessageTableBase* PredatorMovement::messageTable() const {
  static const engine::MessageTable<PredatorMovement> table{
      {"SetCurrWayPointIndex", &PredatorMovement::SetCurrWayPointIndex}};
  return &table;
}

void PredatorMovement::SetCurrWayPointIndex(int n) {
  // n + 1 would overflow at the largest int; the index wraps round the loop at its next use anyway.
  currWayPointIndex = n < std::numeric_limits<int>::max() ? n + 1 : 0;
}

void PredatorMovement::onStart() {
  characterController =
      engine::Ref<engine::CharacterController>(object().getComponent<engine::CharacterController>());
  if (!waypointGroup) waypointGroup = engine::Ref<WaypointGroup>(engine().findFirst<WaypointGroup>());
  once = false;
  if (engine::SceneObject* player = engine().findWithTag("Player")) {
    playerTarget = engine::Ref<engine::SceneObject>(player);
    lookobj = firstChild(*player);
  }
  findPrey();
  roarOnce = false;
  audioSource = engine::Ref<engine::AudioSource>(object().getComponent<engine::AudioSource>());
  animationComponent = engine::Ref<engine::ClipPlayer>(object().getComponent<engine::ClipPlayer>());
  // Last, so that everything above is in place: the animal still stands, strikes and stalks.
  if (!waypointGroup)
    engine::contentFail(
        fmt::format("{} on '{}' has no waypoint group and the scene has none", kind(), name()));
}

// The first living object tagged "prey"; a designer's living prey stays when the scene has none.
bool PredatorMovement::findPrey() {
  for (engine::SceneObject* o : engine().findAllWithTag("prey")) {
    if (!alive(*o)) continue;
    if (preyTarget.get() != o) {
      preyTarget = engine::Ref<engine::SceneObject>(o);
      lookobjPrey = firstChild(*o);
    }
    return true;
  }
  return preyTarget && alive(*preyTarget);
}

void PredatorMovement::onFrame() {
  engine::CharacterController* controller = characterController.get();
  if (!controller) return warnOnce("controller", "has no character controller: it stands");
  if (!playerTarget) return warnOnce("player", "has no player to watch: it makes no move");
  const float d = glm::distance(transform().position(), playerTarget->transform().position());
  if (d <= chaseDistance) Attack = true;
  float speed = 0;
  if (Attack) {
    speed = attackStep(d);
  } else if (idle) {
    speed = idleStep();
  } else if (prey) {
    if (!(preyTarget && alive(*preyTarget)) && !findPrey()) return;  // no prey to stalk: no move
    speed = preyStep();
  } else {
    speed = wanderStep();
  }

  locomotion::moveAndFall(*controller, moveDirection * speed, engine().time().delta(), isGrounded,
                          GravityMult, fallvelocity);
}

float PredatorMovement::idleStep() {
  groundCheck();
  moveDirection = Vec3(0, fallvelocity, 0);
  characterController->setSlopeLimit(kIdleSlope);
  return moveSpeed;
}

float PredatorMovement::preyStep() {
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
    if (timer <= 0) strikePrey();
    moveDirection = Vec3(0);
  }
  moveDirection.y = fallvelocity;
  characterController->setSlopeLimit(kPreySlope);
  return moveSpeed;
}

// The hunt controller plays the prey's death and ends the hunt; the predator strikes on regardless.
void PredatorMovement::strikePrey() {
  timer = attackTime;
  playAlone(preyAttackAnim, 0.7f);
  playSound(1);
  if (audioSource) audioSource->setVolume(0.1f);
  if (engine::SceneObject* controller = engine().find("GUI_Manager")) controller->sendMessage("PreyDeath");
}

float PredatorMovement::wanderStep() {
  const bool routed = routeReady();
  if (routed) {
    if (ways_.thinks)
      think();
    else
      walkFreely();
  }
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
  characterController->setSlopeLimit(kWanderSlope);
  return moveSpeed;
}

// One idle clip for the whole grazing spell (until the next think or bump), not one per frame.
void PredatorMovement::graze() {
  if (IdlePose.empty()) {
    warnOnce("IdlePose", "has no idle clips (IdlePose is empty): it grazes without one");
  } else if (grazingClip_.empty()) {
    const int k = engine().random().range(0, static_cast<int>(IdlePose.size()));
    grazingClip_ = IdlePose[static_cast<std::size_t>(k)];
  }
  crossFade(animationComponent.get(), grazingClip_, 0.8f);
  moveDirection = Vec3(0);
}

void PredatorMovement::think() {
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

// No thinking: the current waypoint is taken every frame and the animal walks on without pauses.
void PredatorMovement::walkFreely() {
  WaypointGroup& group = *waypointGroup;
  currWayPointIndex = group.wrapIndex(currWayPointIndex);
  currWayPoint = group.waypoint(currWayPointIndex);
  timethink -= 1;
  engine::SceneObject* waypoint = currWayPoint.get();
  if (waypoint && glm::distance(waypoint->transform().position(), transform().position()) <= minDist) {
    timethink = 0;
    currWayPointIndex = group.nextIndex(currWayPointIndex);
  }
}

bool PredatorMovement::routeReady() {
  WaypointGroup* group = waypointGroup.get();
  return group && group->count() > 0;  // no group raised at start; an empty one warned at its own
}

float PredatorMovement::attackStep(float distanceToPlayer) {
  idle = false;
  prey = false;
  if (audioSource) audioSource->setVolume(1);
  if (charges())
    chargeStep(distanceToPlayer);
  else
    fleeStep();
  moveDirection.y = fallvelocity;
  characterController->setSlopeLimit(kAttackSlope);
  return runSpeed;
}

void PredatorMovement::chargeStep(float distanceToPlayer) {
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
    if (player && ways_.chargeClipSpeed >= 0 && player->hasClip(RunPose))
      player->setSpeed(RunPose, ways_.chargeClipSpeed);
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

// The opening strike of a strike phase (for the species that have one), then a timed strike every
// attackTime seconds of striking.
void PredatorMovement::strike() {
  const float dt = engine().time().delta();
  if (ways_.testBeforeDecrement) {
    if (timer <= 0) timedStrike();
    timer -= dt;
    return;
  }
  timer -= dt;
  if (ways_.openingStrike && !once) {
    if (attackAnimations.empty())
      warnOnce("attackAnimations", "has no strike clips (attackAnimations is empty): it strikes without one");
    else
      playAlone(attackAnimations[0], 0.95f);
    once = true;
    playSound(1);
    damagePlayer();
  }
  if (timer <= 0) timedStrike();
}

void PredatorMovement::timedStrike() {
  timer = attackTime;
  const int count = static_cast<int>(attackAnimations.size());
  if (count > ways_.firstTimedClip) {
    tempAttack = engine().random().range(ways_.firstTimedClip, count);
    const std::string& clip = attackAnimations[static_cast<std::size_t>(tempAttack)];
    if (engine::ClipPlayer* player = animationComponent.get(); player && player->hasClip(clip))
      player->setSpeed(clip, ways_.timedClipSpeed);
    crossFade(animationComponent.get(), clip, 0.3f);
  } else {
    warnOnce("attackAnimations.repeat",
             fmt::format("has too few strike clips ({}): it strikes without one", count));
  }
  playSound(1);
  damagePlayer();
}

void PredatorMovement::fleeStep() {
  // Checked here too: a fleeing animal whose last check found ground would otherwise run on at that
  // height down any slope.
  groundCheck();
  crossFade(object().getComponentInChildren<engine::ClipPlayer>(), RunPose, 0.3f);
  if (!routeReady()) {
    moveDirection = Vec3(0);
    return;
  }
  WaypointGroup& group = *waypointGroup;
  if (!currWayPoint) {  // never walked (an idle animal) or its waypoint is gone: take the current index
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

void PredatorMovement::onControllerHit(const engine::ControllerHit& hit) {
  if (Attack || hit.tag() != "Enivorment") return;
  if (state != 1) grazingClip_.clear();
  state = 1;
}

bool PredatorMovement::GroundChecking() {
  return locomotion::grounded(*this, characterController.get(), DistanceToGround);
}

void PredatorMovement::groundCheck() { isGrounded = GroundChecking(); }

void PredatorMovement::steerToward(const Vec3& point) {
  moveDirection =
      locomotion::steer(moveDirection, transform().position(), point, Slip, engine().time().delta());
}

void PredatorMovement::turnToward(const Vec3& point) {
  locomotion::turnToward(transform(), point, engine().time().delta());
}

void PredatorMovement::face(const engine::Ref<engine::SceneObject>& target) {
  if (engine::SceneObject* o = target.get()) transform().lookAt(o->transform().position(), engine::kUp);
}

void PredatorMovement::crossFade(engine::ClipPlayer* player, const std::string& clip, float seconds) {
  if (!player || clip.empty()) return;
  if (!player->hasClip(clip))
    return warnOnce(("clip." + clip).c_str(), "has no clip '" + clip + "': it moves without it");
  player->crossFade(clip, seconds);
}

void PredatorMovement::playAlone(const std::string& clip, float speed) {
  engine::ClipPlayer* player = animationComponent.get();
  if (!player || clip.empty()) return;
  if (!player->hasClip(clip))
    return warnOnce(("clip." + clip).c_str(), "has no clip '" + clip + "': it moves without it");
  player->setSpeed(clip, speed);
  player->play(clip);
}

void PredatorMovement::playSound(std::size_t index) {
  const auto& clips = sounds();
  if (!audioSource || index >= clips.size() || !clips[index]) return;
  audioSource->playOneShot(clips[index]);
}

void PredatorMovement::damagePlayer() {
  // Without a health receiver on the player the strike only shows.
  if (auto* health = playerTarget->getComponent<SelfDamage>()) health->Damage(playerDamage);
}

void PredatorMovement::warnOnce(const char* problem, const std::string& detail) {
  engine::log::warningOnce(fmt::format("{}.{}.{}", kind(), serial(), problem),
                           fmt::format("{} on '{}' {}", kind(), name(), detail));
}

}  // namespace actors
