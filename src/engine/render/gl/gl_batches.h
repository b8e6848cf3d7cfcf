#pragma once
// Draw batches: renderers that share a mesh and a material become one batch of instances (one
// instanced draw); see-through renderers stay one per batch and are ordered far to near after
// every opaque batch. Private to the GL backend.
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Material;
class Mesh;
class MeshRenderer;
class Shader;
}  // namespace engine

namespace engine::gl {

// Bits of a look: which variant of the scene program draws a batch.
inline constexpr int kLit = 1, kTextured = 2, kCutout = 4, kWind = 8, kSky = 16, kShadowPass = 32,
                     kShadows = 64;
// Not a program bit: the batch's renderers do not receive shadows.
inline constexpr int kNoShadowsHere = 128;

// The look that draws a shader's materials.
int lookOf(const Shader& shader);
// A renderer's first material, or a plain default one when it has none.
const Material& materialOf(const MeshRenderer& renderer);

struct Batch {
  Mesh* mesh;
  Material* material;
  int look;
  bool blend;
  bool twoSided;
  std::vector<Mat4> models;
  std::size_t first = 0;  // index of the first model in the uploaded instance data
  float distance = 0;     // see-through batches: the renderer's distance from the camera
};

class BatchList {
 public:
  // Adds one renderer's draw; opaque draws join the batch of the same material, mesh and look.
  void add(Mesh* mesh, Material* material, int look, bool blend, const Mat4& model, float distance);
  // Opaque batches in the order they were first added, then see-through ones far to near.
  std::vector<Batch> take();

 private:
  std::vector<Batch> batches_;
  std::unordered_map<const Material*, std::unordered_map<const Mesh*, std::vector<std::size_t>>> index_;
};

}  // namespace engine::gl
