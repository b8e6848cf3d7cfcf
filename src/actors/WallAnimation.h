#pragma once
// A wall that animates while the player stands near it: the player ("Player") entering the volume
// enables the wall's state animator for at most 4.4 game seconds; leaving stops it at once and
// snaps the wall back to where it stood when the scene started.
// Complete.
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Animator;
}

namespace actors {

class WallAnimation : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> wall;

  void onStart() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
  void fields(engine::Fields& f) override;

 private:
  engine::Vec3 startingPosition{0};
  engine::Ref<engine::Animator> anim;
  engine::RoutineId stopRoutine_ = 0;
};

}  // namespace actors
