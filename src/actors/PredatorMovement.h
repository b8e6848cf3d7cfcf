#pragma once
// The locomotion shared by the predators (AnimalMovementFree, BearMovement, LoinMovement,
// WolfMovement): the general animal (AnimalLocomotion) with the predator's ways: it finds the
// player and the prey animal (tagged "prey") itself, with no cutscene exception, sends "PreyDeath"
// to the object named "GUI_Manager" at every timed strike on the prey, walks its loop on a slope
// limit of 45 degrees, and strikes the player through SelfDamage with its species' timing. Each
// species is a subclass that names its sounds field and its strike timing; bears, lions and wolves
// always charge once alerted.
//
// Units: metres, seconds (timethink counts frames). The object needs a character controller; the
// clip player and audio source are optional. Route: `waypointGroup` as the designer gave it; only
// when none is given, the scene's first group; with none at all the scene start raises one content
// error naming the animal and the animal stands. A prey reference that is empty or whose animal
// has died is looked up again (the first living object tagged "prey"); with none, a stalking
// predator makes no move.
// Complete: every field, SetCurrWayPointIndex, GroundChecking and the per-frame behaviour.
#include "actors/AnimalLocomotion.h"

namespace actors {

class PredatorMovement : public AnimalLocomotion {
 public:
  void onStart() override;

 protected:
  // `ways` with the predators' wander slope limit.
  explicit PredatorMovement(Ways ways);

  bool preyReady() override;
  bool standsWithoutPrey() const override { return true; }
  bool charges() const override { return true; }
  void onPreyStrike() override;

 private:
  bool findPrey();
};

}  // namespace actors
