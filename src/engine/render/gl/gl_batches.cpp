/*
 * Gathers renderers' draws into batches and hands them out in drawing order. add() looks through
 * index_ for an opaque batch of the same material, mesh and look and appends an instance to it, or
 * else opens a new batch. take() sorts the lot and moves it out, leaving the list empty for the
 * next round. index_ holds positions in batches_, so batches_ may only grow at its end until
 * take() reorders it and clears the index.
 */
#include "engine/render/gl/gl_batches.h"

#include <algorithm>
#include <memory>
#include <numeric>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace engine::gl {

int lookOf(const Shader& s) {
  int look = 0;
  // The sky look stands alone: none of the other bits is combined with it.
  if (s.name() == shader_names::kSky) return kSky;
  if (s.lit()) look |= kLit;
  if (s.textured()) look |= kTextured;
  if (s.blend() == BlendMode::Cutout) look |= kCutout;
  if (s.wind()) look |= kWind;
  return look;
}

const Material& materialOf(const MeshRenderer& r) {
  static const MaterialPtr kDefault = std::make_shared<Material>("Default-Material");
  MaterialPtr m = r.sharedMaterial();
  return m ? *m : *kDefault;
}

void BatchList::add(Mesh* mesh, Material* material, int look, bool blend, const Mat4& model, float distance,
                    const AxisBox& bounds) {
  // Alpha-tested and swaying looks (grass, leaves) are seen from both sides.
  const bool twoSided = blend || (look & (kWind | kCutout)) != 0;
  // Set before the search below, because stored looks carry this bit too and are compared whole.
  if (twoSided) look |= kTwoSided;
  if (!blend) {
    auto& same = index_[material][mesh];  // batches of this material and mesh, one per look
    for (std::size_t i : same)
      if (Batch& b = batches_[i]; b.look == look) {
        b.models.push_back(model);
        b.distances.push_back(distance);
        b.distance = std::min(b.distance, distance);
        b.bounds.encapsulate(bounds.min);
        b.bounds.encapsulate(bounds.max);
        return;
      }
    // Taken before the push_back below, so the size is the position the new batch will get.
    same.push_back(batches_.size());
  }
  batches_.push_back({mesh, material, look, blend, twoSided, {model}, {distance}, 0, distance, bounds});
}

std::vector<Batch> BatchList::take() {
  auto firstBlend =
      std::stable_partition(batches_.begin(), batches_.end(), [](const Batch& b) { return !b.blend; });
  // Render queues keep their order; within one, near to far.
  std::stable_sort(batches_.begin(), firstBlend, [](const Batch& a, const Batch& b) {
    const int qa = a.material->renderQueue(), qb = b.material->renderQueue();
    return qa != qb ? qa < qb : a.distance < b.distance;
  });
  // Blending needs what lies behind drawn first; render queues play no part here.
  std::stable_sort(firstBlend, batches_.end(),
                   [](const Batch& a, const Batch& b) { return a.distance > b.distance; });
  std::vector<std::size_t> order;
  std::vector<Mat4> sorted;
  for (auto b = batches_.begin(); b != firstBlend; ++b) {
    if (b->models.size() < 2) continue;
    // models and distances are parallel, so a permutation is sorted instead: distances {5, 2, 9}
    // give order {1, 0, 2}.
    order.resize(b->models.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t x, std::size_t y) { return b->distances[x] < b->distances[y]; });
    sorted.clear();
    for (std::size_t i : order) sorted.push_back(b->models[i]);
    b->models.swap(sorted);
  }
  for (Batch& b : batches_) b.distances.clear();
  index_.clear();
  return std::move(batches_);
}

}  // namespace engine::gl
