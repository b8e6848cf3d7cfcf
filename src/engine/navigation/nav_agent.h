#pragma once
// A navigation agent: walks its scene object over the navigation mesh to a destination, steering
// around walls and other agents; the object follows on the ground and turns toward its velocity.
//
// Units: metres, seconds, degrees. The agent joins the crowd at the mesh point nearest its object
// (within 2 m) when enabled, when a mesh is built, and when game code moves the object (a move by the
// transform puts the agent there and re-plans its way). While disabled (or its object inactive) it
// leaves the crowd and forgets its destination. Bad input (a destination off the mesh, an agent off the mesh,
// a destroyed object) gives no motion and, over the agent's life, at most one warning naming the object.
#include <memory>
#include <string_view>

#include "engine/core/object.h"
#include "engine/navigation/navigation.h"

namespace engine {

class NavAgent : public Component {
 public:
  NavAgent() = default;
  ~NavAgent() override;

  // Steering settings; negative values are taken as 0 (radius and height at least 0.05).
  float speed() const { return speed_; }  // m/s, top speed
  void setSpeed(float v);
  float angularSpeed() const { return angularSpeed_; }  // deg/s, how fast the object turns
  void setAngularSpeed(float v);
  float acceleration() const { return acceleration_; }  // m/s²
  void setAcceleration(float v);
  // The agent counts as arrived (and stops steering) within this path distance of its destination,
  // or when others hold it still within three radii beyond that for a quarter of a second.
  float stoppingDistance() const { return stoppingDistance_; }  // m
  void setStoppingDistance(float v);
  float radius() const { return radius_; }  // m, for avoiding other agents
  void setRadius(float v);
  float height() const { return height_; }  // m
  void setHeight(float v);

  // A stopped agent halts at once and keeps its destination; clearing the flag walks on to it.
  bool isStopped() const { return stopped_; }
  void setStopped(bool stopped);

  // Walks to the mesh point nearest `target` (within 4 m). False, with no motion, when no mesh point
  // is that near, when the agent is not on the mesh, or when its object is destroyed.
  bool setDestination(Vec3 target);
  // The destination as snapped onto the mesh (meaningful while hasPath()).
  Vec3 destination() const { return destination_; }
  // Forgets the destination; the agent slows to a halt.
  void resetPath();
  // Moves the agent (and its object) to the mesh point nearest `position` (within 2 m) without
  // walking; a destination is kept and walked to from there. False when no mesh point is that near.
  bool warp(Vec3 position);

  // In the crowd on a mesh (enabled, active, placed on the mesh).
  bool isOnNavMesh() const;
  // Has a destination it has not yet reached.
  bool hasPath() const { return hasDestination_ && !arrived_; }
  // Distance along the path to its end; 0 without a path.
  float remainingDistance() const;
  Vec3 velocity() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend struct nav_detail::World;
  // Writes the agent's first warning; later ones are dropped.
  void warnOnce(std::string_view what);
  bool usable();
  void detach();

  float speed_ = 3.5f;
  float angularSpeed_ = 120.0f;
  float acceleration_ = 8.0f;
  float stoppingDistance_ = 0.0f;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  bool stopped_ = false;

  // Crowd state, kept by nav_detail::World.
  std::weak_ptr<nav_detail::World> world_;
  int crowdIndex_ = -1;
  bool paramsDirty_ = true;
  bool hasDestination_ = false;
  bool arrived_ = false;
  bool requestPending_ = false;  // the destination still has to reach the crowd
  bool avoiding_ = true;         // steers around other agents (off near the destination)
  float stalled_ = 0;            // s spent stalled near the destination
  float brakeSpeed_ = -1;        // m/s: top speed while braking for the stopping distance (-1: none)
  Vec3 destination_{0};
  Vec3 lastWritten_{0};                           // where the crowd last put the object
  unsigned long long placeTriedVersion_ = ~0ull;  // transform version at the last failed placement
  bool warned_ = false;
};

}  // namespace engine
