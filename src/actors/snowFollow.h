#pragma once
// A snowfall emitter over the player: each frame moves to the "Player"-tagged object's position
// raised by 15 units (found when the scene starts; without one it stays). Complete.
#include "engine/core/object.h"

namespace actors {

class snowFollow : public engine::Component {
 public:
  void onStart() override;
  void onFrame() override;

 private:
  engine::Ref<engine::SceneObject> player_;
};

}  // namespace actors
