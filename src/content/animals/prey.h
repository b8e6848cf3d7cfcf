#pragma once
// Puts the deer locomotion (actors::DeerMovement) on an animal made from one of the species
// templates: it walks and grazes along its route with the species' walking and running speeds,
// its own clip names and a ground ray that reaches just below its feet.
#include "engine/core/object.h"

namespace actors {
class DeerMovement;
class WaypointGroup;
}  // namespace actors

namespace content {

// Adds (or retunes) DeerMovement on `animal`, a species template's root, following `route`
// (none: the scene's first group). Without an AnimalBody the speeds keep their defaults.
actors::DeerMovement& addDeer(engine::SceneObject& animal, actors::WaypointGroup* route,
                              bool running = false);

}  // namespace content
