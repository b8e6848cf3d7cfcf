#pragma once
// A gazelle: the general animal re-built on a navigation agent. Walking its loop, charging the
// player and fleeing follow paths on the navigation mesh (the agent moves and turns the animal);
// standing and stalking still move it through its character controller.
//
// Units: metres, seconds (timethink counts frames). Required content: a character controller and a
// navigation agent on the object (without the agent it cannot walk, charge or flee: one warning).
// `animationComponent` is designer-set; when empty, the clip player on the object is used.
// `InfraredAnimal`: the player's nearness never alerts it; only `Attack` set from outside (the rifle's
// shot through its "stg" volume) does. A gazelle does not send "PreyDeath".
// Complete: every field, SetCurrWayPointIndex, GroundChecking and the per-frame behaviour.
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {
class AudioClip;
class AudioSource;
class CharacterController;
class ClipPlayer;
class NavAgent;
}  // namespace engine

namespace actors {

class WaypointGroup;

class GazelleMovement : public engine::Component {
 public:
  float GravityMult = 1;
  float Slip = 10;
  float moveSpeed = 1;  // speed factor standing or stalking
  float runSpeed = 5;   // unused by the agent's modes (the agent's own speed rules there)
  engine::Ref<WaypointGroup> waypointGroup;  // the route; the scene's first group when none is given
  engine::Ref<engine::SceneObject> currWayPoint;
  std::vector<engine::Ref<engine::AudioClip>> animalSounds;  // 0: roar, 1: strike
  float minDist = 2;
  std::string RunPose = "Run";
  std::vector<std::string> IdlePose;
  std::vector<std::string> attackAnimations;  // 0: opening strike; 1 and up: repeated strikes
  std::string roarPose = "roar";
  std::string die = "Run";
  std::string walkPose = "aimPose";
  std::string preyAttackAnim;
  bool idle = false;
  bool prey = false;
  bool Attack = false;  // attack mode; one-way (the rifle sets it)
  bool wild = false;    // in attack mode: charge (true) or flee along the route (false)
  bool cutscene_On = false;
  engine::Ref<engine::SceneObject> playerTarget;  // the rifle holder's object
  engine::Ref<engine::SceneObject> preyTarget;
  float chaseDistance = 30;
  float attackDistance = 3;
  float preyAttackDist = 2;
  engine::Ref<engine::SceneObject> lookobj;  // the rifle holder's first child
  engine::Ref<engine::SceneObject> lookobjPrey;
  int timethink = 0;
  int state = 0;  // wander: 0 walk, 1 graze; wild attack: 0 charge, 1 strike, 3 roar
  int preyState = 0;
  float attackTime = 1;
  float playerDamage = 10;
  engine::Ref<engine::ClipPlayer> animationComponent;  // designer-set clip player
  bool InfraredAnimal = false;                         // not alerted by the player's nearness
  float DistanceToGround = 0.1f;

  void SetCurrWayPointIndex(int n);
  bool GroundChecking();

  int currentWayPointIndex() const { return currWayPointIndex; }

  void onStart() override;
  void onFrame() override;
  void onControllerHit(const engine::ControllerHit& hit) override;
  void fields(engine::Fields& f) override;
  const engine::MessageTableBase* messageTable() const override;

 private:
  float timer = 0;
  engine::Vec3 moveDirection{0};
  float fallvelocity = 0;
  engine::Ref<engine::CharacterController> characterController;
  int tempAttack = 0;
  bool roarOnce = false;
  engine::Ref<engine::AudioSource> audioSource;
  bool once = false;
  int currWayPointIndex = 0;
  engine::Ref<engine::NavAgent> agent;
  engine::Vec3 lastDestination_{0};  // the agent's destination as last set
  bool hasDestination_ = false;
  std::string grazingClip_;  // chosen once per grazing spell
  bool isGrounded = false;

  void attackStep(float distanceToPlayer);
  void fleeStep();
  void wildStep(float distanceToPlayer);
  void strike();
  void idleStep();
  void preyStep();
  void wanderStep();
  void think();
  void walkAgent(const engine::Vec3& destination);
  void stopAgent();
  void damagePlayer();
  void controllerMove(float speed);
  void face(const engine::Ref<engine::SceneObject>& target);
  void crossFade(engine::ClipPlayer* player, const std::string& clip, float seconds);
  void playAlone(const std::string& clip, float speed);
  void playSound(std::size_t index);
  void warnOnce(const char* problem, const std::string& detail);
};

}  // namespace actors
