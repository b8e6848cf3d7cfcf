/*
 * Prepares two hunting grounds at start-up and builds copies of them on demand. registerLandscapes
 * runs each Style through make, which generates the heightmap, fills the art library with meshes
 * and materials, and returns a shared Made. The template keeps that Made, and build reads it to
 * place terrain, water, plants and stands under a root, then sets the engine's fog, ambient light
 * and navigation cells. Library names link the two halves, so a name changed in make has to change
 * in build and placeScatter too. The Landscape component then lets the looks be swapped and the
 * ground height be read.
 */
#include "content/landscapes/landscape.h"

#include <cmath>
#include <memory>

#include "content/landscapes/flora.h"
#include "content/toolkit/art_library.h"
#include "content/toolkit/mesh_builder.h"
#include "content/toolkit/scatter.h"
#include "content/toolkit/terrain.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/colliders.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/shader.h"

namespace content {
namespace {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

constexpr float kSize = 600;
constexpr float kStandHeight = 3;  // the deck above the ground
constexpr float kNavCell = 1.0f;   // metres
// These are x and z on the ground: the second component becomes z wherever a stand is placed.
const Vec2 kStands[3] = {{0, -40}, {110, 60}, {-130, 20}};

// Everything that makes one landscape different from the other.
struct Style {
  std::string name;
  // The plain numbers in this struct have no initialiser, so each style function has to set the
  // seed, fog density, sun intensity and plant counts itself; flora falls back on its own
  // defaults.
  std::uint32_t seed;
  kit::TerrainDesc terrain;
  FloraColors flora;
  Vec4 water, skyTop, skyHorizon, skyBottom, fog;
  float fogDensity;
  Vec3 sunColor, sunEuler;
  float sunIntensity;
  Vec4 ambient;
  int conifers, broadleaves, bushes, rocks, grass;
  bool snowfall = false;
};

// What a landscape's template builds from: made once at start-up, shared by every copy.
struct Made {
  Style style;
  std::shared_ptr<kit::Heightmap> map;
  float waterLevel = 0;
};

Style forestStyle() {
  Style s;
  s.name = kForestGround;
  s.seed = 7;
  s.terrain.hillHeight = 28;
  s.terrain.lowColor = {0.33f, 0.5f, 0.2f, 1};
  s.terrain.highColor = {0.5f, 0.58f, 0.26f, 1};
  s.terrain.slopeColor = {0.47f, 0.37f, 0.25f, 1};
  s.water = {0.2f, 0.42f, 0.5f, 0.75f};
  s.skyTop = {0.3f, 0.52f, 0.86f, 1};
  s.skyHorizon = {0.86f, 0.84f, 0.72f, 1};
  s.skyBottom = {0.45f, 0.5f, 0.35f, 1};
  s.fog = {0.8f, 0.8f, 0.7f, 1};
  s.fogDensity = 0.0022f;
  s.sunColor = {1, 0.93f, 0.78f};
  s.sunEuler = {40, 30, 0};
  s.sunIntensity = 1.1f;
  s.ambient = {0.45f, 0.42f, 0.35f, 1};
  s.conifers = 90, s.broadleaves = 60, s.bushes = 50, s.rocks = 30, s.grass = 1500;
  return s;
}

Style snowStyle() {
  Style s;
  s.name = kSnowGround;
  s.seed = 23;
  s.terrain.hillHeight = 40;
  s.terrain.hillSpacing = 220;
  s.terrain.lowColor = {0.86f, 0.9f, 0.97f, 1};
  s.terrain.highColor = {0.95f, 0.97f, 1, 1};
  s.terrain.slopeColor = {0.55f, 0.6f, 0.7f, 1};
  s.flora.needles = {0.1f, 0.25f, 0.22f, 1};
  s.flora.leaves = {0.35f, 0.38f, 0.36f, 1};
  s.flora.rock = {0.42f, 0.45f, 0.52f, 1};
  s.flora.grass = {0.62f, 0.64f, 0.5f, 1};
  s.flora.snow = 0.75f;
  s.water = {0.6f, 0.75f, 0.88f, 0.85f};  // ice
  s.skyTop = {0.42f, 0.55f, 0.78f, 1};
  s.skyHorizon = {0.8f, 0.86f, 0.94f, 1};
  s.skyBottom = {0.75f, 0.8f, 0.9f, 1};
  s.fog = {0.78f, 0.84f, 0.93f, 1};
  s.fogDensity = 0.0035f;
  s.sunColor = {0.85f, 0.9f, 1};
  s.sunEuler = {25, -60, 0};
  s.sunIntensity = 0.8f;
  s.ambient = {0.5f, 0.55f, 0.65f, 1};
  s.conifers = 120, s.broadleaves = 20, s.bushes = 30, s.rocks = 40, s.grass = 600;
  s.snowfall = true;
  return s;
}

engine::MaterialPtr material(const std::string& name, std::string_view shader, const Vec4& color) {
  auto m = std::make_shared<engine::Material>(name, engine::Shader::builtIn(shader));
  m->setColor(color);
  return m;
}

engine::MeshPtr standMesh() {
  kit::MeshBuilder b;
  const Vec4 wood{0.45f, 0.32f, 0.2f, 1};
  for (float x : {-0.9f, 0.9f})
    for (float z : {-0.9f, 0.9f})
      b.box({0.15f, kStandHeight, 0.15f}, {wood}, kit::pose({x, kStandHeight / 2, z}));
  // Half the deck's thickness is taken off its centre, so its top lies at exactly 3 m, the height
  // at which build puts the "Stand" objects.
  b.box({2.2f, 0.12f, 2.2f}, {wood}, kit::pose({0, kStandHeight - 0.06f, 0}));
  b.box({2.2f, 0.1f, 0.1f}, {wood}, kit::pose({0, kStandHeight + 1, 1.05f}));
  return b.build("HuntingStand");
}

// The meshes and materials of one style, into the art library; the heightmap for its template.
std::shared_ptr<Made> make(engine::Engine& engine, Style style) {
  auto& art = engine.service<kit::ArtLibrary>();
  auto made = std::make_shared<Made>();
  style.terrain.seed = style.seed;
  // All flats must be in the description before generate reads it. Those under the stands leave
  // their height open, while the lake's is fixed.
  for (const Vec2& s : kStands) style.terrain.flats.push_back({s, 12, std::nullopt});
  // A lake in a basin away from the stands.
  made->waterLevel = 2;
  // The bed is fixed at 2 - 2.5 = -0.5, which puts it 2.5 m under the water.
  style.terrain.flats.push_back({{-60, 150}, 45, made->waterLevel - 2.5f});
  made->map = std::make_shared<kit::Heightmap>(kit::Heightmap::generate(style.terrain));
  const std::string& n = style.name;
  auto ground = kit::terrainMesh(*made->map, style.terrain);
  ground->setName(n + "/Terrain");
  art.add(ground);
  art.add(material(n + "/Ground", engine::shader_names::kDiffuse, Vec4(1)));
  art.add(material(n + "/Water", engine::shader_names::kTransparentDiffuse, style.water));
  auto sky = material(n + "/Sky", engine::shader_names::kSky, style.skyHorizon);
  sky->setColor("_TopColor", style.skyTop);
  sky->setColor("_HorizonColor", style.skyHorizon);
  sky->setColor("_BottomColor", style.skyBottom);
  art.add(sky);
  auto grass = material(n + "/Grass", engine::shader_names::kGrass, Vec4(1));
  grass->setFloat("_WindStrength", 0.3f);
  grass->setFloat("_WindSpeed", 1.2f);
  art.add(grass);
  art.add(material(n + "/Flora", engine::shader_names::kDiffuse, Vec4(1)));
  auto named = [&](engine::MeshPtr m, const std::string& what) {
    // The name has to be set before the mesh is added, since placeScatter later looks it up by
    // that name, for instance "SnowGround/Rock".
    m->setName(n + "/" + what);
    return art.add(m);
  };
  named(conifer(style.flora), "Conifer");
  named(broadleaf(style.flora, style.seed), "Broadleaf");
  named(bush(style.flora, style.seed + 1), "Bush");
  named(rock(style.flora, style.seed + 2), "Rock");
  named(grassTuft(style.flora), "GrassTuft");
  // Both styles share this one mesh, so it has no style prefix and is added just once.
  if (!art.hasMesh("HuntingStand")) art.add(standMesh());
  // `n` refers to the name inside `style`, so the move has to come after its last use.
  made->style = std::move(style);
  return made;
}

void placeScatter(engine::Engine& engine, engine::SceneObject& root, const Made& made,
                  const std::string& what, int count, std::uint32_t salt, float spacing, float minScale,
                  float maxScale, bool batched) {
  auto& art = engine.service<kit::ArtLibrary>();
  const auto& map = *made.map;
  const float water = made.waterLevel;
  kit::ScatterDesc d;
  // The salt gives each kind its own seed within a style: forest conifers get 7 * 131 + 1 = 918,
  // broadleaves 919.
  d.seed = made.style.seed * 131u + salt;
  d.count = count;
  d.min = Vec2(-kSize / 2 + 5);
  d.max = Vec2(kSize / 2 - 5);
  d.minSpacing = spacing;
  d.minScale = minScale, d.maxScale = maxScale;
  // This lambda and the next hold the map by reference, so they must not outlive the call; `made`
  // keeps the map alive meanwhile.
  d.ground = [&map](float x, float z) { return map.heightAt(x, z); };
  d.accept = [&map, water, batched](const Vec3& p) {
    // Keep the stands' lines of sight and the lake shore open (grass may grow up to the stands).
    for (const Vec2& s : kStands)
      if (glm::distance(Vec2(p.x, p.z), s) < (batched ? 3.0f : 14.0f)) return false;
    // Accepts ground more than half a metre above the water (over 2.5 with the lake at 2) and less
    // steep than about 32 degrees, where the normal's y falls to 0.85.
    return p.y > water + 0.5f && map.normalAt(p.x, p.z).y > 0.85f;
  };
  if (batched) {
    // Grass only where it will be seen: near the stands, where the view through the scope starts.
    d.min = Vec2(-180, -120);
    d.max = Vec2(180, 140);
  }
  const auto placements = kit::scatter(d);
  const std::string& n = made.style.name;
  if (batched)
    kit::addBatched(engine, &root.transform(), what, placements, *art.mesh(n + "/" + what),
                    art.material(n + "/Grass"), 60);
  else
    kit::addInstances(engine, &root.transform(), what, placements, art.mesh(n + "/" + what),
                      art.material(n + "/Flora"));
}

void build(engine::Engine& engine, engine::SceneObject& root, const Made& made) {
  auto& art = engine.service<kit::ArtLibrary>();
  const Style& s = made.style;
  const std::string& n = s.name;
  kit::addTerrain(engine, &root.transform(), "Terrain", *made.map, art.mesh(n + "/Terrain"),
                  art.material(n + "/Ground"));
  engine::SceneObject& water = engine.createObject("Water", &root.transform());
  water.transform().setLocalPosition({0, made.waterLevel, 0});
  water.addComponent<engine::MeshRenderer>(engine::Mesh::plane(kSize, kSize, 1), art.material(n + "/Water"));

  // Each call scatters on its own, so the spacing applies within a kind but not between kinds:
  // conifers are asked to keep 9 m apart, while a bush may stand right against a trunk.
  placeScatter(engine, root, made, "Conifer", s.conifers, 1, 9, 0.8f, 1.3f, false);
  placeScatter(engine, root, made, "Broadleaf", s.broadleaves, 2, 10, 0.8f, 1.2f, false);
  placeScatter(engine, root, made, "Bush", s.bushes, 3, 3, 0.7f, 1.4f, false);
  placeScatter(engine, root, made, "Rock", s.rocks, 4, 4, 0.6f, 2.0f, false);
  placeScatter(engine, root, made, "GrassTuft", s.grass, 5, 0.8f, 0.7f, 1.3f, true);

  engine::SceneObject& stands = engine.createObject("Stands", &root.transform());
  for (int i = 0; i < 3; ++i) {
    const Vec2 at = kStands[i];
    engine::SceneObject& platform =
        engine.createObject(fmt::format("Platform {}", i + 1), &stands.transform());
    // The stand mesh has its feet at y 0, so the platform goes at ground height and the matching
    // "Stand" object 3 m higher, on the deck.
    platform.transform().setLocalPosition({at.x, made.map->heightAt(at.x, at.y), at.y});
    platform.addComponent<engine::MeshRenderer>(art.mesh("HuntingStand"), art.material(n + "/Flora"));
    engine::SceneObject& stand = engine.createObject(fmt::format("Stand {}", i + 1), &stands.transform());
    stand.transform().setLocalPosition({at.x, made.map->heightAt(at.x, at.y) + kStandHeight, at.y});
  }

  if (s.snowfall) {
    // Snow falls where the hunter looks from: around the first stand.
    const Vec2 at = kStands[0];
    // Instantiated by name, so "Snowfall" has to be registered before a snow ground is built.
    engine.instantiate("Snowfall", {at.x, made.map->heightAt(at.x, at.y) + 15, at.y},
                       engine::Quat(1, 0, 0, 0), &root.transform());
  }

  engine::SceneObject& sun = engine.createObject("Sun", &root.transform());
  sun.transform().setLocalEuler(s.sunEuler);
  auto& light = sun.addComponent<engine::Light>(engine::LightType::Directional);
  light.setColor(s.sunColor);
  light.setIntensity(s.sunIntensity);
  light.setShadows(engine::ShadowMode::Soft);

  // These settings belong to the engine and not to the root: of two grounds built in turn, the
  // later one's fog and ambient light win.
  auto& settings = engine.service<engine::RenderSettings>();
  settings.setFog(true);
  settings.setFogMode(engine::FogMode::ExponentialSquared);
  settings.setFogColor(s.fog);
  settings.setFogDensity(s.fogDensity);
  settings.setAmbientLight(s.ambient);
  // A 600 m ground in the default quarter-metre cells would take seconds to voxelise at load;
  // a metre is fine enough for animals walking over rolling hills.
  auto& nav = engine.service<engine::Navigation>();
  engine::NavSettings ns = nav.settings();
  // This can only coarsen the cells: a size already at 1 m or more is left alone, and so is its
  // cell height.
  if (ns.cellSize < kNavCell) {
    ns.cellSize = kNavCell;
    ns.cellHeight = std::max(ns.cellHeight, 0.1f);
    nav.setSettings(ns);
  }
  // Comes after the terrain and water exist, as the component finds both by name when it applies
  // its look.
  root.addComponent<Landscape>(n);
}

}  // namespace

void Landscape::onEnable() {
  // A look set earlier wins: `set_` keeps enabling, whether for the first time or again, from
  // putting the original materials back over it.
  if (!set_ && !name_.empty()) setLook(landscapeLook(engine(), name_));
}

void Landscape::setLook(const LandscapeLook& look) {
  auto wear = [&](const char* child, const engine::MaterialPtr& m) {
    if (!m) return;
    if (engine::Transform* t = transform().find(child))
      if (auto* r = t->object().getComponent<engine::MeshRenderer>()) r->setSharedMaterial(m);
  };
  wear("Terrain", look.ground);
  wear("Water", look.water);
  if (look.sky)
    engine().service<engine::RenderSettings>().setSkyGradient(
        look.sky->getColor("_TopColor", look.sky->color()),
        look.sky->getColor("_HorizonColor", look.sky->color()),
        look.sky->getColor("_BottomColor", look.sky->color()));
  // Merged part by part, so look() still gives the old ground and water after a call that brought
  // only a new sky.
  if (look.ground) look_.ground = look.ground;
  if (look.water) look_.water = look.water;
  if (look.sky) look_.sky = look.sky;
  set_ = true;
}

float Landscape::groundHeight(float x, float z) const {
  if (!std::isfinite(x) || !std::isfinite(z)) return 0;
  engine::Transform* t = transform().find("Terrain/Terrain Collider");
  if (!t) return 0;
  auto* c = t->object().getComponent<engine::TerrainCollider>();
  if (!c) return 0;
  // The collider works in its own space, so the point is taken into it and the answer brought back
  // out: on a ground raised 5 m, a local height of 3 returns 8.
  const Vec3 local = t->inverseTransformPoint({x, 0, z});
  return t->transformPoint({local.x, c->heightAt(local.x, local.z), local.z}).y;
}

LandscapeLook landscapeLook(engine::Engine& engine, const std::string& landscape) {
  auto& art = engine.service<kit::ArtLibrary>();
  return {art.material(landscape + "/Ground"), art.material(landscape + "/Water"),
          art.material(landscape + "/Sky")};
}

void registerLandscapes(engine::Engine& engine) {
  for (Style style : {forestStyle(), snowStyle()}) {
    // The name is copied because the next line moves the style away.
    const std::string name = style.name;
    std::shared_ptr<Made> made = make(engine, std::move(style));
    // The lambda shares ownership of `made`, which keeps the heightmap alive for as long as the
    // template holds the lambda.
    engine.registerTemplate(name,
                            [made](engine::Engine& e, engine::SceneObject& root) { build(e, root, *made); });
  }
}

}  // namespace content
