#pragma once
// Draws one camera's pass of the render model: the visible renderers batched by mesh and material
// (one instanced draw per batch, near to far; see-through ones one by one, far to near after the
// sky), lit by the sun, ambient light and the nearest point and spot lights (up to four per
// draw), fogged, with the sun's shadow map on the quality levels that ask for it (drawn again
// only when the casters or the view of them changed). Private to the GL backend.
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/render/gl/gl_batches.h"
#include "engine/render/gl/gl_impostors.h"
#include "engine/render/gl/gl_lod.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/gl_resources.h"
#include "engine/render/gl/gl_target.h"

namespace engine {
class Light;
class MeshRenderer;
class Texture;
}  // namespace engine

namespace engine::gl {

// A point or spot light as the scene program reads it: position and range; colour times
// intensity and the cosine of the outer cone (-2 for a point light); the way it shines and the
// cosine of the inner cone.
struct LocalLight {
  Vec4 position, color, direction;
};

class SceneDrawer {
 public:
  SceneDrawer(Engine& engine, TextureCache& textures);
  ~SceneDrawer();
  SceneDrawer(const SceneDrawer&) = delete;
  SceneDrawer& operator=(const SceneDrawer&) = delete;

  // Draws into the bound target; `box` is the camera's rectangle in it (pixels).
  void drawCamera(const CameraPass& pass, const Surface& target, const Vec4& box, GlFrameStats& stats);
  void sweep() {
    lods_.sweep();
    impostors_.sweep();
    meshes_.sweep();
  }
  // On a software rasteriser the driver's threads only start on what was handed to them, while
  // the calling thread sets up the triangles that follow: a flush after every `triangles` drawn
  // lets the two overlap. 0 (the default, for a GPU) never flushes mid-frame.
  void setHandOffTriangles(int triangles) { handOff_ = triangles; }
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
    float time = 0;                  // game seconds
    std::vector<LocalLight> lights;  // point and spot lights that are on
  };
  // What the shadow map was last drawn from: redrawn only when any of it differs.
  // What a caster batch's outline in the map depends on besides where its copies stand: its
  // mesh, and for an alpha-tested one its material and picture (each with its version).
  struct CasterLook {
    const Mesh* mesh = nullptr;
    unsigned meshVersion = 0;
    const Material* material = nullptr;
    unsigned materialVersion = 0;
    const Texture* picture = nullptr;
    unsigned pictureVersion = 0;
    bool operator==(const CasterLook&) const = default;
  };
  static CasterLook casterLookOf(const Batch& b);
  struct ShadowKey {
    Mat4 lightViewProj{0};
    int size = 0;
    std::vector<Mat4> models;
    std::vector<CasterLook> looks;  // per batch
    bool operator==(const ShadowKey&) const = default;
  };
  // The program of a look (bits of kLit, kTextured, ...), built on first use. A look whose
  // program fails falls back to the default shader's (the failure is logged once).
  Program& program(int look, std::string_view shaderName);
  // `viewHeight`: the camera's rectangle's height in pixels (for the meshes' level of detail and
  // impostors); `lights`: the frame's point and spot lights (what they reach stays a mesh).
  std::vector<Batch> batches(const CameraPass& pass, const Camera& cam, float viewHeight,
                             const std::vector<LocalLight>& lights, GlFrameStats& stats);
  // Whether a renderer's copy is drawn as an impostor: see gl_impostors.h.
  bool asImpostor(MeshRenderer& r, const Material& m, int look, const AxisBox& box, float pixels, int copies,
                  const Vec3& eye, const std::vector<LocalLight>& lights);
  void drawImpostors(const Batch& b, const Frame& frame, GLuint instances, GlFrameStats& stats);
  void drawSky(const Camera& cam, Frame& frame, GlFrameStats& stats);
  // Which of a camera's draws a list is (each keeps its own instance buffer).
  enum class Pass { Opaque, SeeThrough, Shadow };
  // The program bits of a batch's draw in this frame (local lights aside).
  static int drawLook(const Batch& b, const Frame& frame, bool shadowPass);
  // Models up to this size (metres, their bounds' longest side) are fogged per vertex.
  static constexpr float kVertexFogSize = 8;
  // The longest side of the largest of a batch's copies, in metres.
  static float largestCopy(const Batch& b);
  void drawBatches(std::vector<Batch>& list, Frame& frame, const Camera& cam, Pass pass, GlFrameStats& stats);
  bool prepareShadows(const Camera& cam, const Light* sun, Frame& frame, GlFrameStats& stats);
  // The shadow casters within `reach` of `centre`, batched.
  std::vector<Batch> shadowCasters(const Camera& cam, const Vec3& centre, float reach, const Vec3& eye);
  // Brings the still layer up to date and, with casters that moved, draws them over a copy of it.
  void drawShadowLayers(std::vector<Batch>& list, int size, const Frame& frame, const Camera& cam,
                        GlFrameStats& stats);
  static ShadowKey shadowKeyOf(const Mat4& lightViewProj, int size, const std::vector<Batch>& list);
  // Texels of a shadow map, [x0, x1) by [y0, y1).
  struct TexelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  // The texels of a `size` map that the batches' bounds cover, a little widened.
  static TexelRect texelRectOf(const std::vector<Batch>& list, const Mat4& lightViewProj, int size);
  // Draws casters into a shadow layer of `size` texels square (cleared first unless `clear` is off).
  void drawShadowLayer(Target& layer, int size, std::vector<Batch>& list, Frame& fromSun, const Camera& cam,
                       GlFrameStats& stats, bool clear = true);
  void applyFrameUniforms(Program& p, const Frame& frame);
  // The nearest local lights that reach a batch's bounds, at most four.
  static constexpr int kMaxLocalLights = 4;
  struct LightPick {
    int count = 0;
    const LocalLight* lights[kMaxLocalLights] = {};
  };
  static LightPick pickLights(const Frame& frame, const Batch& batch);
  static void applyLocalLights(Program& p, const LightPick& pick);
  void bindMaterial(Program& p, const Material& m, int look);

  Engine* engine_;
  TextureCache* textures_;
  MeshCache meshes_;
  LodCache lods_;
  ImpostorCache impostors_;
  Program sky_;
  GLuint emptyVao_ = 0;
  bool skyFailed_ = false;
  // A caster batch and where its copies stood in the last frame.
  using CasterId = std::tuple<const Mesh*, const Material*, int>;
  struct CasterState {
    std::vector<Mat4> models;
    CasterLook look;
    bool operator==(const CasterState&) const = default;
  };
  Target stillLayer_;              // depth of the casters that stood still, kept while they do
  Target movingLayer_;             // the still layer with the moving casters drawn over it
  const Target* shown_ = nullptr;  // the layer receivers read
  ShadowKey shownKey_;             // every caster of the shown layer
  ShadowKey stillKey_;             // the casters of the still layer
  bool stillValid_ = false;
  // The moving layer equals the still one outside movingRect_ (last frame's moving casters).
  bool movingMatches_ = false;
  TexelRect movingRect_;
  std::map<CasterId, CasterState> casterStates_;
  std::map<int, std::unique_ptr<Program>> programs_;
  std::set<int> failed_;
  std::vector<Mat4> instanceData_;
  int handOff_ = 0;
  long long sinceHandOff_ = 0;  // triangles drawn since the last flush
};

}  // namespace engine::gl
