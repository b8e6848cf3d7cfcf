#pragma once
// The vehicle spawner: in the first frame (and whenever createVehicles is set again) it makes one
// copy of the Vehicle template at the first node of a path; successive vehicles alternate between
// InstantiateNode and InstantiateNode2 (the first on InstantiateNode; only the first when the
// second is unset). Complete: Instance, the fields, InstantiationVechicle, InstantiateVehicle.
#include <string>

#include "engine/core/object.h"

namespace actors {

class CarPath;

class CreateVehicle : public engine::Component {
 public:
  static engine::Ref<CreateVehicle> Instance;  // the last started spawner
  std::string Vehicle = "Jeep";                // template name
  bool createVehicles = true;                  // make a vehicle in the next frame
  engine::Ref<CarPath> InstantiateNode, InstantiateNode2;

  void InstantiationVechicle();
  // A copy of Vehicle at the pose of the path's first child, its CarEngine.path set to the path
  // before it starts. Returns the copy (nullptr, with one content error, without a path, a node,
  // the template or a CarEngine on it).
  engine::SceneObject* InstantiateVehicle(CarPath* path);

  void onStart() override;
  void onFrame() override;
  void fields(engine::Fields& f) override;

 private:
  int RandomNode = 0;  // which path the next vehicle takes
};

}  // namespace actors
