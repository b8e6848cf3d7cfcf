#pragma once
// A slow swaying pitch: each frame rotates the object about its own right axis, through its own
// position, by (ping-pong of the game time over 0..2, minus 1) x 0.01 degrees. Complete.
#include "engine/core/object.h"

namespace actors {

class Breathe : public engine::Component {
 public:
  void onFrame() override;
};

}  // namespace actors
