#include "engine/render/gl/gl_batches.h"

#include <algorithm>
#include <memory>

#include "engine/render/mesh_renderer.h"

namespace engine::gl {

int lookOf(const Shader& s) {
  int look = 0;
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

void BatchList::add(Mesh* mesh, Material* material, int look, bool blend, const Mat4& model, float distance) {
  if (!blend) {
    auto& same = index_[material][mesh];  // batches of this material and mesh, one per look
    for (std::size_t i : same)
      if (batches_[i].look == look) {
        batches_[i].models.push_back(model);
        return;
      }
    same.push_back(batches_.size());
  }
  // Alpha-tested and swaying looks (grass, leaves) are seen from both sides.
  const bool twoSided = blend || (look & (kWind | kCutout)) != 0;
  batches_.push_back({mesh, material, look, blend, twoSided, {model}, 0, distance});
}

std::vector<Batch> BatchList::take() {
  auto firstBlend =
      std::stable_partition(batches_.begin(), batches_.end(), [](const Batch& b) { return !b.blend; });
  std::stable_sort(firstBlend, batches_.end(),
                   [](const Batch& a, const Batch& b) { return a.distance > b.distance; });
  index_.clear();
  return std::move(batches_);
}

}  // namespace engine::gl
