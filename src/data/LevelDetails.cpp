/*
 * Hands the level list and each level's own fields to the engine's field visitor.
 */
#include "data/LevelDetails.h"

void LevelDetails::Levels::fields(engine::Fields& f) {
  ENGINE_FIELD(f, Levelno);
  ENGINE_FIELD(f, deers);
  ENGINE_FIELD(f, lions);
  ENGINE_FIELD(f, Description);
  ENGINE_FIELD(f, animal);
}

void LevelDetails::fields(engine::Fields& f) { ENGINE_FIELD(f, levels); }
