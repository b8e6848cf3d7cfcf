#include "data/SO_Levels.h"

namespace VelmorScripts {

void SO_Levels::fields(engine::Fields& f) { f("SoLevels", SoLevels); }

}  // namespace VelmorScripts
