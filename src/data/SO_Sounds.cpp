#include "data/SO_Sounds.h"

namespace VelmorScripts {

void SO_Sounds::fields(engine::Fields& f) {
  f("DefaultMusic", DefaultMusic);
  f("DefaultButtonSfx", DefaultButtonSfx);
  f("DefaultWeaponButtonSfx", DefaultWeaponButtonSfx);
  f("DefaultTransactionCompleteSfx", DefaultTransactionCompleteSfx);
  f("DefaultRewardSfx", DefaultRewardSfx);
}

}  // namespace VelmorScripts
