/*
 * Names the default clips for the field visitor, one entry per kind of sound.
 */
#include "data/SO_Sounds.h"

namespace VelmorScripts {

void SO_Sounds::fields(engine::Fields& f) {
  ENGINE_FIELD(f, DefaultMusic);
  ENGINE_FIELD(f, DefaultButtonSfx);
  ENGINE_FIELD(f, DefaultWeaponButtonSfx);
  ENGINE_FIELD(f, DefaultTransactionCompleteSfx);
  ENGINE_FIELD(f, DefaultRewardSfx);
}

}  // namespace VelmorScripts
