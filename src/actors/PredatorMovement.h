#pragma once
// The locomotion shared by the predators (AnimalMovementFree, BearMovement, LoinMovement,
// WolfMovement): the general animal's model (waypoint loop, think counter, steering, ground check,
// fall velocity, environment bump, waypoint hand-off) with the predator's ways: it finds the player
// and the prey animal (tagged "prey") itself, sends "PreyDeath" to the object named "GUI_Manager"
// at every timed strike on the prey, and strikes the player through SelfDamage with its species'
// timing. Each species is a subclass that names its sounds field and its strike timing.
//
// Units: metres, seconds (timethink counts frames). The object needs a character controller; the
// clip player and audio source are optional. Route: `waypointGroup` as the designer gave it; only
// when none is given, the scene's first group; with none at all the scene start raises one content
// error naming the animal and the animal stands. A prey reference that is empty or whose animal
// has died is looked up again (the first living object tagged "prey").
// Complete: every field, SetCurrWayPointIndex, GroundChecking and the per-frame behaviour.
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {
class AudioClip;
class AudioSource;
class CharacterController;
class ClipPlayer;
}  // namespace engine

namespace actors {

class WaypointGroup;

class PredatorMovement : public engine::Component {
 public:
  float GravityMult = 1;  // multiplier of the fall acceleration
  float Slip = 10;        // steering rate: the move direction eases to its goal by Slip x frame time
  float moveSpeed = 1;    // speed factor standing, walking, grazing or stalking (m/s at full stride)
  float runSpeed = 5;     // speed factor charging or fleeing
  engine::Ref<WaypointGroup> waypointGroup;       // the route this animal walks
  engine::Ref<engine::SceneObject> currWayPoint;  // the waypoint it heads for
  float minDist = 2;                              // arrival radius at a waypoint
  std::string RunPose = "Run";
  std::vector<std::string> IdlePose;          // grazing clips; one is picked per grazing spell
  std::vector<std::string> attackAnimations;  // 0: opening strike; 1 and up: repeated strikes
  std::string roarPose = "roar";
  std::string die = "Run";  // never played by the locomotion
  std::string walkPose = "aimPose";
  std::string preyAttackAnim;
  bool idle = false;                              // stands still
  bool prey = false;                              // stalks preyTarget
  bool Attack = false;                            // attack mode; once true it stays true
  engine::Ref<engine::SceneObject> playerTarget;  // the player (the object tagged "Player")
  engine::Ref<engine::SceneObject> preyTarget;    // the prey (the living object tagged "prey")
  float chaseDistance = 30;                       // player distance at or under which attack mode starts
  float attackDistance = 3;                       // player distance at or under which the animal strikes
  float preyAttackDist = 2;                  // prey distance at or under which the animal strikes the prey
  engine::Ref<engine::SceneObject> lookobj;  // faced in attack mode: the player's first child
  engine::Ref<engine::SceneObject> lookobjPrey;  // faced while stalking: the prey's first child
  int timethink = 0;                             // think counter, in frames
  int state = 0;                  // wander: 0 walk, 1 graze; attack: 0 charge, 1 strike, 3 roar
  int preyState = 0;              // 0 approaching the prey, 1 striking it
  float attackTime = 1;           // seconds between timed strikes
  float playerDamage = 0.1f;      // health taken per strike on the player (SelfDamage runs 1 to 0)
  float DistanceToGround = 0.1f;  // ground-ray length below the collider's centre, before a 0.1 margin

  // The spawner's hand-off after placing the animal on waypoint n: head for waypoint n + 1.
  void SetCurrWayPointIndex(int n);
  // Grounded by the controller, else by a ray from the collider's centre straight down of length
  // DistanceToGround + 0.1 (the animal's own colliders and triggers do not count); false without
  // a controller.
  bool GroundChecking();

  // Read-outs of the runtime state.
  int currentWayPointIndex() const { return currWayPointIndex; }
  float fallVelocity() const { return fallvelocity; }
  bool grounded() const { return isGrounded; }
  float strikeTimer() const { return timer; }
  int lastStrikeClip() const { return tempAttack; }
  const engine::Vec3& currentMoveDirection() const { return moveDirection; }
  const std::string& grazingClip() const { return grazingClip_; }

  void onStart() override;
  void onFrame() override;
  void onControllerHit(const engine::ControllerHit& hit) override;
  void fields(engine::Fields& f) override;
  const engine::MessageTableBase* messageTable() const override;

 protected:
  // How a species strikes and walks.
  struct Ways {
    float chargeClipSpeed = 0.9f;  // speed of RunPose while charging; below 0: left as it is
    bool openingStrike = true;     // element 0 opens each strike phase
    int firstTimedClip = 1;        // timed strikes pick a clip in [firstTimedClip, count)
    float timedClipSpeed = 0.75f;
    bool testBeforeDecrement = false;  // timed strike tested before the timer runs down
    bool thinks = true;                // wander picks walk or graze at random; else walks on
  };
  explicit PredatorMovement(const Ways& ways) : ways_(ways) {}

  // The species' sounds field: 0 roar, 1 strike.
  virtual const std::vector<engine::Ref<engine::AudioClip>>& sounds() const = 0;
  // Whether, once alerted, it charges the player (true) or flees round its route.
  virtual bool charges() const { return true; }
  // The species' own fields: the sounds (listed after currWayPoint) and the rest (at the end).
  virtual void soundsField(engine::Fields& f) = 0;
  virtual void extraFields(engine::Fields&) {}
  // The class name for warnings.
  virtual const char* kind() const = 0;

 private:
  Ways ways_;
  float timer = 0;  // strike countdown, seconds
  engine::Vec3 moveDirection{0};
  float fallvelocity = 0;
  engine::Ref<engine::CharacterController> characterController;
  int tempAttack = 0;
  bool roarOnce = false;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::ClipPlayer> animationComponent;
  bool once = false;
  int currWayPointIndex = 0;
  bool isGrounded = false;
  std::string grazingClip_;

  float idleStep();
  float preyStep();
  void strikePrey();
  bool findPrey();
  float wanderStep();
  void graze();
  void think();
  void walkFreely();
  bool routeReady();
  float attackStep(float distanceToPlayer);
  void chargeStep(float distanceToPlayer);
  void fleeStep();
  void strike();
  void timedStrike();
  void groundCheck();
  void steerToward(const engine::Vec3& point);
  void turnToward(const engine::Vec3& point);
  void face(const engine::Ref<engine::SceneObject>& target);
  void crossFade(engine::ClipPlayer* player, const std::string& clip, float seconds);
  void playAlone(const std::string& clip, float speed);
  void playSound(std::size_t index);
  void damagePlayer();
  void warnOnce(const char* problem, const std::string& detail);
};

}  // namespace actors
