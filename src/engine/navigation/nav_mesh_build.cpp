// Voxelises the walkable triangles and turns them into a single Detour tile.
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/navigation/nav_world.h"

namespace engine::nav_detail {

namespace {

static_assert(sizeof(Vec3) == 3 * sizeof(float), "vertices are passed to Recast as packed floats");

constexpr int kMaxCellsPerSide = 2048;
constexpr unsigned short kWalkFlag = 1;
constexpr int kAttempts = 3;        // each retry doubles the cell size (a mesh past Detour's vertex limit)
constexpr float kGridDrop = 0.25f;  // cells
constexpr float kSurfaceRise = 1.0f - kGridDrop;  // cells

template <class T, void (*Free)(T*)>
struct Owned {
  T* p;
  explicit Owned(T* q) : p(q) {}
  ~Owned() {
    if (p) Free(p);
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  T& operator*() const { return *p; }
};

// Triangles wind so that cross(v1 - v0, v2 - v0) points out of the solid. Up-facing ones within the
// slope limit are walkable; down-facing ones are the undersides of solids.
void classify(const std::vector<Vec3>& v, const std::vector<int>& idx, float maxSlope,
              std::vector<unsigned char>& walkable, std::vector<int>& undersides) {
  const float minUp = std::cos(glm::radians(maxSlope));
  walkable.assign(idx.size() / 3, RC_NULL_AREA);
  undersides.clear();
  for (std::size_t t = 0; t < walkable.size(); ++t) {
    const Vec3& a = v[idx[3 * t]];
    const Vec3 n = glm::cross(v[idx[3 * t + 1]] - a, v[idx[3 * t + 2]] - a);
    const float len = glm::length(n);
    if (len <= 1e-12f) continue;
    if (n.y / len >= minUp) walkable[t] = RC_WALKABLE_AREA;
    if (n.y / len <= -0.5f) undersides.insert(undersides.end(), &idx[3 * t], &idx[3 * t] + 3);
  }
}

// Surfaces are voxelised hollow, so the floor under a box standing on it would keep its full
// clearance up to the box's lid and become an island inside the box. A floor span with an
// underside starting at its top (the same or the next cell) is covered and is not walkable.
void dropCoveredFloor(rcHeightfield& solid, const rcHeightfield& under) {
  for (int i = 0; i < solid.width * solid.height; ++i) {
    for (rcSpan* s = solid.spans[i]; s; s = s->next) {
      if (s->area == RC_NULL_AREA) continue;
      for (const rcSpan* u = under.spans[i]; u; u = u->next)
        if (u->smin + 1 >= s->smax && u->smin <= s->smax + 1) {
          s->area = RC_NULL_AREA;
          break;
        }
    }
  }
}

// The grid over the triangles' bounds and the agent's size in cells.
bool configure(const NavSettings& s, float cellSize, const std::vector<Vec3>& vertices, rcConfig& cfg,
               std::string& why) {
  cfg = rcConfig{};
  rcCalcBounds(fp(vertices.front()), static_cast<int>(vertices.size()), cfg.bmin, cfg.bmax);
  cfg.cs = cellSize;
  cfg.ch = s.cellHeight;
  // A flat surface voxelises to the top of the cell it lies in. With the grid on whole cells, a
  // quarter cell low, a surface at a whole number of cells comes out 0.75 cells high whatever the
  // rounding; the finished mesh is lowered by that, so such surfaces are exact and others at most
  // 0.75 cells low.
  cfg.bmin[1] = std::floor(cfg.bmin[1] / cfg.ch) * cfg.ch - kGridDrop * cfg.ch;
  cfg.walkableSlopeAngle = s.maxSlope;
  cfg.walkableHeight = std::max(1, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (cfg.width < 1 || cfg.height < 1) {
    why = "the walkable geometry has no horizontal extent";
    return false;
  }
  return true;
}

// Rasterises the triangles into `solid` and keeps only the spans an agent can stand on.
bool voxelise(rcContext& ctx, const rcConfig& cfg, const NavSettings& s, const std::vector<Vec3>& vertices,
              const std::vector<int>& indices, rcHeightfield* solid, std::string& why) {
  Owned<rcHeightfield, rcFreeHeightField> under(rcAllocHeightfield());
  if (!solid || !under.p ||
      !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) ||
      !rcCreateHeightfield(&ctx, *under, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    why = "out of memory for the voxel grid";
    return false;
  }
  std::vector<unsigned char> areas;
  std::vector<int> undersides;
  classify(vertices, indices, s.maxSlope, areas, undersides);
  const std::vector<unsigned char> undersideAreas(undersides.size() / 3, RC_WALKABLE_AREA);
  const float* verts = fp(vertices.front());
  const int nv = static_cast<int>(vertices.size());
  if (!rcRasterizeTriangles(&ctx, verts, nv, indices.data(), areas.data(), static_cast<int>(areas.size()),
                            *solid, cfg.walkableClimb) ||
      !rcRasterizeTriangles(&ctx, verts, nv, undersides.data(), undersideAreas.data(),
                            static_cast<int>(undersideAreas.size()), *under, 0)) {
    why = "could not voxelise the triangles";
    return false;
  }
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
  dropCoveredFloor(*solid, *under);
  return true;
}

// The walkable spans, eroded by the agent's radius, as polygons with height detail.
bool polygonise(rcContext& ctx, const rcConfig& cfg, rcHeightfield& solid, rcPolyMesh* pmesh,
                rcPolyMeshDetail* dmesh, std::string& why) {
  Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf.p || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, solid, *chf) ||
      !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    why = "could not partition the walkable area";
    return false;
  }
  Owned<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
  if (!cset.p || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
    why = "could not trace the walkable outlines";
    return false;
  }
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
    why = "could not build polygons";
    return false;
  }
  if (pmesh->npolys == 0) {
    why = "nothing is walkable for the agent's size and slope";
    return false;
  }
  if (!dmesh ||
      !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    why = "could not build the height detail";
    return false;
  }
  for (int i = 0; i < pmesh->npolys; ++i)
    pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
  return true;
}

// Hands the polygons to Detour as one tile, lowered onto the surfaces they stand for. `retry`
// says whether a coarser grid could succeed (too many vertices for one tile).
MeshPtr handOff(const NavSettings& s, const rcConfig& cfg, const rcPolyMesh& pmesh, rcPolyMeshDetail& dmesh,
                std::string& why, bool& retry) {
  dtNavMeshCreateParams params{};
  params.verts = pmesh.verts;
  params.vertCount = pmesh.nverts;
  params.polys = pmesh.polys;
  params.polyAreas = pmesh.areas;
  params.polyFlags = pmesh.flags;
  params.polyCount = pmesh.npolys;
  params.nvp = pmesh.nvp;
  params.detailMeshes = dmesh.meshes;
  params.detailVerts = dmesh.verts;
  params.detailVertsCount = dmesh.nverts;
  params.detailTris = dmesh.tris;
  params.detailTriCount = dmesh.ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.maxClimb;
  rcVcopy(params.bmin, pmesh.bmin);
  rcVcopy(params.bmax, pmesh.bmax);
  const float rise = kSurfaceRise * cfg.ch;
  params.bmin[1] -= rise;
  params.bmax[1] -= rise;
  for (int i = 0; i < dmesh.nverts; ++i) dmesh.verts[3 * i + 1] -= rise;
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    why = fmt::format("the mesh is too detailed ({} vertices)", pmesh.nverts);
    retry = pmesh.nverts >= 0xffff;
    return nullptr;
  }
  MeshPtr mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    why = "could not load the mesh data";
    return nullptr;
  }
  return mesh;
}

MeshPtr buildOnce(const NavSettings& s, float cellSize, const std::vector<Vec3>& vertices,
                  const std::vector<int>& indices, std::string& why, bool& retry) {
  retry = false;
  rcContext ctx(false);
  rcConfig cfg;
  if (!configure(s, cellSize, vertices, cfg, why)) return nullptr;
  Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
  if (!voxelise(ctx, cfg, s, vertices, indices, solid.p, why)) return nullptr;
  Owned<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
  Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!polygonise(ctx, cfg, *solid, pmesh.p, dmesh.p, why)) return nullptr;
  return handOff(s, cfg, *pmesh, *dmesh, why, retry);
}

}  // namespace

NavSettings clampSettings(const NavSettings& s) {
  auto finiteOr = [](float v, float fallback) { return std::isfinite(v) ? v : fallback; };
  NavSettings d;
  NavSettings c;
  c.agentRadius = std::max(0.0f, finiteOr(s.agentRadius, d.agentRadius));
  c.agentHeight = std::max(0.1f, finiteOr(s.agentHeight, d.agentHeight));
  c.maxClimb = std::max(0.0f, finiteOr(s.maxClimb, d.maxClimb));
  c.maxSlope = std::clamp(finiteOr(s.maxSlope, d.maxSlope), 0.0f, 89.0f);
  c.cellSize = std::max(0.05f, finiteOr(s.cellSize, d.cellSize));
  c.cellHeight = std::max(0.02f, finiteOr(s.cellHeight, d.cellHeight));
  return c;
}

MeshPtr buildNavMesh(const NavSettings& settings, const std::vector<Vec3>& vertices,
                     const std::vector<int>& indices, std::string& why) {
  if (vertices.empty() || indices.empty()) {
    why = "there are no triangles";
    return nullptr;
  }
  if (indices.size() % 3 != 0) {
    why = fmt::format("{} indices is not a whole number of triangles", indices.size());
    return nullptr;
  }
  for (int i : indices)
    if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) {
      why = fmt::format("index {} is outside the {} vertices", i, vertices.size());
      return nullptr;
    }
  for (const Vec3& v : vertices)
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
      why = "a vertex is not a finite number";
      return nullptr;
    }

  float bmin[3], bmax[3];
  rcCalcBounds(fp(vertices.front()), static_cast<int>(vertices.size()), bmin, bmax);
  const float extent = std::max(bmax[0] - bmin[0], bmax[2] - bmin[2]);
  float cellSize = std::max(settings.cellSize, extent / kMaxCellsPerSide);
  NavSettings tall = settings;  // spans hold heights of up to RC_SPAN_MAX_HEIGHT cells
  tall.cellHeight = std::max(settings.cellHeight, (bmax[1] - bmin[1] + 1.0f) / (RC_SPAN_MAX_HEIGHT - 64));
  for (int attempt = 0; attempt < kAttempts; ++attempt, cellSize *= 2) {
    bool retry = false;
    if (MeshPtr mesh = buildOnce(tall, cellSize, vertices, indices, why, retry)) return mesh;
    if (!retry) break;
  }
  return nullptr;
}

}  // namespace engine::nav_detail
