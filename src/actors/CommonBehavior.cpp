/*
 * Walks a cutscene character from point to point, then starts the level hand-over. onStart looks
 * up the agent and decides once whether the walk can run. onFrame then calls Movement, which
 * advances currWayPoint on arrival and sends the agent there. At the end of the route Movement
 * clears RunUpdate and schedules GM_AND_LEVELMANAGER by its name in the message table.
 */
#include "actors/CommonBehavior.h"

#include "actors/WaypointGroup.h"
#include "engine/core/content_error.h"
#include "engine/core/log.h"
#include "engine/core/message.h"
#include "engine/navigation/nav_agent.h"

namespace actors {
namespace {

constexpr float kHandOverDelay = 0.3f;  // seconds after the last waypoint
constexpr const char* kStayingTag = "CutsceneHunter";

}  // namespace

void CommonBehavior::fields(engine::Fields& f) {
  ENGINE_FIELD(f, waypointGroup);
  ENGINE_FIELD(f, currWayPoint);
  ENGINE_FIELD(f, minDist);
  ENGINE_FIELD(f, LM);
  ENGINE_FIELD(f, GM);
  ENGINE_FIELD(f, RunUpdate);
  ENGINE_FIELD(f, DeactiveCutsceneCanvas);
}

const engine::MessageTableBase* CommonBehavior::messageTable() const {
  static const engine::MessageTable<CommonBehavior> table{
      {"Movement", &CommonBehavior::Movement}, {"GM_AND_LEVELMANAGER", &CommonBehavior::GM_AND_LEVELMANAGER}};
  return &table;
}

void CommonBehavior::onCreate() { RunUpdate = true; }

void CommonBehavior::onStart() {
  RunUpdate = true;
  agent = engine::Ref<engine::NavAgent>(object().getComponent<engine::NavAgent>());
  // Checked once: a walker without its agent or route stands, with one error.
  broken_ = !agent || !waypointGroup || !currWayPoint;
  // broken_ is set before these checks because a failing one unwinds out of onStart, so only the
  // first missing part is reported.
  engine::contentCheck(static_cast<bool>(agent), "CommonBehavior needs a navigation agent on its object");
  engine::contentCheck(static_cast<bool>(waypointGroup), "CommonBehavior has no waypoint group");
  engine::contentCheck(static_cast<bool>(currWayPoint), "CommonBehavior has no first waypoint");
}

void CommonBehavior::onFrame() {
  if (RunUpdate && !broken_) Movement();
}

void CommonBehavior::Movement() {
  if (!agent || !waypointGroup || !currWayPoint) return;
  const auto& points = waypointGroup->wayPoints;
  if (glm::distance(currWayPoint->transform().position(), transform().position()) <= minDist) {
    // currWayPointIndex is the next point to take, not the one being walked to. With 3 points it
    // is 3 on the way to the last, and 3 > 2 ends the route on arrival. The cast makes an empty
    // group compare 0 > -1, which ends at the first waypoint; unsigned arithmetic would wrap.
    if (currWayPointIndex > static_cast<int>(points.size()) - 1) {
      // The route is done; the staying hunter keeps standing at its last point.
      if (!object().compareTag(kStayingTag)) {
        // Keeps onFrame from coming back here and scheduling the hand-over again each frame.
        RunUpdate = false;
        invoke("GM_AND_LEVELMANAGER", kHandOverDelay);
      }
    } else {
      engine::Ref<engine::SceneObject> next = engine::at(points, currWayPointIndex, "the walker's waypoints");
      engine::contentCheck(static_cast<bool>(next), "CommonBehavior: a waypoint of its route is gone");
      currWayPoint = next;
      ++currWayPointIndex;
    }
  }
  agent->setDestination(currWayPoint->transform().position());
}

void CommonBehavior::GM_AND_LEVELMANAGER() {
  engine::log::debug("CM");
  if (DeactiveCutsceneCanvas) DeactiveCutsceneCanvas->setActive(false);
  if (LM) LM->setActive(true);
  if (GM) GM->setActive(true);
  if (engine::Transform* rig = transform().parent()) rig->object().setActive(false);
}

}  // namespace actors
