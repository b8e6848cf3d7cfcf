#pragma once
// The navigation service: one navigation mesh over the scene's walkable static geometry, point
// queries on it, and the crowd that moves every enabled NavAgent each frame.
//
// The mesh is a single tile built when a scene loads (from the physics service's walkable colliders),
// on demand with build(), or from raw triangles with buildFrom(); a service first used after its
// scene loaded builds at the start of the next frame unless one of those came first. Units are
// metres and degrees.
// Agents move by game time: at time scale 0 nothing moves. Reach it as engine.service<Navigation>().
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace engine {

namespace nav_detail {
struct World;
}

// Build settings; a change takes effect at the next build. Values outside their limits are clamped.
struct NavSettings {
  float agentRadius = 0.5f;  // m, >= 0: the mesh keeps this far from walls and drops
  float agentHeight = 2.0f;  // m, >= 0.1: least clearance under a ceiling
  float maxClimb = 0.4f;     // m, >= 0: highest step an agent walks up
  float maxSlope = 45.0f;    // degrees from horizontal, [0, 89]
  float cellSize = 0.25f;    // m, >= 0.05: horizontal voxel size; grown so a side has at most 2048 cells
  float cellHeight = 0.05f;  // m, >= 0.02: vertical voxel size; grown so the height has under 8100 cells
};

class Navigation : public Service {
 public:
  explicit Navigation(Engine& engine);
  int rank() const override { return kNavigation; }
  ~Navigation() override;
  Navigation(const Navigation&) = delete;
  Navigation& operator=(const Navigation&) = delete;

  const NavSettings& settings() const;
  void setSettings(const NavSettings& settings);

  // Builds the mesh from the physics service's walkable colliders. False (and no mesh) when there is
  // no walkable geometry or nothing walkable came out of it. Agents in the crowd are placed anew.
  bool build();
  // Builds from world-space triangles, three indices each, wound so that cross(v1 - v0, v2 - v0)
  // points out of the solid (up on a floor). Up-facing triangles within maxSlope are walkable; a
  // solid's underside resting on a floor covers it. Bad input (an index out of range, a count not a
  // multiple of 3, a non-finite vertex) is refused with a warning.
  bool buildFrom(const std::vector<Vec3>& vertices, const std::vector<int>& indices);
  // Drops the mesh; every agent leaves the crowd until the next build.
  void clear();
  bool hasMesh() const;
  // Polygons in the current mesh (0 without one).
  int polygonCount() const;

  // Mesh heights match flat ground at whole multiples of cellHeight exactly; elsewhere they lie within
  // about one cellHeight, and on slopes up to a few centimetres more above the ground (about 0.15 m
  // at 15° with the defaults).
  // The nearest mesh point within `maxDistance` metres of `p` (straight-line distance).
  bool samplePosition(Vec3 p, float maxDistance, Vec3& out) const;
  // Whether `p` stands on the mesh: a polygon lies under or over it within maxClimb + 0.2 m.
  bool isOnMesh(Vec3 p) const;
  // The straight path of corners from `from` to `to` (both snapped within 4 m); false when either
  // end is off the mesh. A `to` that cannot be reached gives the path to the nearest reachable point.
  bool findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const;

  // Agents now moving in the crowd.
  int crowdSize() const;

  // Service hooks: agents move once per frame before the physics steps.
  void beginFrame() override;
  void sceneUnloading() override;
  void sceneLoaded() override;

 private:
  friend class NavAgent;
  Engine& engine_;
  std::shared_ptr<nav_detail::World> world_;
  bool buildDue_ = true;  // no build yet for the current scene
};

}  // namespace engine
