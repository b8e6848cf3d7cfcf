/*
 * Hands the template check and then the counted spawn to the helpers while the component is being
 * created.
 */
#include "actors/DeerSpawning.h"

#include "actors/spawn_animal.h"

namespace actors {

void DeerSpawning::fields(engine::Fields& f) { ENGINE_FIELD(f, deerInstance); }

void DeerSpawning::onCreate() {
  requireTemplate(*this, deerInstance);
  spawnCounted(*this, deerInstance, transform().position(), transform().rotation());
}

}  // namespace actors
