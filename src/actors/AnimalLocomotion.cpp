/*
 * Runs one animal: each frame measures the distance to the player, picks a single mode step and
 * passes the speed factor it returns to one motion step. A mode step checks the ground, steers or
 * stops, writes fallvelocity into moveDirection.y and sets the controller's slope limit, so the
 * next mode inherits neither. Wander and attack share `state` with different meanings: 0 walks and
 * 1 grazes in wander, while 0 charges, 1 strikes and 3 roars in attack. Strikes on prey and on the
 * player share one `timer`, which runs down only while striking.
 */
#include "actors/AnimalLocomotion.h"

#include "actors/SelfDamage.h"
#include "actors/WaypointGroup.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/character_controller.h"

namespace actors {
namespace {

using engine::Vec3;

constexpr float kIdleSlope = 45;  // degrees
constexpr float kPreySlope = 75;
constexpr float kAttackSlope = 75;

}  // namespace

// The private timer, tempAttack, roarOnce and grazingClip_ are not listed, and no component's hook
// can list them.
void AnimalLocomotion::fields(engine::Fields& f) {
  speedFields(f);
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
  flagFields(f);
  ENGINE_FIELD(f, playerTarget);
  ENGINE_FIELD(f, preyTarget);
  targetFields(f);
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
  ownFields(f);
  ENGINE_FIELD(f, DistanceToGround);
}

engine::Ref<engine::SceneObject> AnimalLocomotion::firstChild(engine::SceneObject& o) {
  // An object without children gives an empty reference, for which face() does nothing.
  engine::Transform* child = o.transform().child(0);
  return engine::Ref<engine::SceneObject>(child ? &child->object() : nullptr);
}

void AnimalLocomotion::onStart() {
  cacheController();
  once = false;
  if (!cutscene_On) findPlayer();
  roarOnce = false;
  audioSource = engine::Ref<engine::AudioSource>(object().getComponent<engine::AudioSource>());
  // A clip player that is already set is kept, whereas the audio source is always taken from this
  // object.
  if (!animationComponent)
    animationComponent = engine::Ref<engine::ClipPlayer>(object().getComponent<engine::ClipPlayer>());
  routeOrFirstGroup();
}

void AnimalLocomotion::findPlayer() {
  // If no object has the tag, playerTarget and lookobj keep the values they had.
  if (engine::SceneObject* player = engine().findWithTag("Player")) {
    playerTarget = engine::Ref<engine::SceneObject>(player);
    lookobj = firstChild(*player);
  }
}

std::optional<float> AnimalLocomotion::playerDistance() {
  // The mode steps use characterController and playerTarget without checking them, so this must
  // come before them in each frame.
  if (!characterController) {
    warnOnce("controller", "has no character controller: it stands");
    return std::nullopt;
  }
  if (!playerTarget) {
    warnOnce("player", "has no player to watch: it makes no move");
    return std::nullopt;
  }
  return glm::distance(transform().position(), playerTarget->transform().position());
}

void AnimalLocomotion::onFrame() {
  const std::optional<float> d = playerDistance();
  if (!d) return;
  // Tested before the mode is picked, so the frame that brings the player to exactly chaseDistance
  // already runs attackStep.
  if (*d <= chaseDistance) Attack = true;
  float speed = 0;
  if (Attack)
    speed = attackStep(*d);
  else if (idle)
    speed = idleStep();
  else if (prey && preyReady())
    speed = preyStep();
  else if (prey && standsWithoutPrey())
    return;  // no prey to stalk: no move
  else
    speed = wanderStep();
  moveAndFall(speed);
}

float AnimalLocomotion::idleStep() {
  groundCheck();
  moveDirection = Vec3(0, fallvelocity, 0);
  characterController->setSlopeLimit(kIdleSlope);
  return moveSpeed;
}

float AnimalLocomotion::preyStep() {
  idle = false;
  const Vec3 target = preyTarget->transform().position();
  // Measured afresh each frame: prey that gets beyond preyAttackDist is approached again, and the
  // countdown pauses meanwhile.
  preyState = within(*preyTarget, preyAttackDist) ? 1 : 0;
  groundCheck();
  face(lookobjPrey);
  if (preyState == 0) {
    crossFade(animationComponent.get(), walkPose, 0.3f);
    // No turn is asked for here, because face(lookobjPrey) has already set the heading.
    steerToward(target);
    once = false;
  } else {
    timer -= engine().time().delta();
    if (timer <= 0) {
      timer = attackTime;
      playAlone(preyAttackAnim, 0.7f);
      playSound(1);
      if (audioSource) audioSource->setVolume(0.1f);
      onPreyStrike();
    }
    stop();
  }
  moveDirection.y = fallvelocity;
  characterController->setSlopeLimit(kPreySlope);
  return moveSpeed;
}

float AnimalLocomotion::wanderStep() {
  const bool routed = routeReady();
  if (routed) {
    if (ways_.thinks)
      thinkAndChoose();
    else
      walkOn();
  }
  groundCheck();
  // Read after walkOn(), which may have just replaced currWayPoint.
  engine::SceneObject* waypoint = routed ? currWayPoint.get() : nullptr;
  if (state == 1) {
    graze();
  } else if (state == 0 && waypoint) {
    crossFade(animationComponent.get(), walkPose, 0.3f);
    moveToward(waypoint->transform().position(), true);
  } else if (state == 0) {
    holdStill();  // no route to walk: it stands
  }
  moveDirection.y = fallvelocity;
  characterController->setSlopeLimit(ways_.wanderSlope);
  return moveSpeed;
}

void AnimalLocomotion::thinkAndChoose() {
  if (!think()) return;
  // The upper bound is exclusive, so this gives 0 (walk) or 1 (graze).
  state = engine().random().range(0, 2);
  grazingClip_.clear();  // a new grazing spell picks its clip afresh
}

void AnimalLocomotion::walkOn() {
  takeWayPoint();
  // Counts down by one per wander frame, not by seconds.
  timethink -= 1;
  advanceOnArrival();  // the new waypoint is taken in the next frame
}

void AnimalLocomotion::graze() {
  crossFade(animationComponent.get(), grazingPose(), 0.8f);
  holdStill();
}

// One idle clip for the whole grazing spell (until the next think or bump), not one per frame.
const std::string& AnimalLocomotion::grazingPose() {
  if (IdlePose.empty()) {
    warnOnce("IdlePose", "has no idle clips (IdlePose is empty): it grazes without one");
  } else if (grazingClip_.empty()) {
    // With three idle clips k is 0, 1 or 2, so it is always a valid index.
    const int k = engine().random().range(0, static_cast<int>(IdlePose.size()));
    grazingClip_ = IdlePose[static_cast<std::size_t>(k)];
  }
  return grazingClip_;
}

void AnimalLocomotion::alert() {
  idle = false;
  prey = false;
  // A strike on prey leaves the volume at 0.1, so it is raised again for the roar and the strikes
  // on the player.
  if (audioSource) audioSource->setVolume(1);
}

float AnimalLocomotion::attackStep(float distanceToPlayer) {
  alert();
  if (charges())
    wildStep(distanceToPlayer);
  else
    fleeStep();
  // Written after the wild or flee step so that the fall speed replaces whatever height component
  // steering left.
  moveDirection.y = fallvelocity;
  characterController->setSlopeLimit(kAttackSlope);
  return runSpeed;
}

// With attackDistance 3, a player first met at 20 m gets state 3 and one roar. The state stays 3
// while the clip player is busy, then becomes 0 and the charge begins. At 2.5 m it becomes 1 and
// roarOnce is cleared, so a player who backs off to 5 m is roared at again before the next charge.
void AnimalLocomotion::chooseAttackState(float distanceToPlayer) {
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
}

void AnimalLocomotion::wildStep(float distanceToPlayer) {
  chooseAttackState(distanceToPlayer);
  groundCheck();
  if (state != 0 || ways_.facesWhileCharging) face(lookobj);
  if (state == 0) {
    chargeClip(animationComponent.get());
    moveToward(playerTarget->transform().position(), false);
    // Only charging rearms the opening strike; a player who returns during the roar does not set
    // it off again.
    once = false;
  } else if (state == 1) {
    strike();
    holdStill();
  } else if (state == 3) {
    holdStill();
  }
}

void AnimalLocomotion::chargeClip(engine::ClipPlayer* player) {
  // A speed of 0 passes this test and is applied; only negative values leave the clip's speed
  // alone.
  if (player && ways_.chargeClipSpeed >= 0 && player->hasClip(RunPose))
    player->setSpeed(RunPose, ways_.chargeClipSpeed);
  crossFade(player, RunPose, 0.3f);
}

void AnimalLocomotion::strike() {
  const float dt = engine().time().delta();
  // Testing first delays a strike by one frame: with timer at 0.02 and a 0.02 s frame, this path
  // strikes in the next frame, the other in this one. This path also never reaches the opening
  // strike.
  if (ways_.testBeforeDecrement) {
    if (timer <= 0) timedStrike();
    timer -= dt;
    return;
  }
  timer -= dt;
  // The opening strike leaves timer alone, so the test below can add a timed strike in the same
  // frame.
  if (ways_.openingStrike && !once) openingStrike();
  if (timer <= 0) timedStrike();
}

void AnimalLocomotion::openingStrike() {
  if (attackAnimations.empty())
    warnOnce("attackAnimations", "has no strike clips (attackAnimations is empty): it strikes without one");
  else
    playAlone(attackAnimations[0], 0.95f);
  once = true;
  playSound(1);
  damagePlayer();
}

void AnimalLocomotion::timedStrike() {
  // Set, not added to, so overshoot is dropped: from -0.01 with attackTime 1 the timer restarts at
  // 1.
  timer = attackTime;
  const int count = static_cast<int>(attackAnimations.size());
  // With firstTimedClip 1, four clips give an index from 1 to 3, while a single clip leaves
  // nothing to pick. Sound and damage follow in every case.
  if (count > ways_.firstTimedClip) {
    tempAttack = engine().random().range(ways_.firstTimedClip, count);
    const std::string& clip = attackAnimations[static_cast<std::size_t>(tempAttack)];
    if (engine::ClipPlayer* player = animationComponent.get(); player && player->hasClip(clip))
      player->setSpeed(clip, ways_.timedClipSpeed);
    crossFade(animationComponent.get(), clip, 0.3f);
  } else if (count == 0) {  // the same warning as the opening strike's, so given once
    warnOnce("attackAnimations", "has no strike clips (attackAnimations is empty): it strikes without one");
  } else {
    warnOnce("attackAnimations.repeat",
             "has no repeated-strike clips (attackAnimations has one): it strikes without one");
  }
  playSound(1);
  damagePlayer();
}

void AnimalLocomotion::fleeStep() {
  // Checked here too: a fleeing animal whose last check found ground would otherwise run on at that
  // height down any slope.
  groundCheck();
  // Looks the clip player up among the children each frame instead of using animationComponent.
  crossFade(object().getComponentInChildren<engine::ClipPlayer>(), RunPose, 0.3f);
  engine::SceneObject* waypoint = fleeWayPoint();
  if (!waypoint) return holdStill();
  moveToward(waypoint->transform().position(), true);
  passWayPoint();
}

engine::SceneObject* AnimalLocomotion::fleeWayPoint() {
  if (!routeReady()) return nullptr;
  // Never thought (an idle animal) or its waypoint is gone: take the current index's.
  if (!currWayPoint) takeWayPoint();
  return currWayPoint.get();
}

// Uses waypointGroup unchecked, so it relies on fleeWayPoint() having passed routeReady() earlier
// in the frame.
void AnimalLocomotion::passWayPoint() {
  engine::SceneObject* waypoint = currWayPoint.get();
  if (!waypoint || !within(*waypoint, minDist)) return;
  currWayPointIndex = waypointGroup->nextIndex(currWayPointIndex);
  takeWayPoint();
}

void AnimalLocomotion::onControllerHit(const engine::ControllerHit& hit) {
  // In attack mode state 1 means striking, so a bump must not write it. The tag has to match the
  // content's spelling letter for letter.
  if (Attack || hit.tag() != "Enivorment") return;
  // Repeated contacts while already grazing keep the current clip instead of picking a new one
  // each time.
  if (state != 1) grazingClip_.clear();
  state = 1;
}

void AnimalLocomotion::moveToward(const Vec3& point, bool turn) {
  if (turn) turnToward(point);
  steerToward(point);
}

void AnimalLocomotion::face(const engine::Ref<engine::SceneObject>& target) {
  if (engine::SceneObject* o = target.get()) transform().lookAt(o->transform().position(), engine::kUp);
}

void AnimalLocomotion::playAlone(const std::string& clip, float speed) {
  engine::ClipPlayer* player = animationComponent.get();
  if (!clipReady(player, clip)) return;
  // The speed is applied even when the clip is already playing and is not restarted.
  player->setSpeed(clip, speed);
  if (ways_.replaysPlayingClip || !player->isPlaying(clip)) player->play(clip);
}

void AnimalLocomotion::playSound(std::size_t index) {
  const auto& clips = sounds();
  // A missing source, an index past the list or an empty slot is silent and gives no warning.
  if (!audioSource || index >= clips.size() || !clips[index]) return;
  audioSource->playOneShot(clips[index]);
}

SelfDamage* AnimalLocomotion::playerHealth() {
  return playerTarget ? playerTarget->getComponent<SelfDamage>() : nullptr;
}

void AnimalLocomotion::damagePlayer() {
  // Without a health receiver on the player the strike only shows.
  if (SelfDamage* health = playerHealth()) health->Damage(playerDamage);
}

}  // namespace actors
