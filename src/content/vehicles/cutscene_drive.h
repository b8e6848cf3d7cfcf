#pragma once
// The opening drive of a hunting scene, as two templates the cutscene places:
// - "CutsceneJeep": the jeep driving itself (a CarEngine on its four wheels, wheel models that
//   follow them, the brake lights as its braking look, the door, the seated driver) with an
//   inactive "Hunter" beside the driver's door who replaces the driver once the jeep has stopped.
// - "JeepDrive": a route about 45 m long along the root's +z: the node path "JeepPath", a torque
//   zone at the start, a braking zone and the handbrake zone "StopZone" around the stop (about
//   38 m in), the spawner "VehicleSpawner" that makes one "CutsceneJeep" at the path's start, and
//   "HunterRoute", a waypoint route from the stop to the stand "JeepStand".
// Zones are 6 m tall trigger boxes, so gentle ground under the route still passes through them.
#include "engine/core/engine.h"

namespace content {

inline constexpr const char* kCutsceneJeep = "CutsceneJeep";
inline constexpr const char* kJeepDrive = "JeepDrive";
// The route's stop (the handbrake zone's centre) and stand, in the root's frame.
inline constexpr float kJeepStopZ = 38;
inline constexpr engine::Vec3 kJeepStand{-12, 0, 44};

// Makes a built "Jeep" drive itself (adds and wires its CarEngine, wheel models and hunter).
void makeSelfDriving(engine::Engine& engine, engine::SceneObject& jeep);
void registerCutsceneDrive(engine::Engine& engine);

}  // namespace content
