#pragma once
// The general animal's behaviour, shared by AnimalMovement, GazelleMovement and the predators
// (PredatorMovement): on the locomotion model it stands (idle), stalks and strikes a prey animal,
// walks and grazes its waypoint loop, and once alerted (`Attack`, one-way) roars, charges and
// strikes the player through SelfDamage, or flees round its route. Modes are chosen afresh every
// frame in the order attack, idle, prey, wander. A component says how it differs through `Ways`
// and the hooks below; the gazelle replaces the modes its navigation agent moves.
//
// Units: metres, seconds. The clip player (`animationComponent`) and audio source are optional,
// found on the object at the scene start. Content problems (a clip the clip player lacks, an empty
// idle list, too few strike clips, no route, no player) are warned once per animal and problem;
// the missing piece is skipped and the frame goes on.
#include <optional>
#include <string>
#include <vector>

#include "actors/Locomotion.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace actors {

class SelfDamage;

class AnimalLocomotion : public Locomotion {
 public:
  std::vector<std::string> IdlePose;          // grazing clips; one is picked per grazing spell
  std::vector<std::string> attackAnimations;  // 0: opening strike; 1 and up: repeated strikes
  std::string roarPose = "roar";
  std::string preyAttackAnim;
  bool idle = false;                              // stands still
  bool prey = false;                              // stalks preyTarget
  bool Attack = false;                            // attack mode; once true it stays true
  engine::Ref<engine::SceneObject> playerTarget;  // the player
  engine::Ref<engine::SceneObject> preyTarget;
  float chaseDistance = 30;                  // player distance at or under which attack mode starts
  float attackDistance = 3;                  // player distance at or under which a wild animal strikes
  float preyAttackDist = 2;                  // prey distance at or under which the animal strikes the prey
  engine::Ref<engine::SceneObject> lookobj;  // faced in attack mode: the player's first child
  engine::Ref<engine::SceneObject> lookobjPrey;  // faced while stalking
  int preyState = 0;                             // 0 approaching the prey, 1 striking it
  float attackTime = 1;                          // seconds between timed strikes
  float playerDamage = 0.1f;  // health taken per strike on the player (SelfDamage runs 1 to 0)

  // Read-outs of the runtime state.
  float strikeTimer() const { return timer; }
  int lastStrikeClip() const { return tempAttack; }
  // The idle clip of the current grazing spell (empty outside one).
  const std::string& grazingClip() const { return grazingClip_; }

  void onStart() override;
  void onFrame() override;
  // An "Enivorment" object in the way of a calm animal: it grazes until its next think.
  void onControllerHit(const engine::ControllerHit& hit) override;
  // The general animal's field order; the hooks below put each component's own fields in place.
  void fields(engine::Fields& f) override;

 protected:
  // How a component strikes and walks.
  struct Ways {
    float wanderSlope = 70;        // degrees, the controller's slope limit in wander mode
    bool thinks = true;            // wander picks walk or graze at random; else walks on (see walkOn)
    float chargeClipSpeed = 0.9f;  // speed of RunPose while charging; below 0: left as it is
    bool openingStrike = true;     // element 0 opens each strike phase
    int firstTimedClip = 1;        // timed strikes pick a clip in [firstTimedClip, count)
    float timedClipSpeed = 0.75f;
    bool testBeforeDecrement = false;  // the timed strike is tested before the timer runs down
    bool replaysPlayingClip = true;    // a clip played alone restarts even if it is playing
    bool facesWhileCharging = true;    // faces lookobj while charging too, not only in place
  };
  explicit AnimalLocomotion(const Ways& ways) : ways_(ways) {}

  // Protected fields that a component lists and makes public where it has them.
  bool wild = false;         // in attack mode: charge the player (true) or flee the route (false)
  bool cutscene_On = false;  // true: the player is not looked up when the scene starts
  engine::Ref<engine::ClipPlayer> animationComponent;
  engine::Ref<engine::AudioSource> audioSource;

  // The component's sounds field (0 roar, 1 strike) and its own fields at their places in the
  // list: the sounds after currWayPoint, flags after Attack, targets after preyTarget, the rest
  // before DistanceToGround.
  virtual const std::vector<engine::Ref<engine::AudioClip>>& sounds() const = 0;
  virtual void soundsField(engine::Fields& f) = 0;
  virtual void flagFields(engine::Fields&) {}
  virtual void targetFields(engine::Fields&) {}
  virtual void ownFields(engine::Fields&) {}
  // At the scene start, unless cutscene_On: the object tagged "Player" and its first child.
  virtual void findPlayer();
  // Whether the prey target can be stalked (the default: it is set); when it cannot, the animal
  // walks its route, or stands for the components whose standsWithoutPrey() is true.
  virtual bool preyReady() { return static_cast<bool>(preyTarget); }
  virtual bool standsWithoutPrey() const { return false; }
  // Once alerted: charge the player (true) or flee round the route.
  virtual bool charges() const { return wild; }
  // Right after each timed strike on the prey.
  virtual void onPreyStrike() {}
  // Faces the target (instantly, world up); nothing when it is empty.
  virtual void face(const engine::Ref<engine::SceneObject>& target);
  // The player's health receiver that strikes damage (the default: on playerTarget).
  virtual SelfDamage* playerHealth();
  // How the animal is moved in wander and attack mode: toward a point (turning toward it first
  // when `turn`; the default steers the move direction), and held in place (the default: stop).
  virtual void moveToward(const engine::Vec3& point, bool turn);
  virtual void holdStill() { stop(); }

  // The distance to the player, after the checks that stop the frame (no controller, no player:
  // one warning each, no move).
  std::optional<float> playerDistance();
  // The mode steps; each returns the speed factor of the motion step that follows.
  float idleStep();
  float preyStep();
  float wanderStep();
  float attackStep(float distanceToPlayer);
  // Plays `clip` alone at `speed` on the clip player (see Ways::replaysPlayingClip).
  void playAlone(const std::string& clip, float speed);
  static engine::Ref<engine::SceneObject> firstChild(engine::SceneObject& o);

 private:
  Ways ways_;
  float timer = 0;  // strike countdown, seconds
  int tempAttack = 0;
  bool roarOnce = false;
  std::string grazingClip_;

  // Attack mode's first part: idle and prey cleared, full volume.
  void alert();
  // The wild sub-state: strike within attackDistance, else roar once, else charge when the clip
  // player has finished (the roar clip stays till then).
  void chooseAttackState(float distanceToPlayer);
  // RunPose at the charge speed, cross-faded in over 0.3 s.
  void chargeClip(engine::ClipPlayer* player);
  // The opening strike of a strike phase, then a timed strike every attackTime seconds of striking.
  void strike();
  // The think step and, at a think, a random sub-state (walk or graze) with a fresh grazing clip.
  void thinkAndChoose();
  // No thinking: the current index's waypoint every frame, the counter down, arrival advances.
  void walkOn();
  // The grazing spell's idle clip, picked once per spell (empty, with a warning, without any).
  const std::string& grazingPose();
  // Flight: the waypoint to flee to (the current index's when none is held), or null without a
  // route; passWayPoint then takes the next one at once on arrival.
  engine::SceneObject* fleeWayPoint();
  void passWayPoint();
  void playSound(std::size_t index);
  void damagePlayer();
  void wildStep(float distanceToPlayer);
  void fleeStep();
  void graze();
  void timedStrike();
  void openingStrike();
};

}  // namespace actors
