#pragma once
// The vehicle a trigger zone reacts to: the CarEngine on the body the collider belongs to, else on
// the collider's own object; nullptr for anything that is not a vehicle.
#include "engine/core/object.h"

namespace actors {

class CarEngine;

CarEngine* vehicleOf(engine::Collider& collider);

}  // namespace actors
