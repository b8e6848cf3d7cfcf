#pragma once
// A deer of the herbivore levels: it walks and grazes along its waypoint loop, or (when `running`)
// runs the loop without pausing. It has no player or prey awareness, no sounds and no attack.
//
// Units: metres, seconds (timethink counts frames). The object needs a character controller; the
// clip player is optional (the first one on the object or below it). Route: the scene's first
// WaypointGroup, looked up when the scene starts. An environment bump ("Enivorment") makes a walking
// deer graze until its next think; a running deer ignores it.
// Complete: every field, SetCurrWayPointIndex, GroundChecking and the per-frame behaviour.
#include <string>

#include "engine/core/object.h"

namespace engine {
class CharacterController;
}

namespace actors {

class WaypointGroup;

class DeerMovement : public engine::Component {
 public:
  float GravityMult = 1;   // multiplier of the fall acceleration
  float Slip = 10;         // steering rate: the move direction eases to its goal by Slip x frame time
  float moveSpeed = 1.5f;  // speed factor walking or grazing
  float runSpeed = 6;      // speed factor running
  bool running = false;    // runs the loop without pausing; fixed for the deer's life
  engine::Ref<WaypointGroup> waypointGroup;       // the route (the scene's first group)
  engine::Ref<engine::SceneObject> currWayPoint;  // the waypoint it heads for
  float minDist = 2;                              // arrival radius at a waypoint
  std::string RunPose = "Run";
  std::string IdlePose1 = "Idle";  // grazing clip
  std::string IdlePose2 = "Idle";  // a second grazing clip name, never played
  std::string die = "Run";         // never played
  std::string walkPose = "aimPose";
  int timethink = 0;              // think counter, in frames
  int state = 0;                  // 0 move to the waypoint, 1 graze
  float DistanceToGround = 0.1f;  // ground-ray length below the collider's centre, before a 0.1 margin

  // The spawner's hand-off after placing the deer on waypoint n: head for waypoint n + 1.
  void SetCurrWayPointIndex(int n);
  // Grounded by the controller, else by a short ray straight down from the collider's centre.
  bool GroundChecking();

  int currentWayPointIndex() const { return currWayPointIndex; }
  bool grounded() const { return isGrounded; }

  void onStart() override;
  void onFrame() override;
  void onControllerHit(const engine::ControllerHit& hit) override;
  void fields(engine::Fields& f) override;
  const engine::MessageTableBase* messageTable() const override;

 private:
  engine::Vec3 moveDirection{0};
  float fallvelocity = 0;
  engine::Ref<engine::CharacterController> characterController;
  bool once = false;  // the switch to running has forced its immediate think
  int currWayPointIndex = 0;
  bool isGrounded = false;

  void think();
  void warnOnce(const char* problem, const std::string& detail);
};

}  // namespace actors
