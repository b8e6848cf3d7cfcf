#pragma once
// A decoration vehicle: each frame moves along its own forward axis at 1 unit per second; a
// collision with an object tagged "Target" writes the debug line "Game Over" and nothing else.
// Complete.
#include "engine/core/object.h"

namespace actors {

class MoveJeep : public engine::Component {
 public:
  void onFrame() override;
  void onCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace actors
