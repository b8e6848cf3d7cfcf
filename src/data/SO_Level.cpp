/*
 * Names a level's fields for the field visitor; the animal is a reference, so its tuning stays in
 * its own asset.
 */
#include "data/SO_Level.h"

namespace VelmorScripts {

void SO_Level::fields(engine::Fields& f) {
  ENGINE_FIELD(f, SoAnimal);
  ENGINE_FIELD(f, Reward);
  ENGINE_FIELD(f, TotalAnimals);
  ENGINE_FIELD(f, Description);
  ENGINE_FIELD(f, TimeBased);
  ENGINE_FIELD(f, TotalTime);
}

}  // namespace VelmorScripts
