#pragma once
// The opening drive of a hunting scene, as two templates the cutscene places:
// - "CutsceneJeep": the jeep driving itself (a CarEngine on its four wheels, wheel models that
//   follow them, the brake lights as its braking look, the door, the seated driver) with an
//   inactive "Hunter" beside the driver's door who replaces the driver once the jeep has stopped.
// - "JeepDrive": a route about 45 m long along the root's +z: the node path "JeepPath", a torque
//   zone at the start and a cruise zone after the first 3 s (every vehicle's torque drops back to
//   80 then, too little for a hill), a braking zone and the handbrake zone "StopZone" around the
//   stop (about 38 m in), the spawner "VehicleSpawner" that makes one "CutsceneJeep" at the path's
//   start, and "HunterRoute", a waypoint route from the stop to the stand "JeepStand", 8 m away.
// Zones are 6 m tall trigger boxes, so gentle ground under the route still passes through them.
#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace actors {
class CarPath;
class WaypointGroup;
}  // namespace actors

namespace content {

// On a placed "JeepDrive": finds the jeep its spawner made on its path and sends that jeep's hunter,
// once he has climbed out, along "HunterRoute" to the stand (a cutscene walker with a navigation
// agent, handing over to `LM` and `GM` and switching `handOver` off at the route's end). While the
// drive is switched off its jeep is too, so a skipped cutscene leaves no jeep in the hunt.
class CutsceneDrive : public engine::Component {
 public:
  std::string typeName() const override { return "CutsceneDrive"; }

  engine::Ref<actors::CarPath> path;  // the drive's own path: its jeep is the one driving it
  engine::Ref<actors::WaypointGroup> hunterRoute;
  engine::Ref<engine::SceneObject> LM, GM;    // what the walker's hand-over switches on
  engine::Ref<engine::SceneObject> handOver;  // what it switches off (the cutscene root)
  float walkSpeed = 2.2f;                     // m/s, a brisk walk to the stand

  // The jeep once its spawner has made it (empty before).
  engine::SceneObject* jeep() const { return jeep_.get(); }
  // Where a camera should look: the hunter once out, else the jeep; false before either is there.
  bool focus(engine::Vec3& out) const;

  void onFrame() override;
  void onDisable() override;

 private:
  void wire(engine::SceneObject& jeep);
  engine::Ref<engine::SceneObject> jeep_, hunter_;
  bool walking_ = false;
};

inline constexpr const char* kCutsceneJeep = "CutsceneJeep";
inline constexpr const char* kJeepDrive = "JeepDrive";
// The route's stop (the handbrake zone's centre) and stand, in the root's frame.
inline constexpr float kJeepStopZ = 38;
inline constexpr engine::Vec3 kJeepStand{-6, 0, 40};

// Makes a built "Jeep" drive itself (adds and wires its CarEngine, wheel models and hunter).
void makeSelfDriving(engine::Engine& engine, engine::SceneObject& jeep);
void registerCutsceneDrive(engine::Engine& engine);

}  // namespace content
