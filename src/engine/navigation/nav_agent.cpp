// The agent component: settings, requests from game code, and its place in the crowd.
#include "engine/navigation/nav_agent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/navigation/nav_world.h"

namespace engine {

namespace {
constexpr float kSnapDistance = 4.0f;      // m, as the crowd snaps destinations
constexpr float kWarpDistance = 2.0f;      // m
constexpr float kSameDestination = 0.01f;  // m

// NaN and infinity become the minimum as well: an infinite speed turns into 0, not into no limit,
// and a radius of -1 becomes 0.05.
float nonNegative(float v, float least = 0) { return std::isfinite(v) ? std::max(least, v) : least; }
}  // namespace

NavAgent::~NavAgent() { detach(); }

void NavAgent::warnOnce(std::string_view what) {
  // One flag covers all kinds of warning, so the first problem reported silences different ones
  // later.
  if (warned_) return;
  warned_ = true;
  log::warning("NavAgent on '{}': {}", object().name(), what);
}

bool NavAgent::usable() {
  if (!destroyed() && !object().destroyed()) return true;
  warnOnce("its object is destroyed; the request is ignored");
  return false;
}

void NavAgent::detach() {
  if (auto w = world_.lock()) w->detach(*this);
  // Emptying the pointer makes further calls do nothing, which matters because disabling,
  // destroying and the destructor all come through here. The weak pointer also copes with a world
  // that is already gone.
  world_.reset();
}

void NavAgent::setSpeed(float v) {
  speed_ = nonNegative(v);
  paramsDirty_ = true;
}
void NavAgent::setAngularSpeed(float v) { angularSpeed_ = nonNegative(v); }
void NavAgent::setAcceleration(float v) {
  acceleration_ = nonNegative(v);
  paramsDirty_ = true;
}
void NavAgent::setStoppingDistance(float v) { stoppingDistance_ = nonNegative(v); }
void NavAgent::setRadius(float v) {
  radius_ = nonNegative(v, 0.05f);
  paramsDirty_ = true;
}
void NavAgent::setHeight(float v) {
  height_ = nonNegative(v, 0.05f);
  paramsDirty_ = true;
}

void NavAgent::setStopped(bool stopped) {
  // Game code may set the same value every frame; only a real change halts the agent or requests
  // its way again.
  if (stopped_ == stopped) return;
  stopped_ = stopped;
  auto w = world_.lock();
  if (!w) return;
  if (stopped)
    w->halt(*this);
  else
    w->request(*this);
}

// The checks come before any state is written, so a refused destination leaves the previous one in
// force.
bool NavAgent::setDestination(Vec3 target) {
  if (!usable()) return false;
  auto w = world_.lock();
  if (!w || crowdIndex_ < 0) {
    warnOnce("is not on the navigation mesh; it will not move");
    return false;
  }
  dtPolyRef ref = 0;
  Vec3 snapped;
  if (!w->sample(target, kSnapDistance, ref, snapped)) {
    // warnOnce tests the flag too, but testing it here avoids formatting the message on later
    // failures.
    if (!warned_)
      warnOnce(
          fmt::format("destination ({:.2f}, {:.2f}, {:.2f}) is off the navigation mesh; "
                      "the request is ignored",
                      target.x, target.y, target.z));
    return false;
  }
  // Game code often sets the same destination every frame; planning again would only restart it.
  if (hasDestination_ && !arrived_ && glm::distance(snapped, destination_) < kSameDestination) return true;
  // The snapped point is stored, so the comparison above is between mesh points. An agent that has
  // arrived gets past that check and can be sent to the same place again.
  destination_ = snapped;
  hasDestination_ = true;
  arrived_ = false;
  w->request(*this);
  return true;
}

void NavAgent::resetPath() {
  // destination_ keeps its old value, but hasPath() is false from here on.
  hasDestination_ = false;
  requestPending_ = false;
  auto w = world_.lock();
  if (w && w->crowd && crowdIndex_ >= 0) w->crowd->resetMoveTarget(crowdIndex_);
}

bool NavAgent::warp(Vec3 position) {
  if (!usable()) return false;
  auto w = world_.lock();
  dtPolyRef ref = 0;
  Vec3 snapped;
  // The target is checked before the agent leaves the crowd, so a warp refused here changes
  // nothing.
  if (!w || !w->sample(position, kWarpDistance, ref, snapped)) {
    warnOnce("cannot be warped off the navigation mesh");
    return false;
  }
  w->leaveCrowd(*this);
  transform().setPosition(snapped);
  // The object has already moved by now, so a false from place() does not mean it is back where it
  // was.
  return w->place(*this, true);
}

bool NavAgent::isOnNavMesh() const {
  auto w = world_.lock();
  return w && crowdIndex_ >= 0 && w->crowd && !destroyed() && !object().destroyed();
}

float NavAgent::remainingDistance() const {
  auto w = world_.lock();
  return w ? w->remaining(*this) : 0.0f;
}

Vec3 NavAgent::velocity() const {
  auto w = world_.lock();
  const dtCrowdAgent* ag = w ? w->crowdAgent(*this) : nullptr;
  // An agent without a place in the crowd reads as standing still.
  return ag ? Vec3(ag->vel[0], ag->vel[1], ag->vel[2]) : Vec3(0);
}

void NavAgent::onEnable() {
  auto& nav = engine().service<Navigation>();
  // Only a weak reference is kept, so an agent does not keep the world alive.
  world_ = nav.world_;
  nav.world_->attach(*this);
}

void NavAgent::onDisable() {
  detach();
  // An agent enabled again starts without a destination, while its settings, the stopped flag and
  // the spent warning carry over.
  hasDestination_ = false;
  arrived_ = false;
  requestPending_ = false;
}

void NavAgent::onDestroy() { detach(); }

}  // namespace engine
