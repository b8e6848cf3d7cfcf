#pragma once
// A deer of the herbivore levels: it walks and grazes along its waypoint loop, or (when `running`)
// runs the loop without pausing. It has no player or prey awareness, no sounds and no attack.
//
// Units: metres, seconds (timethink counts frames). The object needs a character controller; the
// clip player is optional (the first one on the object or below it). Route: `waypointGroup` as the
// designer gave it; only when none is given, the scene's first group, looked up when the scene starts. An environment bump ("Enivorment") makes a walking
// deer graze until its next think; a running deer ignores it.
// Complete: every field, SetCurrWayPointIndex, GroundChecking and the per-frame behaviour.
#include <string>

#include "actors/Locomotion.h"

namespace actors {

class DeerMovement : public Locomotion {
 public:
  DeerMovement();

  bool running = false;            // runs the loop without pausing; fixed for the deer's life
  std::string IdlePose1 = "Idle";  // grazing clip
  std::string IdlePose2 = "Idle";  // a second grazing clip name, never played
  // state: 0 move to the waypoint, 1 graze. The private `once`: the switch to running has forced
  // its immediate think.

  void onStart() override;
  void onFrame() override;
  void onControllerHit(const engine::ControllerHit& hit) override;
  void fields(engine::Fields& f) override;

 private:
  void thinkAndChoose();
};

}  // namespace actors
