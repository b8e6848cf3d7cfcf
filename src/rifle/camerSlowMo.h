#pragma once
// The bullet camera's own behaviour: while it rides on the bullet it looks at the bullet model
// (the first child of its grandparent); the camera animation's events release it, switch on its
// smooth follow, re-tune it and bring the touch controls back. The state is class-wide: there is
// one bullet camera at a time. All operations are complete.
#include "engine/core/object.h"

namespace rifle {

class camerSlowMo : public engine::Component {
 public:
  static inline engine::Ref<engine::SceneObject> cam;  // the bullet camera's object
  static inline bool smoothbool = false;
  static inline bool secondbool = false;
  static inline bool firstbool = false;
  static inline bool camerashakebool = false;

  void unparent() { secondbool = true; }
  void unparent1() { firstbool = true; }
  // Releases the camera from its parent where it is; sets smoothbool and camerashakebool.
  static void uni();
  // Switches on the camera's smooth follow; clears smoothbool.
  void smoothdelay();
  // Smooth follow distance 5, height 10; CanvasEnable() 3 seconds later.
  void camerashakedelay1();
  // The touch controls show again (opacity 1 on the rig's first grandchild).
  void CanvasEnable();
  void delay() {}

  void onCreate() override;
  void onLateFrame() override;
  void onDestroy() override;
  const engine::MessageTableBase* messageTable() const override;
};

}  // namespace rifle
