#pragma once
// Draws one camera's pass of the render model: the sky, then the visible renderers batched by
// mesh and material (one instanced draw per batch; see-through ones one by one, far to near),
// lit by the sun and ambient light, fogged, with the sun's shadow map on the quality levels
// that ask for it. Private to the GL backend.
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "engine/render/gl/gl_batches.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/gl_resources.h"
#include "engine/render/gl/gl_target.h"

namespace engine {
class Light;
}

namespace engine::gl {

class SceneDrawer {
 public:
  SceneDrawer(Engine& engine, TextureCache& textures);
  ~SceneDrawer();
  SceneDrawer(const SceneDrawer&) = delete;
  SceneDrawer& operator=(const SceneDrawer&) = delete;

  // Draws into the bound target; `box` is the camera's rectangle in it (pixels).
  void drawCamera(const CameraPass& pass, const Surface& target, const Vec4& box, GlFrameStats& stats);
  void sweep() { meshes_.sweep(); }
  // A vertex array with no inputs, for full-screen triangles drawn from gl_VertexID.
  GLuint emptyVertexArray() const { return emptyVao_; }

 private:
  // What every program of a camera's pass reads.
  struct Frame {
    Mat4 viewProj{1};
    Mat4 lightViewProj{1};
    Vec3 eye{0};
    Vec3 sunDir{0, -1, 0};  // the way the light travels
    Vec3 sunColor{0};       // colour times intensity; black without a sun
    Vec3 ambient{0};
    int fogMode = 0;  // 0 off, 1 linear, 2 exponential, 3 exponential squared
    Vec3 fogColor{0};
    Vec3 fogParams{0};  // density, start, end
    int shadows = 0;    // 0 none, 1 hard, 2 soft
    float shadowTexel = 0;
    Vec3 skyTop{0}, skyHorizon{0}, skyBottom{0};
    float time = 0;  // game seconds
  };
  // The program of a look (bits of kLit, kTextured, ...), built on first use. A look whose
  // program fails falls back to the default shader's (the failure is logged once).
  Program& program(int look, std::string_view shaderName);
  std::vector<Batch> batches(const CameraPass& pass, const Camera& cam, GlFrameStats& stats);
  void drawSky(const Camera& cam, Frame& frame, GlFrameStats& stats);
  void drawBatches(std::vector<Batch>& list, Frame& frame, bool shadowPass, GlFrameStats& stats);
  bool prepareShadows(const Camera& cam, const Light* sun, Frame& frame, GlFrameStats& stats);
  void applyFrameUniforms(Program& p, const Frame& frame);
  void bindMaterial(Program& p, const Material& m, int look);

  Engine* engine_;
  TextureCache* textures_;
  MeshCache meshes_;
  Program sky_;
  GLuint emptyVao_ = 0;
  bool skyFailed_ = false;
  Target shadowMap_;
  std::map<int, std::unique_ptr<Program>> programs_;
  std::set<int> failed_;
  std::vector<Mat4> instanceData_;
};

}  // namespace engine::gl
