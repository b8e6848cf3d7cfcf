/*
 * Turns the group's child objects into a closed loop of waypoints and does the index arithmetic
 * for it, so callers may pass any index.
 */
#include "actors/WaypointGroup.h"

#include "engine/core/log.h"

namespace actors {

void WaypointGroup::fields(engine::Fields& f) {
  ENGINE_FIELD(f, drawWaypoints);
  ENGINE_FIELD(f, wayPoints);
  ENGINE_FIELD(f, myTransform);
}

void WaypointGroup::onStart() {
  myTransform = engine::Ref<engine::SceneObject>(&object());
  // Replaces whatever list the fields supplied, so the children alone define the route.
  wayPoints.clear();
  for (engine::Transform* child : transform().children()) wayPoints.emplace_back(&child->object());
  // Animals on this route stand where they are; say so once, here, rather than at every think.
  if (wayPoints.empty())
    engine::log::warning("WaypointGroup '{}' has no waypoints (no child objects)", name());
}

int WaypointGroup::wrapIndex(int i) const {
  const int n = count();
  if (n == 0) return 0;
  // The remainder keeps the sign of i: with 4 waypoints, -1 gives -1 and then 3, while 6 gives 2.
  const int r = i % n;
  return r < 0 ? r + n : r;
}

int WaypointGroup::nextIndex(int i) const {
  const int w = wrapIndex(i);
  return w < count() - 1 ? w + 1 : 0;
}

engine::Ref<engine::SceneObject> WaypointGroup::waypoint(int i) const {
  // Needed because wrapIndex returns 0 for an empty group, which would index past the end.
  if (wayPoints.empty()) return {};
  return wayPoints[static_cast<std::size_t>(wrapIndex(i))];
}

}  // namespace actors
