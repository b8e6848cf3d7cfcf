#pragma once
// A vehicle-entry trigger: a collider tagged "person" entering it switches to driving (the
// touch-controls canvas off, innerPanels[carNo], the vehicle camera and panel on, the walking
// person and its camera off); carNo is 0..5 when this object is named "1".."6". Any collider
// leaving switches the vehicle camera off and the person and its camera back on.
// A carNo past innerPanels is one content error (nothing is half-switched). Complete.
#include <vector>

#include "engine/core/object.h"

namespace actors {

class CarScript : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> grage;  // not used
  engine::Ref<engine::SceneObject> vehicleCamera, vehiclePanel, person, personCamera;
  static int carNo;
  std::vector<engine::Ref<engine::SceneObject>> innerPanels;
  engine::Ref<engine::SceneObject> controlsCanvas;

  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
  void fields(engine::Fields& f) override;
};

}  // namespace actors
