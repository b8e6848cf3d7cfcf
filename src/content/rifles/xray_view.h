#pragma once
// The hunting scene's X-ray organ view, ready to drop into a scene builder: the rifle::infrared
// component with its sound, the organ camera under the player's view camera (organ layer only,
// drawn over the view, hidden until the view goes on), the X-ray button ("XRay/Off" / "XRay/On",
// on the right edge, shown by the rifle while the scope is up) and the tutorial's button copies
// (fire, zoom, X-ray: they act as the real controls), pointing hands and instruction text.
//
// The view starts not offered (EnableInfraredInGame false): the level table offers it on the organ
// levels and sets the organ kind and the tutorial.
#include "engine/core/engine.h"

namespace rifle {
class infrared;
}

namespace content {

// Builds the view at the scene's root; `viewCamera` is the object of the player's view camera.
rifle::infrared& addXrayView(engine::Engine& engine, engine::SceneObject& viewCamera);

}  // namespace content
