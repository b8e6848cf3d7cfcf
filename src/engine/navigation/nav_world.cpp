// The crowd: placing agents on the mesh, their path requests, the per-frame step and the write-back
// of poses to scene objects.
#include "engine/navigation/nav_world.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/navigation/nav_agent.h"

namespace engine::nav_detail {

namespace {
constexpr float kPlaceDistance = 2.0f;    // m: an agent this near the mesh is put on it
constexpr float kSnapDistance = 4.0f;     // m: a destination this near the mesh is snapped onto it
constexpr float kArriveDistance = 0.05f;  // m: arrival when the stopping distance is 0
constexpr float kMaxSubstep = 0.1f;       // s: longer frames are stepped in pieces
constexpr float kMinTurnSpeed = 0.1f;     // m/s: slower agents keep their heading
constexpr float kTeleport2 = 1e-6f;       // m²: a move of the object by game code
constexpr int kQueryNodes = 2048;
constexpr int kMinCapacity = 64;
constexpr int kRemainingCorners = 32;
constexpr float kStallSpeed = 0.05f;  // m/s
constexpr float kStallTime = 0.25f;   // s
constexpr float kStallRadii = 3.0f;
constexpr float kAvoidanceOffRadii = 2.0f;  // avoidance stops this many radii from the goal

int capacityFor(int wanted) {
  int c = kMinCapacity;
  while (c < wanted) c *= 2;
  return c;
}

// Path length from the agent through its steering corners when the last corner ends the path.
bool cornerDistance(const dtCrowdAgent& ag, float& out) {
  Vec3 prev(ag.npos[0], ag.npos[1], ag.npos[2]);
  out = 0;
  if (ag.ncorners == 0) return true;
  for (int i = 0; i < ag.ncorners; ++i) {
    Vec3 c(ag.cornerVerts[3 * i], ag.cornerVerts[3 * i + 1], ag.cornerVerts[3 * i + 2]);
    out += glm::distance(prev, c);
    prev = c;
  }
  return (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
}
}  // namespace

World::~World() {
  for (NavAgent* a : agents) a->crowdIndex_ = -1;
}

void World::clearMesh() {
  crowd.reset();
  query.reset();
  mesh.reset();
  inCrowd = 0;
  for (NavAgent* a : agents) {
    a->crowdIndex_ = -1;
    a->placeTriedVersion_ = ~0ull;
  }
}

void World::setMesh(MeshPtr m) {
  clearMesh();
  mesh = std::move(m);
  query.reset(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes))) {
    log::error("navigation: could not set up mesh queries");
    clearMesh();
    return;
  }
  rebuildCrowd(capacityFor(static_cast<int>(agents.size())));
}

void World::rebuildCrowd(int cap) {
  for (NavAgent* a : agents) a->crowdIndex_ = -1;
  inCrowd = 0;
  crowd.reset(dtAllocCrowd());
  capacity = capacityFor(std::max(cap, static_cast<int>(agents.size())));
  if (!crowd || !crowd->init(capacity, std::max(2.0f, settings.agentRadius), mesh.get())) {
    log::error("navigation: could not set up the crowd for {} agents", capacity);
    crowd.reset();
    return;
  }
  // Few samples keep steering cheap; paths already go around walls.
  dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(0);
  p.velBias = 0.5f;
  p.adaptiveDivs = 5;
  p.adaptiveRings = 2;
  p.adaptiveDepth = 1;
  crowd->setObstacleAvoidanceParams(0, &p);
  for (NavAgent* a : agents) place(*a, true);
}

bool World::nearest(const Vec3& p, const Vec3& halfExtents, dtPolyRef& ref, Vec3& out) const {
  if (!query) return false;
  ref = 0;
  if (dtStatusFailed(query->findNearestPoly(fp(p), fp(halfExtents), &filter, &ref, &out.x))) return false;
  return ref != 0;
}

bool World::sample(const Vec3& p, float maxDistance, dtPolyRef& ref, Vec3& out) const {
  if (!(maxDistance >= 0) || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  maxDistance = std::min(maxDistance, 1e6f);
  if (!nearest(p, Vec3(maxDistance), ref, out)) return false;
  return glm::distance(p, out) <= maxDistance;
}

void World::attach(NavAgent& a) {
  if (std::find(agents.begin(), agents.end(), &a) == agents.end()) agents.push_back(&a);
  if (a.crowdIndex_ < 0) place(a, true);
}

void World::detach(NavAgent& a) {
  leaveCrowd(a);
  agents.erase(std::remove(agents.begin(), agents.end(), &a), agents.end());
}

namespace {
float distance2(const Vec3& a, const Vec3& b) { return glm::dot(a - b, a - b); }

dtCrowdAgentParams paramsOf(const NavAgent& a, bool avoiding, float maxSpeed) {
  dtCrowdAgentParams p{};
  p.radius = a.radius();
  p.height = a.height();
  p.maxAcceleration = a.acceleration();
  p.maxSpeed = maxSpeed;
  p.collisionQueryRange = a.radius() * 12.0f;
  p.pathOptimizationRange = a.radius() * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags =
      DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  if (avoiding) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  return p;
}
}  // namespace

bool World::place(NavAgent& a, bool warn) {
  if (!crowd) return false;
  if (a.crowdIndex_ >= 0) return true;
  if (inCrowd >= capacity) {
    rebuildCrowd(capacity * 2);  // places every agent, this one too
    return a.crowdIndex_ >= 0;
  }
  dtPolyRef ref = 0;
  Vec3 snapped;
  if (!sample(a.transform().position(), kPlaceDistance, ref, snapped)) {
    a.placeTriedVersion_ = a.transform().version();
    if (warn) a.warnOnce("is not on the navigation mesh; it will not move");
    return false;
  }
  const dtCrowdAgentParams params = paramsOf(a, a.avoiding_, topSpeed(a));
  const int idx = crowd->addAgent(fp(snapped), &params);
  if (idx < 0) return false;
  a.crowdIndex_ = idx;
  a.paramsDirty_ = false;
  ++inCrowd;
  a.transform().setPosition(snapped);
  a.lastWritten_ = a.transform().position();
  request(a);
  return true;
}

void World::leaveCrowd(NavAgent& a) {
  if (a.crowdIndex_ >= 0 && crowd) {
    crowd->removeAgent(a.crowdIndex_);
    --inCrowd;
  }
  a.crowdIndex_ = -1;
}

void World::request(NavAgent& a) {
  if (a.crowdIndex_ < 0 || !crowd) {
    a.requestPending_ = a.hasDestination_;
    return;
  }
  a.requestPending_ = false;
  brake(a, -1);  // braking was for the old destination
  if (a.stopped_ || !a.hasDestination_ || a.arrived_) return;
  dtPolyRef ref = 0;
  Vec3 target;
  if (!sample(a.destination_, kSnapDistance, ref, target)) {  // the mesh changed under it
    a.hasDestination_ = false;
    crowd->resetMoveTarget(a.crowdIndex_);
    return;
  }
  a.destination_ = target;
  crowd->requestMoveTarget(a.crowdIndex_, ref, fp(target));
}

void World::halt(NavAgent& a) {
  if (a.crowdIndex_ < 0 || !crowd) return;
  crowd->resetMoveTarget(a.crowdIndex_);
  dtCrowdAgent* ag = crowd->getEditableAgent(a.crowdIndex_);
  for (int i = 0; i < 3; ++i) ag->vel[i] = ag->nvel[i] = ag->dvel[i] = 0;
  ag->desiredSpeed = 0;
}

void World::pushParams(NavAgent& a) {
  if (a.crowdIndex_ < 0 || !crowd) return;
  const dtCrowdAgentParams params = paramsOf(a, a.avoiding_, topSpeed(a));
  crowd->updateAgentParameters(a.crowdIndex_, &params);
  a.paramsDirty_ = false;
}

const dtCrowdAgent* World::crowdAgent(const NavAgent& a) const {
  if (a.crowdIndex_ < 0 || !crowd) return nullptr;
  return crowd->getAgent(a.crowdIndex_);
}

float World::remaining(const NavAgent& a) const {
  if (a.crowdIndex_ < 0 || !crowd || !a.hasPath()) return 0;
  dtCrowdAgent* ag = crowd->getEditableAgent(a.crowdIndex_);
  const Vec3 pos(ag->npos[0], ag->npos[1], ag->npos[2]);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return glm::distance(pos, a.destination_);
  float verts[kRemainingCorners * 3];
  unsigned char flags[kRemainingCorners];
  dtPolyRef polys[kRemainingCorners];
  const int n = ag->corridor.findCorners(verts, flags, polys, kRemainingCorners, query.get(), &filter);
  float total = 0;
  Vec3 prev = pos;
  for (int i = 0; i < n; ++i) {
    const Vec3 c(verts[3 * i], verts[3 * i + 1], verts[3 * i + 2]);
    total += glm::distance(prev, c);
    prev = c;
  }
  if (n == 0 || !(flags[n - 1] & DT_STRAIGHTPATH_END)) {
    const float* t = ag->corridor.getTarget();
    total += glm::distance(prev, Vec3(t[0], t[1], t[2]));
  }
  return total;
}

void World::syncBeforeStep(NavAgent& a) {
  if (a.destroyed() || a.object().destroyed()) {
    leaveCrowd(a);
    return;
  }
  if (a.crowdIndex_ < 0) {
    // Off the mesh: try again once game code has moved the object.
    if (a.transform().version() == a.placeTriedVersion_ || !place(a, false)) return;
  } else if (distance2(a.transform().position(), a.lastWritten_) > kTeleport2) {
    leaveCrowd(a);  // moved by game code: start again from where it was put
    if (!place(a, false)) return;
  }
  if (a.paramsDirty_) pushParams(a);
  if (a.requestPending_) request(a);
}

void World::finishStep(NavAgent& a, float dt) {
  const dtCrowdAgent* ag = crowdAgent(a);
  if (!ag) return;
  bool nearGoal = false;
  if (a.hasDestination_ && !a.arrived_ && !a.stopped_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
    float d = 0;
    const bool endInSight = cornerDistance(*ag, d);
    // Others standing on or round the destination can hold an agent short of it: within a few radii
    // and stalled for a moment, it is as near as it will get.
    const bool stalled =
        endInSight && d <= a.stoppingDistance_ + kStallRadii * a.radius_ && dtVlen(ag->vel) < kStallSpeed;
    a.stalled_ = stalled ? a.stalled_ + dt : 0.0f;
    if ((endInSight && d <= std::max(a.stoppingDistance_, kArriveDistance)) || a.stalled_ >= kStallTime) {
      a.arrived_ = true;
      a.stalled_ = 0;
      crowd->resetMoveTarget(a.crowdIndex_);
      brake(a, -1);
    } else if (endInSight && a.stoppingDistance_ > 0) {
      brake(a, d - a.stoppingDistance_);
    }
    nearGoal = endInSight && d <= a.stoppingDistance_ + kAvoidanceOffRadii * a.radius_;
  } else if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
    a.hasDestination_ = false;
  }

  // Avoidance keeps agents a radius off the mesh edge, so a destination beside a wall could not be
  // reached with it on.
  if (a.avoiding_ == nearGoal) {
    a.avoiding_ = !nearGoal;
    pushParams(a);
    ag = crowdAgent(a);
  }

  Transform& t = a.transform();
  t.setPosition(Vec3(ag->npos[0], ag->npos[1], ag->npos[2]));
  a.lastWritten_ = t.position();
  const Vec3 flat(ag->vel[0], 0, ag->vel[2]);
  const float speed = glm::length(flat);
  if (speed < kMinTurnSpeed) return;
  const Quat current = t.rotation();
  const Quat goal = lookRotation(flat / speed, kUp);
  const float angle = 2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(current, goal))));
  const float step = glm::radians(a.angularSpeed_) * dt;
  t.setRotation(angle <= step ? goal : glm::slerp(current, goal, step / angle));
}

float World::topSpeed(const NavAgent& a) {
  return a.brakeSpeed_ >= 0 ? std::min(a.speed_, a.brakeSpeed_) : a.speed_;
}

// The crowd slows an agent only near the end of its path, so one told to stop short of it would
// coast on past its stopping distance (by v²/2a). It brakes instead at its own acceleration, and
// the cap is lifted on arrival (a negative `beyond`).
void World::brake(NavAgent& a, float beyond) {
  const float cap = beyond < 0 ? -1.0f : std::sqrt(2.0f * a.acceleration_ * beyond);
  const bool limits = cap >= 0 && cap < a.speed_;
  const float next = limits ? cap : -1.0f;
  if (next == a.brakeSpeed_) return;
  a.brakeSpeed_ = next;
  pushParams(a);
}

void World::update(float dt) {
  if (!crowd || !(dt > 0)) return;
  // Placement may rebuild the crowd and renumber agents, so walk a copy.
  const std::vector<NavAgent*> list = agents;
  for (NavAgent* a : list) syncBeforeStep(*a);
  if (!crowd) return;
  const int pieces = static_cast<int>(std::ceil(dt / kMaxSubstep));
  for (int i = 0; i < pieces; ++i) crowd->update(dt / pieces, nullptr);
  for (NavAgent* a : agents) finishStep(*a, dt);
}

}  // namespace engine::nav_detail
