#pragma once
// A touch-drag value: a finger moving sideways lowers (right) or raises (left) `percentage`,
// scaled by `speed` over the screen height, kept within 0..1.
#include "engine/core/object.h"

namespace rifle {

class GunTOuch : public engine::Component {
 public:
  float percentage = 0;  // 0..1
  float speed = 1;       // designer: change per screen height of finger travel

  void onFrame() override;
  void fields(engine::Fields& f) override;
};

}  // namespace rifle
