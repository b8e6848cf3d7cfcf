#pragma once
// The general animal of the hunting scenes: each frame it stands, grazes and walks its waypoint
// loop, stalks a prey animal, or (once alerted) charges and strikes the player or flees along its
// waypoints. It moves through the animal's own character controller with its own fall velocity,
// plays the animal's named clips and calls, and strikes the player through SelfDamage.
//
// Units: metres, seconds (timethink counts frames). The object needs a character controller; the
// clip player and audio source are optional (found on the object, the clip player also below it).
// Route: `waypointGroup` as the designer gave it; only when none is given, the scene's first
// group. Content problems (a clip name the clip player lacks, an empty idle list, fewer than two
// strike clips, a group without waypoints, no player) are warned once per animal and the frame
// goes on; the missing piece is skipped, nothing is left half-changed.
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

class AnimalMovement : public engine::Component {
 public:
  float GravityMult = 1;  // multiplier of the fall acceleration
  float Slip = 10;        // steering rate: the move direction eases to its goal by Slip x frame time
  float moveSpeed = 1;    // speed factor standing, walking, grazing or stalking (m/s at full stride)
  float runSpeed = 5;     // speed factor charging or fleeing
  engine::Ref<WaypointGroup> waypointGroup;                  // the route this animal walks
  engine::Ref<engine::SceneObject> currWayPoint;             // the waypoint it heads for
  std::vector<engine::Ref<engine::AudioClip>> animalSounds;  // 0: roar, 1: strike
  float minDist = 2;                                         // arrival radius at a waypoint
  std::string RunPose = "Run";
  std::vector<std::string> IdlePose;          // grazing clips; one is picked per grazing spell
  std::vector<std::string> attackAnimations;  // 0: opening strike; 1 and up: repeated strikes
  std::string roarPose = "roar";
  std::string die = "Run";  // never played by the locomotion
  std::string walkPose = "aimPose";
  std::string preyAttackAnim;
  bool idle = false;         // stands still
  bool prey = false;         // stalks preyTarget
  bool Attack = false;       // attack mode; once true it stays true (the rifle sets it)
  bool wild = false;         // in attack mode: charge the player (true) or flee the route (false)
  bool cutscene_On = false;  // true: the player is not looked up when the scene starts
  engine::Ref<engine::SceneObject> playerTarget;  // the player (the object tagged "Player")
  engine::Ref<engine::SceneObject> preyTarget;
  float chaseDistance = 30;                  // player distance at or under which attack mode starts
  float attackDistance = 3;                  // player distance at or under which a wild animal strikes
  float preyAttackDist = 2;                  // prey distance at or under which the animal strikes the prey
  engine::Ref<engine::SceneObject> lookobj;  // faced in attack mode: the player's first child
  engine::Ref<engine::SceneObject> lookobjPrey;  // faced while stalking
  int timethink = 0;                             // think counter, in frames
  int state = 0;                  // wander: 0 walk, 1 graze; wild attack: 0 charge, 1 strike, 3 roar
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
  const engine::Vec3& currentMoveDirection() const { return moveDirection; }
  // The idle clip of the current grazing spell (empty outside one).
  const std::string& grazingClip() const { return grazingClip_; }

  void onStart() override;
  void onFrame() override;
  void onControllerHit(const engine::ControllerHit& hit) override;
  void fields(engine::Fields& f) override;
  const engine::MessageTableBase* messageTable() const override;

 private:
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
  std::string grazingClip_;  // chosen once per grazing spell

  float idleStep();
  float preyStep();
  float wanderStep();
  void graze();
  float attackStep(float distanceToPlayer);
  void wildStep(float distanceToPlayer);
  void fleeStep();
  void strike();
  void think();
  bool routeReady();
  void groundCheck();
  void steerToward(const engine::Vec3& point);
  void turnToward(const engine::Vec3& point);
  void face(const engine::Ref<engine::SceneObject>& target);
  void crossFade(engine::ClipPlayer* player, const std::string& clip, float seconds);
  void playAlone(const std::string& clip, float speed);
  void playSound(std::size_t index);
  void damagePlayer();
  void checkContent();
  void warnOnce(const char* problem, const std::string& detail);
};

}  // namespace actors
