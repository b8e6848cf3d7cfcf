/*
 * Spawns vehicles on request, one for each frame that finds createVehicles set.
 * InstantiationVechicle picks the path, and InstantiateVehicle places the copy and gives its
 * CarEngine that path. A failed check unwinds out through onFrame, so later steps can rely on the
 * earlier checks.
 */
#include "actors/CreateVehicle.h"

#include "actors/CarEngine.h"
#include "actors/CarPath.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"

namespace actors {

engine::Ref<CreateVehicle> CreateVehicle::Instance;

void CreateVehicle::fields(engine::Fields& f) {
  ENGINE_FIELD(f, Vehicle);
  ENGINE_FIELD(f, createVehicles);
  ENGINE_FIELD(f, InstantiateNode);
  ENGINE_FIELD(f, InstantiateNode2);
}

void CreateVehicle::onStart() { Instance = engine::Ref<CreateVehicle>(this); }

void CreateVehicle::onFrame() {
  if (!createVehicles) return;
  // Cleared even when the vehicle cannot be made (a content error unwinds through here), so bad
  // content fails once, not every frame.
  struct Clear {
    bool& flag;
    ~Clear() { flag = false; }
  } clear{createVehicles};
  InstantiationVechicle();
}

void CreateVehicle::InstantiationVechicle() {
  createVehicles = true;
  CarPath* chosen = nullptr;
  // The choice alternates: 0 takes InstantiateNode and leaves 2, then 2 takes InstantiateNode2 and
  // leaves 0. An unset second path falls back to the first while the alternation goes on.
  if (RandomNode != 0) {
    RandomNode = 0;
    chosen = InstantiateNode2 ? InstantiateNode2.get() : InstantiateNode.get();
  } else {
    chosen = InstantiateNode.get();
    RandomNode = 2;
  }
  InstantiateVehicle(chosen);
}

engine::SceneObject* CreateVehicle::InstantiateVehicle(CarPath* path) {
  engine::contentCheck(path != nullptr, "CreateVehicle has no path to place a vehicle on");
  // Child 0 gives both position and rotation, so reordering the path's nodes moves the spawn
  // point.
  engine::Transform* start = path->transform().child(0);
  engine::contentCheck(start != nullptr, "CreateVehicle: the path '" + path->name() + "' has no nodes");
  engine::SceneObject* copy = engine().instantiate(Vehicle, start->position(), start->rotation());
  engine::contentCheck(copy != nullptr, "CreateVehicle: no vehicle template '" + Vehicle + "'");
  auto* car = copy->getComponent<CarEngine>();
  engine::contentCheck(car != nullptr, "CreateVehicle: the vehicle '" + Vehicle + "' has no CarEngine");
  car->path = engine::Ref<engine::SceneObject>(&path->object());
  return copy;
}

}  // namespace actors
