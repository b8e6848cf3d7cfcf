#pragma once
// A waypoint loop: the direct children of this object, in child order, are the waypoints that
// animals, spawners and walkers follow; after the last comes waypoint 0 again.
//
// The list is filled when the scene starts (onStart); a group without children warns once then.
// Complete: the fields, onStart, nextIndex, wrapIndex and waypoint.
#include <vector>

#include "engine/core/object.h"

namespace actors {

class WaypointGroup : public engine::Component {
 public:
  // Only controls the drawing of the points in design tools; no effect in play.
  bool drawWaypoints = true;
  // The waypoints, in order (the group's children when the scene started).
  std::vector<engine::Ref<engine::SceneObject>> wayPoints;
  // The group's own object, cached when the scene starts.
  engine::Ref<engine::SceneObject> myTransform;

  // Caches the group's object and refills wayPoints with its direct children, child 0 first.
  void onStart() override;
  void fields(engine::Fields& f) override;

  // Waypoint advance on the closed loop: i + 1 while i < count - 1, else 0 (0 for an empty group).
  int nextIndex(int i) const;
  // Any index brought into [0, count) by wrapping round the loop (negative ones too); 0 when empty.
  int wrapIndex(int i) const;
  // The waypoint at `wrapIndex(i)`; empty when the group has none or that waypoint is destroyed.
  engine::Ref<engine::SceneObject> waypoint(int i) const;
  int count() const { return static_cast<int>(wayPoints.size()); }
};

}  // namespace actors
