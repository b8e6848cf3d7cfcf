#pragma once
// A menu decoration: each frame turns to look at (x + 30, y - 10, 60), where x, y are those of the
// world point under the pointer at depth 10 in front of the main camera. Without a main camera it
// stays. Complete.
#include "engine/core/object.h"

namespace engine {
class Camera;
}

namespace actors {

class LookAt : public engine::Component {
 public:
  void onStart() override;
  void onFrame() override;

 private:
  engine::Ref<engine::Camera> camera_;
};

}  // namespace actors
