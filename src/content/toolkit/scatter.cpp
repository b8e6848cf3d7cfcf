/*
 * Draws random spots in a rectangle, drops those that are too close or refused, and turns the
 * survivors into scene objects. The placement list is the link between the two halves: it is plain
 * data, so the same list can feed either builder. One builder makes an object per copy, while the
 * other groups copies by square and bakes each group into a single mesh. Both return a group
 * object that holds the results as children.
 */
#include "content/toolkit/scatter.h"

#include <cmath>
#include <map>
#include <unordered_map>

#include "content/toolkit/mesh_builder.h"
#include "content/toolkit/noise.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"

namespace content::kit {
namespace {

// Runs before any drawing, so the loop can rely on a non-empty area and a scale above 0. A count
// of 0 passes and gives an empty list.
void checkDesc(const ScatterDesc& d) {
  auto finite = [](float v) { return std::isfinite(v); };
  engine::contentCheck(d.count >= 0 && d.count <= 100000,
                       fmt::format("scatter: count {} is outside 0..100000", d.count));
  engine::contentCheck(finite(d.min.x) && finite(d.min.y) && finite(d.max.x) && finite(d.max.y) &&
                           d.max.x > d.min.x && d.max.y > d.min.y,
                       "scatter: the area is empty or not finite");
  engine::contentCheck(finite(d.minSpacing) && d.minSpacing >= 0,
                       "scatter: spacing must be finite and at least 0");
  engine::contentCheck(finite(d.minScale) && finite(d.maxScale) && d.minScale > 0 && d.maxScale >= d.minScale,
                       fmt::format("scatter: scales {}..{} are not a range above 0", d.minScale, d.maxScale));
}

}  // namespace

std::vector<Placement> scatter(const ScatterDesc& d) {
  checkDesc(d);
  Rng rng(d.seed);
  std::vector<Placement> out;
  // Spacing is checked against a grid of cells one spacing wide: only the 3 x 3 cells around a spot.
  const float cell = d.minSpacing > 0 ? d.minSpacing : 1;
  std::unordered_map<std::int64_t, std::vector<engine::Vec2>> grid;
  // Two distant cells may share a key, which merely puts their points in one list. The real
  // distance is still measured, so the outcome does not change.
  auto key = [](std::int64_t gx, std::int64_t gz) { return gx * 1000003 + gz; };
  for (int i = 0; i < d.count; ++i) {
    // All four values are drawn before any test can drop the spot. A changed spacing or accept
    // rule therefore leaves the values of later candidates as they were.
    const float x = rng.range(d.min.x, d.max.x), z = rng.range(d.min.y, d.max.y);
    const float yaw = rng.range(0, 360), scale = rng.range(d.minScale, d.maxScale);
    // Points closer than one spacing lie at most one cell apart on each axis. With spacing 2, x =
    // 5 falls in cell 2, and cells 1 to 3 cover 2 up to 8. Floor, unlike a plain cast, keeps this
    // true for negative coordinates.
    const auto gx = static_cast<std::int64_t>(std::floor(x / cell)),
               gz = static_cast<std::int64_t>(std::floor(z / cell));
    bool crowded = false;
    if (d.minSpacing > 0)
      for (std::int64_t a = gx - 1; a <= gx + 1 && !crowded; ++a)
        for (std::int64_t b = gz - 1; b <= gz + 1 && !crowded; ++b)
          for (const engine::Vec2& p : grid[key(a, b)])
            if (glm::distance(p, engine::Vec2(x, z)) < d.minSpacing) crowded = true;
    if (crowded) continue;
    Placement p{{x, d.ground ? d.ground(x, z) : 0.0f, z}, yaw, scale};
    // Asked before the spot enters the grid, so a refused spot does not push its neighbours away.
    if (d.accept && !d.accept(p.position)) continue;
    if (d.minSpacing > 0) grid[key(gx, gz)].emplace_back(x, z);
    out.push_back(p);
  }
  return out;
}

engine::SceneObject& addInstances(engine::Engine& engine, engine::Transform* parent, const std::string& name,
                                  const std::vector<Placement>& placements, engine::MeshPtr mesh,
                                  engine::MaterialPtr material) {
  engine::SceneObject& group = engine.createObject(name, parent);
  int i = 0;
  for (const Placement& p : placements) {
    engine::SceneObject& o = engine.createObject(fmt::format("{} {}", name, i++), &group.transform());
    o.transform().setLocalPosition(p.position);
    o.transform().setLocalEuler({0, p.yaw, 0});
    o.transform().setLocalScale(engine::Vec3(p.scale));
    o.addComponent<engine::MeshRenderer>(mesh, material);
  }
  return group;
}

engine::SceneObject& addBatched(engine::Engine& engine, engine::Transform* parent, const std::string& name,
                                const std::vector<Placement>& placements, const engine::Mesh& mesh,
                                engine::MaterialPtr material, float chunkSize) {
  engine::contentCheck(std::isfinite(chunkSize) && chunkSize > 0,
                       fmt::format("scatter \"{}\": chunk size {} is not above 0", name, chunkSize));
  // An ordered map makes the chunk objects come out in the same order for the same placements. The
  // pointers refer to the caller's vector, which stays unchanged during the call.
  std::map<std::pair<long, long>, std::vector<const Placement*>> chunks;
  for (const Placement& p : placements)
    chunks[{std::lround(std::floor(p.position.x / chunkSize)),
            std::lround(std::floor(p.position.z / chunkSize))}]
        .push_back(&p);
  engine::SceneObject& group = engine.createObject(name, parent);
  for (const auto& [at, members] : chunks) {
    // The chunk's centre, at height 0. With a chunk size of 20, x = -5 gives index -1 and centre
    // -10, so the copy is baked at local x = 5. A copy belongs to the chunk of its position, even
    // if its mesh reaches over the border.
    const engine::Vec3 origin((static_cast<float>(at.first) + 0.5f) * chunkSize, 0,
                              (static_cast<float>(at.second) + 0.5f) * chunkSize);
    MeshBuilder b;
    for (const Placement* p : members)
      b.merge(mesh, pose(p->position - origin, {0, p->yaw, 0}, engine::Vec3(p->scale)));
    engine::SceneObject& o =
        engine.createObject(fmt::format("{} {},{}", name, at.first, at.second), &group.transform());
    o.transform().setLocalPosition(origin);
    o.addComponent<engine::MeshRenderer>(b.build(name), material);
  }
  return group;
}

}  // namespace content::kit
