#pragma once
// The cutscene cameras of an opening cutscene, in order, and the class-wide index of the active one.
// The index is the one the camera switch points on the vehicle's route advance; it is reset to 0 when
// the scene starts. All operations are complete.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "rifle/ActivateDifferentCameraOrDifferentProperties.h"

namespace level {

class CutsceneCameraHandling : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> CameraObj;  // the cutscene cameras in order
  // Index of the active cutscene camera: one value shared with the switch points.
  static inline int& Counter = rifle::ActivateDifferentCameraOrDifferentProperties::Counter;

  void fields(engine::Fields& f) override;
  void onStart() override;
};

}  // namespace level
