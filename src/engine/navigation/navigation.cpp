// The navigation service: building the mesh, point and path queries, and the per-frame crowd step.
#include "engine/navigation/navigation.h"

#include <DetourCommon.h>

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/navigation/nav_world.h"

namespace engine {

namespace {
constexpr float kPathSnap = 4.0f;  // m
constexpr int kMaxPathPolys = 512;
constexpr float kOnMeshHorizontal = 0.01f;  // m
constexpr float kOnMeshSlack = 0.2f;        // m, on top of the climb height
}  // namespace

using nav_detail::World;

Navigation::Navigation(Engine& engine) : engine_(engine), world_(std::make_shared<World>(engine)) {}

Navigation::~Navigation() = default;

const NavSettings& Navigation::settings() const { return world_->settings; }

// Only stores the clamped values. An existing mesh keeps the sizes it was built with until the
// next build, while isOnMesh reads the new climb height at once.
void Navigation::setSettings(const NavSettings& settings) {
  world_->settings = nav_detail::clampSettings(settings);
}

// Replaces the current mesh. A failed build also drops the old one, so agents leave the crowd and
// queries fail until a later build succeeds.
bool Navigation::buildFrom(const std::vector<Vec3>& vertices, const std::vector<int>& indices) {
  buildDue_ = false;
  std::string why;
  nav_detail::MeshPtr mesh = nav_detail::buildNavMesh(world_->settings, vertices, indices, why);
  if (!mesh) {
    log::warning("navigation: no mesh was built: {}", why);
    world_->clearMesh();
    return false;
  }
  world_->setMesh(std::move(mesh));
  // setMesh clears the mesh again when its query object cannot be set up, so a successful build
  // alone does not prove there is a usable mesh.
  return hasMesh();
}

void Navigation::clear() {
  buildDue_ = false;
  world_->clearMesh();
}

bool Navigation::hasMesh() const { return world_->mesh && world_->query; }

int Navigation::polygonCount() const {
  if (!world_->mesh) return 0;
  const dtNavMesh& mesh = *world_->mesh;
  int count = 0;
  // Tile slots can be empty, which shows as a null header.
  for (int i = 0; i < mesh.getMaxTiles(); ++i)
    if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header) count += tile->header->polyCount;
  return count;
}

bool Navigation::samplePosition(Vec3 p, float maxDistance, Vec3& out) const {
  dtPolyRef ref = 0;
  Vec3 found;
  // On failure `out` keeps the caller's value.
  if (!world_->sample(p, maxDistance, ref, found)) return false;
  out = found;
  return true;
}

bool Navigation::isOnMesh(Vec3 p) const {
  if (!world_->query || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  // With a climb of 0.4 m, a point up to 0.6 m above or below the surface still counts.
  const float vertical = world_->settings.maxClimb + kOnMeshSlack;
  const Vec3 half(kOnMeshHorizontal, vertical, kOnMeshHorizontal);
  dtPolyRef ref = 0;
  Vec3 nearest;
  if (!world_->nearest(p, half, ref, nearest)) return false;
  // Points on a shared edge count as over neither polygon, so compare distances instead.
  const float dx = nearest.x - p.x, dz = nearest.z - p.z;
  // The search box selects polygons by their bounds, so the nearest point found can lie outside
  // the box; both distances are checked again here.
  return dx * dx + dz * dz <= kOnMeshHorizontal * kOnMeshHorizontal && std::fabs(nearest.y - p.y) <= vertical;
}

bool Navigation::findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const {
  corners.clear();
  World& w = *world_;
  dtPolyRef startRef = 0, endRef = 0;
  Vec3 start, end;
  // Both ends are snapped to the mesh, so the path may start and finish up to 4 m from the points
  // asked for.
  if (!w.sample(from, kPathSnap, startRef, start) || !w.sample(to, kPathSnap, endRef, end)) return false;
  dtPolyRef polys[kMaxPathPolys];
  int count = 0;
  // Detour reports success for an incomplete path too, such as when the goal cannot be reached, so
  // true from this method does not mean the last corner is at `to`.
  if (dtStatusFailed(w.query->findPath(startRef, endRef, nav_detail::fp(start), nav_detail::fp(end),
                                       &w.filter, polys, &count, kMaxPathPolys)) ||
      count == 0)
    return false;
  // A partial path ends at the point of its last polygon nearest the goal.
  if (polys[count - 1] != endRef)
    w.query->closestPointOnPoly(polys[count - 1], nav_detail::fp(end), &end.x, nullptr);
  float straight[kMaxPathPolys * 3];
  int n = 0;
  if (dtStatusFailed(w.query->findStraightPath(nav_detail::fp(start), nav_detail::fp(end), polys, count,
                                               straight, nullptr, nullptr, &n, kMaxPathPolys)))
    return false;
  for (int i = 0; i < n; ++i) corners.emplace_back(straight[3 * i], straight[3 * i + 1], straight[3 * i + 2]);
  return n > 0;
}

int Navigation::crowdSize() const { return world_->inCrowd; }

void Navigation::beginFrame() {
  // Building comes before the step so that agents placed on the new mesh move this frame. Each
  // route through build() resets buildDue_, so a failure is not retried every frame.
  if (buildDue_) build();
  world_->update(engine_.time().delta());
}

void Navigation::sceneUnloading() {
  world_->clearMesh();
  buildDue_ = false;  // sceneLoaded builds
}

void Navigation::sceneLoaded() { build(); }

}  // namespace engine
