#pragma once
// Rolls the player's view onto its side once the player is dead: from the moment it is enabled
// (SelfDamage enables it at the killing strike), each frame the object turns 5 % of the remaining
// way toward its rotation at that moment rolled by -90 degrees, and settles lying on its side.
// Enabling it switches off the first-person controller on the same object.
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace actors {

class PlayerDeath : public engine::Component {
 public:
  void onEnable() override;
  void onFrame() override;

 private:
  engine::Quat target_{1, 0, 0, 0};
};

}  // namespace actors
