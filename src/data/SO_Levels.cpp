/*
 * Exposes the ordered level list; reordering it changes which level a saved id means.
 */
#include "data/SO_Levels.h"

namespace VelmorScripts {

void SO_Levels::fields(engine::Fields& f) { ENGINE_FIELD(f, SoLevels); }

}  // namespace VelmorScripts
