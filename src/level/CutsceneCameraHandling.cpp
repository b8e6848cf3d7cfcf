/*
 * Registers the camera list and, on start, zeroes the switch points' counter through a reference.
 */
#include "level/CutsceneCameraHandling.h"

#include "engine/core/fields.h"

namespace level {

void CutsceneCameraHandling::fields(engine::Fields& f) { ENGINE_FIELD(f, CameraObj); }

void CutsceneCameraHandling::onStart() { Counter = 0; }

}  // namespace level
