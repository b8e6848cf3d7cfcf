#pragma once
// Private to this folder: the Detour mesh, its query object and the crowd, shared by the
// service and its agents. Agents hold it weakly, so either side may go first.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/navigation/navigation.h"

namespace engine {
class NavAgent;
}

namespace engine::nav_detail {

struct MeshDeleter {
  void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct QueryDeleter {
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdDeleter {
  void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};
using MeshPtr = std::unique_ptr<dtNavMesh, MeshDeleter>;

// Builds a single-tile mesh from world-space triangles. On failure returns null and says why.
MeshPtr buildNavMesh(const NavSettings& settings, const std::vector<Vec3>& vertices,
                     const std::vector<int>& indices, std::string& why);
// The settings with every value inside its limits.
NavSettings clampSettings(const NavSettings& s);

inline const float* fp(const Vec3& v) { return &v.x; }

struct World {
  explicit World(Engine& e) : engine(&e) {}
  ~World();

  Engine* engine;
  NavSettings settings;
  MeshPtr mesh;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
  dtQueryFilter filter;
  int capacity = 0;
  int inCrowd = 0;                // agents with a crowd slot
  std::vector<NavAgent*> agents;  // enabled and active agents, in the crowd or waiting to be placed

  void setMesh(MeshPtr m);
  void clearMesh();

  // The nearest polygon to `p` within a box of the given half extents.
  bool nearest(const Vec3& p, const Vec3& halfExtents, dtPolyRef& ref, Vec3& out) const;
  // The nearest polygon point within `maxDistance` (straight line) of `p`.
  bool sample(const Vec3& p, float maxDistance, dtPolyRef& ref, Vec3& out) const;

  void attach(NavAgent& a);
  void detach(NavAgent& a);
  // Tries to put the agent in the crowd at its object's position; false when off the mesh.
  bool place(NavAgent& a, bool warn);
  void leaveCrowd(NavAgent& a);
  // Sends the agent's destination to the crowd (or holds it when stopped).
  void request(NavAgent& a);
  void halt(NavAgent& a);
  void pushParams(NavAgent& a);
  const dtCrowdAgent* crowdAgent(const NavAgent& a) const;
  float remaining(const NavAgent& a) const;

  // Moves the crowd by `dt` game seconds and writes the agents' poses back to their objects.
  void update(float dt);

 private:
  void rebuildCrowd(int capacity);
  void syncBeforeStep(NavAgent& a);
  void finishStep(NavAgent& a, float dt);
  // Caps the agent's speed so that it comes to rest `beyond` metres of path from now.
  void brake(NavAgent& a, float beyond);
  static float topSpeed(const NavAgent& a);
};

}  // namespace engine::nav_detail
