#pragma once
// The locomotion model that every waypoint animal shares (DeerMovement and, through
// AnimalLocomotion, the general animal, the gazelle and the predators): the waypoint loop and its
// current waypoint, the think counter, steering and turning, the ground check, the fall velocity
// and the spawner's waypoint hand-off. Each animal component derives from it and keeps its own
// per-frame behaviour.
//
// Units: metres, seconds (timethink counts frames). The object needs a character controller;
// without one the animal stands (one warning). Content problems are warned once per animal and
// problem, naming the component's class and the animal.
#include <string>

#include "engine/core/object.h"

namespace engine {
class CharacterController;
class ClipPlayer;
}  // namespace engine

namespace actors {

class WaypointGroup;

class Locomotion : public engine::Component {
 public:
  float GravityMult = 1;  // multiplier of the fall acceleration
  float Slip = 10;        // steering rate: the move direction eases to its goal by Slip x frame time
  float moveSpeed = 1;    // speed factor walking, grazing, standing or stalking (m/s at full stride)
  float runSpeed = 5;     // speed factor running, charging or fleeing
  engine::Ref<WaypointGroup> waypointGroup;       // the route this animal walks
  engine::Ref<engine::SceneObject> currWayPoint;  // the waypoint it heads for
  float minDist = 2;                              // arrival radius at a waypoint
  std::string RunPose = "Run";
  std::string die = "Run";  // never played by the locomotion
  std::string walkPose = "aimPose";
  int timethink = 0;              // think counter, in frames
  int state = 0;                  // sub-state within a mode (each component lists its values)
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

  const engine::MessageTableBase* messageTable() const override;

 protected:
  Locomotion() = default;

  engine::Vec3 moveDirection{0};  // its vertical part carries the fall velocity
  float fallvelocity = 0;
  engine::Ref<engine::CharacterController> characterController;
  bool once = false;  // each component says what it marks
  int currWayPointIndex = 0;
  bool isGrounded = false;

  // GravityMult, Slip, moveSpeed, runSpeed: the head of every animal's field list.
  void speedFields(engine::Fields& f);
  // The scene start's common part: the own controller, and the scene's first group as the route
  // when none is given.
  void cacheController();
  void routeOrFirstGroup();
  // Whether the route has waypoints; warns once when there is no group at all.
  bool routeReady();
  // The think step: with the counter run out, take the current index's waypoint and count
  // 100 to 499 frames afresh (true: the caller picks its sub-state); else count one frame down
  // and, on arrival, think in the next frame with the following index (false). Needs routeReady().
  bool think();
  // currWayPoint = the waypoint at the current index (wrapped round the loop).
  void takeWayPoint();
  // On arrival at currWayPoint: the think counter runs out and the index advances (currWayPoint
  // itself is taken at the next think). Returns whether it arrived.
  bool advanceOnArrival();
  bool within(const engine::SceneObject& o, float distance) const;

  void groundCheck() { isGrounded = GroundChecking(); }
  void steerToward(const engine::Vec3& point);
  void turnToward(const engine::Vec3& point);
  void stop() { moveDirection = engine::Vec3(0); }
  // The controller's move by moveDirection x speed x frame time, then the fall: landing resets
  // the fall velocity, an ungrounded animal falls faster by GravityMult x 90 (a speed factor).
  void moveAndFall(float speed);
  // Whether `player` (may be null) has `clip` (may be empty); a clip it lacks is warned once.
  bool clipReady(engine::ClipPlayer* player, const std::string& clip);
  // Cross-fades `player` to `clip` when clipReady.
  void crossFade(engine::ClipPlayer* player, const std::string& clip, float seconds);
  // The component's class name, for messages ("DeerMovement").
  const std::string& kind() const;
  void warnOnce(const char* problem, const std::string& detail);

 private:
  mutable std::string kind_;  // kind(), worked out at its first use
};

}  // namespace actors
