/*
 * Maps a target animal type to its intro object and switches that object on or off. A type with a
 * case touches one object alone, and the rest fall to a shared default that clears five.
 */
#include "level/CutSceneManager.h"

#include "engine/core/fields.h"

namespace level {

namespace {
// An unset reference is skipped, so a scene need not supply every object.
void switchTo(const engine::Ref<engine::SceneObject>& obj, bool on) {
  if (obj) obj->setActive(on);
}
}  // namespace

void CutSceneManager::Set_Active(LevelManager::Animaltype ani, bool status) {
  using A = LevelManager::Animaltype;
  // Showing Bear after Lion leaves both on: the earlier one needs its own call with false.
  switch (ani) {
    case A::Deer: return switchTo(Gazelle, status);
    case A::Lion: return switchTo(Lion, status);
    case A::Goat: return switchTo(Goat, status);
    case A::Bear: return switchTo(Bear, status);
    case A::Crocodile: return switchTo(Crocodile, status);
    case A::Bufallo: return switchTo(Buffalo, status);
    case A::Rhino: return switchTo(Rhino, status);
    case A::Fox: return switchTo(Fox, status);
    case A::Leopard: return switchTo(Leopard, status);
    case A::LionSnow: return switchTo(LionSnow, status);
    case A::DeerSnow: return switchTo(GazelleSnow, status);
    default:
      // The snow fox and later types have no intro of their own: the common ones are cleared.
      for (const auto* obj : {&Gazelle, &Lion, &Goat, &Bear, &Crocodile}) switchTo(*obj, false);
  }
}

// A new intro object needs an entry here as well as a case in Set_Active.
void CutSceneManager::fields(engine::Fields& f) {
  ENGINE_FIELD(f, Gazelle);
  ENGINE_FIELD(f, Goat);
  ENGINE_FIELD(f, Lion);
  ENGINE_FIELD(f, Bear);
  ENGINE_FIELD(f, Crocodile);
  ENGINE_FIELD(f, Buffalo);
  ENGINE_FIELD(f, Leopard);
  ENGINE_FIELD(f, Rhino);
  ENGINE_FIELD(f, Fox);
  ENGINE_FIELD(f, LionSnow);
  ENGINE_FIELD(f, GazelleSnow);
}

}  // namespace level
