#pragma once
// Keeps its object facing `lookobj`: at scene start the second child of the object tagged
// "Player" (a player with fewer children is a content error).
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace rifle {

class MuzzleLookAt : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> lookobj;  // the position to face

  void onStart() override;
  void onFrame() override;
  void fields(engine::Fields& f) override;

 private:
  bool warned_ = false;
};

}  // namespace rifle
