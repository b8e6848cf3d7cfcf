#pragma once
// Impostors: far copies of a model drawn as one quad each. A lit, opaque model drawn as many
// copies (kImpostorMinCopies) is pictured once from kImpostorViews directions around its own up axis (its
// unlit colour and its surface normal, alpha 0 where nothing is); a copy whose bounds span under
// kImpostorPixels on screen is then a quad through its centre that turns about the copy's up axis
// to face the camera and shows the picture taken nearest to the direction the camera sees that
// copy from (in the copy's own frame, so rotated and non-uniformly scaled copies show their own
// side). The sun and ambient light are applied per pixel from the pictured normals, the fog as
// the mesh has it. Impostors cast and receive no shadows (the shadow map keeps the meshes).
// Pictures are taken again when the mesh's version, the material or its picture change, and
// forgotten with the mesh. Private to the GL backend.
#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_resources.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine::gl {

// Copies whose bounds span fewer pixels than this (counted as the level of detail counts them,
// fog included) are impostors.
inline constexpr float kImpostorPixels = 48;
// Pictures around the up axis, and the texels of a picture's longer side.
inline constexpr int kImpostorViews = 16;
inline constexpr int kImpostorTexels = 128;
// A model drawn as fewer copies than this in a camera's pass is always a mesh: a quad's pixels
// (two picture lookups and an alpha test each) cost more than a simpler mesh's few triangles
// until a model stands in hundreds (on the forest ground, with some tens of copies per tree
// model, impostors made the frame about 15% slower).
inline constexpr int kImpostorMinCopies = 100;
// A copy that moved (its model matrix changed) in the last this many frames is a mesh: a part of
// an animal or a vehicle, or anything on the move, is not pictured standing still.
inline constexpr long long kImpostorStillFrames = 10;
// A copy seen from further above or below its horizon than this (sine of the angle) is a mesh:
// the pictures are side views.
inline constexpr float kImpostorMaxElevation = 0.5f;

// What an impostor draw reads of the camera's frame.
struct ImpostorFrame {
  Mat4 viewProj{1};
  Vec3 eye{0};
  Vec3 sunDir{0, -1, 0};  // the way the light travels
  Vec3 sunColor{0};
  Vec3 ambient{0};
  int fogMode = 0;  // 0 off, 1 linear, 2 exponential, 3 exponential squared
  Vec3 fogColor{0};
  Vec3 fogParams{0};  // density, start, end
};

class ImpostorCache {
 public:
  ImpostorCache();
  ~ImpostorCache();
  ImpostorCache(const ImpostorCache&) = delete;
  ImpostorCache& operator=(const ImpostorCache&) = delete;

  // Whether copies of `mesh` drawn with `material` of `look` (gl_batches bits) may be impostors:
  // lit, not alpha-tested, swaying or two-sided, with enough triangles to be worth it, and a mesh
  // that does not keep changing (its version changed at most a few times).
  bool suits(Mesh& mesh, Material& material, int look);
  // Whether a copy with model matrix `model` of a mesh with local bounds `bounds` is seen from
  // `eye` close enough to its side for the pictures.
  static bool seenFromTheSide(const Mat4& model, const AxisBox& bounds, const Vec3& eye);
  // Whether the copy drawn by `renderer` kept the model matrix `model` for the last
  // kImpostorStillFrames frames, `frame` being the engine's frame count now.
  bool standsStill(const void* renderer, const Mat4& model, long long frame);
  // Takes the pictures of a mesh and material if they are missing or out of date. Leaves the
  // draw framebuffer, viewport, blending, culling and depth state changed.
  void prepare(Mesh& mesh, Material& material, TextureCache& textures, MeshCache& meshes);
  // Draws `count` copies as impostors, their model matrices at `first` in `instances`.
  // Leaves culling off and the quad's vertex array bound.
  void draw(Mesh& mesh, Material& material, GLuint instances, std::size_t first, int count,
            const ImpostorFrame& frame, MeshCache& meshes);
  // Forgets pictures of meshes or materials that are gone, and copies not seen for a while.
  void sweep();

 private:
  struct Pictures {
    std::weak_ptr<Mesh> mesh;
    std::weak_ptr<Material> material;
    unsigned meshVersion = 0, materialVersion = 0, textureVersion = 0;
    const Texture* texture = nullptr;
    bool taken = false;
    GLuint albedo = 0;  // texture arrays of kImpostorViews layers
    GLuint normal = 0;
    Vec3 centre{0};    // of the mesh's bounds (local)
    Vec2 halfSize{0};  // the pictures' half width (round the up axis) and half height
    float radius = 0;  // of the sphere round the centre that holds the mesh
  };
  struct MeshRecord {
    std::weak_ptr<Mesh> mesh;
    unsigned version = 0;
    int changes = 0;
  };
  struct Motion {
    Mat4 model{0};
    long long since = 0;  // the frame the copy last moved in
    long long seen = 0;
  };
  void capture(Pictures& p, Mesh& mesh, Material& material, TextureCache& textures, MeshCache& meshes);
  Program& program(int fogMode);
  static void release(Pictures& p);

  std::map<std::pair<const Mesh*, const Material*>, Pictures> pictures_;
  std::unordered_map<const Mesh*, MeshRecord> meshes_;
  std::unordered_map<const void*, Motion> motion_;  // by renderer
  long long frame_ = 0;
  MeshPtr quad_;
  Program capture_;
  bool captureFailed_ = false;
  std::unique_ptr<Program> programs_[4];  // per fog fall-off
  GLuint framebuffer_ = 0, colour_[2] = {}, depth_ = 0;
  int targetWidth_ = 0, targetHeight_ = 0;
};

}  // namespace engine::gl
