#pragma once
// The cutscene walker: walks on its navigation agent to currWayPoint, then to waypoints 0, 1, ...,
// last of its group; at the last one (unless tagged "CutsceneHunter", which stays there) it hands
// over 0.3 s later: logs "CM", switches off DeactiveCutsceneCanvas, switches on LM and GM and
// switches off its parent object (the cutscene rig).
// A missing agent, group or first waypoint is one content error; the walker then stands.
// Complete: every field, Movement, GM_AND_LEVELMANAGER.
#include "engine/core/object.h"

namespace engine {
class NavAgent;
}

namespace actors {

class WaypointGroup;

class CommonBehavior : public engine::Component {
 public:
  engine::Ref<WaypointGroup> waypointGroup;
  engine::Ref<engine::SceneObject> currWayPoint;  // the first point to walk to
  float minDist = 1;                              // arrival distance, metres
  engine::Ref<engine::SceneObject> LM, GM;        // level table and hunt controller objects
  bool RunUpdate = true;
  engine::Ref<engine::SceneObject> DeactiveCutsceneCanvas;

  // One frame of the walk (called every frame while RunUpdate).
  void Movement();
  // The hand-over to the level (see above).
  void GM_AND_LEVELMANAGER();
  int wayPointIndex() const { return currWayPointIndex; }

  void onCreate() override;
  void onStart() override;
  void onFrame() override;
  void fields(engine::Fields& f) override;
  const engine::MessageTableBase* messageTable() const override;

 private:
  int currWayPointIndex = 0;
  engine::Ref<engine::NavAgent> agent;
  bool broken_ = false;  // a content error was raised; the walker stands
};

}  // namespace actors
