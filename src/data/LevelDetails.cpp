#include "data/LevelDetails.h"

void LevelDetails::Levels::fields(engine::Fields& f) {
  f("Levelno", Levelno);
  f("deers", deers);
  f("lions", lions);
  f("Description", Description);
  f("animal", animal);
}

void LevelDetails::fields(engine::Fields& f) { f("levels", levels); }
