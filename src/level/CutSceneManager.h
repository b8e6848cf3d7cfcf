#pragma once
// The intro objects of the first-generation hunt, one per target animal type: the level table shows
// its target's object while the briefing is typed, and the briefing typer hides it again.
// All operations are complete.
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "level/LevelManager.h"

namespace level {

class CutSceneManager : public engine::Component {
 public:
  // --- designer fields (missing ones are skipped) ---
  engine::Ref<engine::SceneObject> Gazelle, Goat, Lion, Bear, Crocodile, Buffalo, Leopard, Rhino, Fox,
      LionSnow, GazelleSnow;

  // Switches the object of `ani` to `status`. FoxSnow and any later type have no object: they switch
  // off Gazelle, Lion, Goat, Bear and Crocodile, whatever `status` says.
  void Set_Active(LevelManager::Animaltype ani, bool status);

  void fields(engine::Fields& f) override;
};

}  // namespace level
