#pragma once
// Hand placement on a held weapon: on a character with a skeletal animator, puts the left hand
// (and, with RightHandIK, the right hand) on its target's position and rotation at full weight in
// every hand-placement pass. `Instance` is the last one created.
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
}

namespace rifle {

class WeaponEnableAndIKAccordingToTheWeaponSelected : public engine::Component {
 public:
  engine::Ref<engine::Animator> anim;  // the animator on this object, taken when created
  engine::Ref<engine::SceneObject> leftHandIkTarget;
  bool RightHandIK = false;
  engine::Ref<engine::SceneObject> rightHandIKTarget;

  static inline engine::Ref<WeaponEnableAndIKAccordingToTheWeaponSelected> Instance;

  void onCreate() override;
  void onHandPlacement(int layer) override;
  void fields(engine::Fields& f) override;
};

}  // namespace rifle
