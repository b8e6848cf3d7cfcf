#pragma once
// Draw batches: renderers that share a mesh and a material become one batch of instances (one
// instanced draw); see-through renderers stay one per batch and are ordered far to near after
// every opaque batch. Private to the GL backend.
#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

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
// Program bits set at drawing time: distance fog is on; back faces are seen (the batch is drawn
// without face culling).
inline constexpr int kFog = 256, kTwoSided = 512;
// Set at drawing time on lit draws that a point or spot light reaches.
inline constexpr int kLocalLights = 1024;
// Set at drawing time with kFog: the fog's fall-off (neither bit: linear).
inline constexpr int kFogExp = 2048, kFogExp2 = 4096;
// Set at drawing time with kShadows: the shadow's edge is filtered over several texels.
inline constexpr int kSoftShadows = 8192;
// Set at drawing time with kFog on a batch of small models: the fog is worked out per vertex
// (across a few metres its fall-off is a straight line to well under a step of colour).
inline constexpr int kVertexFog = 16384;
// Not a program bit: the batch's copies are drawn as impostors (gl_impostors.h).
inline constexpr int kImpostor = 32768;
// Every bit that a draw's circumstances add to its material's look.
inline constexpr int kDrawBits =
    kShadowPass | kShadows | kFog | kTwoSided | kLocalLights | kFogExp | kFogExp2 | kSoftShadows | kVertexFog;

// How far bounds are from the eye, for draw distances and ordering: to the sphere around them
// (0 inside it).
inline float boundsDistance(const AxisBox& box, const Vec3& eye) {
  return std::max(glm::length(box.center() - eye) - glm::length(box.extents()), 0.0f);
}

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
  std::vector<float> distances;  // of each model from the camera (empty once taken)
  std::size_t first = 0;         // index of the first model in the uploaded instance data
  float distance = 0;            // the nearest renderer's distance from the camera
  AxisBox bounds;                // around every renderer of the batch (world space)
};

class BatchList {
 public:
  // Adds one renderer's draw; opaque draws join the batch of the same material, mesh and look.
  // `bounds` is the renderer's in world space.
  void add(Mesh* mesh, Material* material, int look, bool blend, const Mat4& model, float distance,
           const AxisBox& bounds);
  // Opaque batches near to far (by their nearest renderer, so that the depth test spares the
  // shading of what they hide), each one's copies near to far too, then see-through ones far to
  // near.
  std::vector<Batch> take();

 private:
  std::vector<Batch> batches_;
  std::unordered_map<const Material*, std::unordered_map<const Mesh*, std::vector<std::size_t>>> index_;
};

}  // namespace engine::gl
