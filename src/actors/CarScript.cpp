#include "actors/CarScript.h"

#include <string>

#include "engine/core/content_error.h"
#include "engine/physics/colliders.h"

namespace actors {
namespace {

void setActive(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (o) o->setActive(on);
}

// "1".."6" name the vehicles 0..5; any other name leaves the number as it was.
int carNumberOf(const std::string& name, int current) {
  if (name.size() == 1 && name[0] >= '1' && name[0] <= '6') return name[0] - '1';
  return current;
}

}  // namespace

int CarScript::carNo = 0;

void CarScript::fields(engine::Fields& f) {
  ENGINE_FIELD(f, grage);
  ENGINE_FIELD(f, vehicleCamera);
  ENGINE_FIELD(f, vehiclePanel);
  ENGINE_FIELD(f, person);
  ENGINE_FIELD(f, personCamera);
  ENGINE_FIELD(f, innerPanels);
  ENGINE_FIELD(f, controlsCanvas);
}

void CarScript::onTriggerEnter(engine::Collider& other) {
  if (!other.object().compareTag("person")) return;
  const int number = carNumberOf(name(), carNo);
  // Checked before anything switches, so a short panel list leaves the scene as it was.
  engine::Ref<engine::SceneObject>& panel = engine::at(innerPanels, number, "innerPanels");
  carNo = number;
  setActive(controlsCanvas, false);
  setActive(panel, true);
  setActive(vehicleCamera, true);
  setActive(vehiclePanel, true);
  setActive(person, false);
  setActive(personCamera, false);
}

void CarScript::onTriggerExit(engine::Collider&) {
  setActive(vehicleCamera, false);
  setActive(person, true);
  setActive(personCamera, true);
}

}  // namespace actors
