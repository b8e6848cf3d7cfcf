#pragma once
// A gazelle: the general animal re-built on a navigation agent. Walking its loop, charging the
// player and fleeing follow paths on the navigation mesh (the agent moves and turns the animal);
// standing and stalking still move it through its character controller (AnimalLocomotion's steps).
//
// Units: metres, seconds (timethink counts frames). Required content: a character controller and a
// navigation agent on the object (without the agent it cannot walk, charge or flee: one warning).
// `animationComponent` is designer-set; when empty, the clip player on the object is used.
// `InfraredAnimal`: the player's nearness never alerts it; only `Attack` set from outside (the rifle's
// shot through its "stg" volume) does. A gazelle does not send "PreyDeath".
// Complete: every field, SetCurrWayPointIndex, GroundChecking and the per-frame behaviour.
#include <vector>

#include "actors/AnimalLocomotion.h"

namespace engine {
class NavAgent;
}

namespace actors {

class GazelleMovement : public AnimalLocomotion {
 public:
  GazelleMovement();

  std::vector<engine::Ref<engine::AudioClip>> animalSounds;  // 0: roar, 1: strike
  using AnimalLocomotion::animationComponent;                // designer-set clip player
  using AnimalLocomotion::cutscene_On;  // true: the rifle holder is not looked up at the scene start
  using AnimalLocomotion::wild;         // in attack mode: charge (true) or flee along the route (false)
  bool InfraredAnimal = false;          // not alerted by the player's nearness

  void onStart() override;
  void onFrame() override;

 protected:
  const std::vector<engine::Ref<engine::AudioClip>>& sounds() const override { return animalSounds; }
  void soundsField(engine::Fields& f) override;
  void flagFields(engine::Fields& f) override;
  void ownFields(engine::Fields& f) override;
  // The rifle holder's object (the player) and its first child.
  void findPlayer() override;
  // Level with the target: the agent walks the animal on from this heading, upright.
  void face(const engine::Ref<engine::SceneObject>& target) override;
  // The health receiver on or above the rifle holder, else on the object tagged "Player".
  SelfDamage* playerHealth() override;
  // Walking, charging and flight go through the agent: it plans the path and turns the animal.
  void moveToward(const engine::Vec3& point, bool turn) override;
  void holdStill() override;

 private:
  engine::Ref<engine::NavAgent> agent;
  engine::Vec3 lastDestination_{0};  // the agent's destination as last set
  bool hasDestination_ = false;

  void standStep();
};

}  // namespace actors
