#include "content/rifles/rifles.h"

#include <memory>
#include <string>

#include "content/animals/hit_region.h"
#include "content/animals/part_mesh.h"
#include "content/toolkit/art_library.h"
#include "data/SO_Weapons.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "rifle/Gun.h"

namespace content {
namespace {

using engine::Vec3;
using engine::Vec4;

const Vec4 kMetal{0.16f, 0.17f, 0.18f, 1};
const Vec4 kGlass{0.25f, 0.45f, 0.6f, 1};
const Vec4 kBrass{0.85f, 0.65f, 0.25f, 1};

// One model's proportions (metres; the bore runs along +z, the grip at the origin).
struct RifleShape {
  float barrel = 0.6f, stock = 0.35f, scopeLength = 0.32f, scopeRadius = 0.022f;
  bool thumbhole = false, bipod = false, brake = false;
};

RifleShape shapeFor(int index) {
  RifleShape s;
  s.barrel = 0.5f + 0.06f * static_cast<float>(index % 5);
  s.stock = 0.3f + 0.03f * static_cast<float>(index % 3);
  s.scopeLength = 0.28f + 0.03f * static_cast<float>(index % 4);
  s.scopeRadius = 0.02f + 0.004f * static_cast<float>(index % 3);
  s.thumbhole = index % 2 == 1;
  s.bipod = index % 3 == 2;
  s.brake = index >= 4;
  return s;
}

struct RifleMeshes {
  engine::MeshPtr stock, barrel, scope, bolt, magazine;
};

RifleMeshes buildMeshes(const RifleShape& s, const std::string& name) {
  RifleMeshes m;
  PartMesh stock;  // white vertex colour: the skin material's texture and colour show through
  const Vec4 white{1, 1, 1, 1};
  stock.box(Vec3(0, -0.02f, -s.stock * 0.5f), Vec3(0.04f, 0.08f, s.stock), white)
      .box(Vec3(0, -0.05f, -s.stock + 0.02f), Vec3(0.045f, 0.14f, 0.04f), white)  // butt
      .box(Vec3(0, -0.06f, 0.0f), Vec3(0.035f, 0.1f, 0.05f), white)               // grip
      .box(Vec3(0, 0.0f, 0.2f), Vec3(0.05f, 0.05f, 0.4f), white);                 // fore-end
  if (s.thumbhole) stock.box(Vec3(0, 0.03f, -0.12f), Vec3(0.038f, 0.04f, 0.18f), white);
  m.stock = stock.build(name + "_Stock");

  PartMesh barrel;
  barrel
      .box(Vec3(0, 0.02f, 0.06f), Vec3(0.045f, 0.05f, 0.22f), kMetal)  // receiver
      .tube(Vec3(0, 0.02f, 0.15f), Vec3(0, 0.02f, 0.15f + s.barrel), 0.012f, 0.009f, kMetal, 6);
  if (s.brake) barrel.box(Vec3(0, 0.02f, 0.15f + s.barrel), Vec3(0.03f, 0.03f, 0.06f), kMetal);
  if (s.bipod)
    for (float side : {-1.0f, 1.0f})
      barrel.tube(Vec3(0, 0.0f, 0.35f), Vec3(side * 0.08f, -0.2f, 0.38f), 0.006f, 0.005f, kMetal, 4);
  m.barrel = barrel.build(name + "_Barrel");

  PartMesh scope;
  const float y = 0.045f + 0.012f + s.scopeRadius;
  scope.tube(Vec3(0, y, -0.05f), Vec3(0, y, s.scopeLength - 0.05f), s.scopeRadius, s.scopeRadius, kMetal, 8)
      .tube(Vec3(0, y, s.scopeLength - 0.08f), Vec3(0, y, s.scopeLength), s.scopeRadius * 1.4f,
            s.scopeRadius * 1.5f, kMetal, 8)
      .tube(Vec3(0, y, -0.08f), Vec3(0, y, -0.03f), s.scopeRadius * 1.3f, s.scopeRadius, kMetal, 8)
      .tube(Vec3(0, y, s.scopeLength), Vec3(0, y, s.scopeLength + 0.002f), s.scopeRadius * 1.3f,
            s.scopeRadius * 1.3f, kGlass, 8)
      .box(Vec3(0, 0.05f, 0.02f), Vec3(0.02f, 0.02f, 0.02f), kMetal)
      .box(Vec3(0, 0.05f, 0.12f), Vec3(0.02f, 0.02f, 0.02f), kMetal)
      .box(Vec3(0, y + s.scopeRadius, s.scopeLength * 0.4f), Vec3(0.02f, 0.02f, 0.025f), kMetal);  // turret
  m.scope = scope.build(name + "_Scope");

  PartMesh bolt;  // about its own axis along the bore, the handle to the right
  bolt.tube(Vec3(0, 0, -0.06f), Vec3(0, 0, 0.04f), 0.008f, 0.008f, kMetal, 6)
      .tube(Vec3(0, 0, -0.04f), Vec3(0.05f, -0.02f, -0.04f), 0.004f, 0.004f, kMetal, 4)
      .ellipsoid(Vec3(0.055f, -0.022f, -0.04f), Vec3(0.01f), kMetal, 6, 4);
  m.bolt = bolt.build(name + "_Bolt");

  PartMesh magazine;
  magazine.box(Vec3(0), Vec3(0.03f, 0.07f, 0.08f), kMetal)
      .box(Vec3(0, -0.038f, 0), Vec3(0.034f, 0.008f, 0.085f), kMetal);
  m.magazine = magazine.build(name + "_Magazine");
  return m;
}

// The clips key every animated part so that any clip restores the whole pose.
std::shared_ptr<engine::AnimationClip> rifleClip(const char* name, float length, engine::WrapMode wrap,
                                                 int keys, const std::function<void(float, Vec3[5])>& at) {
  auto clip = std::make_shared<engine::AnimationClip>(name, length, wrap);
  for (int k = 0; k <= keys; ++k) {
    const float t = length * static_cast<float>(k) / static_cast<float>(keys);
    // model offset, model euler, bolt offset, bolt euler, magazine offset
    Vec3 p[5] = {Vec3(0), Vec3(0), Vec3(0), Vec3(0), Vec3(0)};
    at(t / length, p);
    clip->addPosition("Model", t, p[0]).addRotation("Model", t, engine::quatFromEuler(p[1]));
    clip->addPosition("Model/Bolt", t, Vec3(0, 0.025f, 0.02f) + p[2])
        .addRotation("Model/Bolt", t, engine::quatFromEuler(p[3]));
    clip->addPosition("Model/Magazine", t, Vec3(0, -0.04f, 0.08f) + p[4]);
  }
  return clip;
}

float hump(float u, float a, float b) {  // 0 outside [a, b], 1 in the middle, smooth
  if (u <= a || u >= b) return 0;
  return std::sin(3.14159265f * (u - a) / (b - a));
}
float ramp(float u, float a, float b) { return u <= a ? 0 : u >= b ? 1 : (u - a) / (b - a); }

std::vector<std::shared_ptr<engine::AnimationClip>> rifleClips() {
  using engine::WrapMode;
  std::vector<std::shared_ptr<engine::AnimationClip>> clips;
  clips.push_back(rifleClip("Idle", 3, WrapMode::Loop, 12, [](float u, Vec3 p[5]) {
    p[1] = Vec3(0.6f * std::sin(6.2831853f * u), 0.4f * std::sin(12.566f * u), 0);
  }));
  clips.push_back(rifleClip("Shoot", 0.35f, WrapMode::Once, 10, [](float u, Vec3 p[5]) {
    const float kick = u < 0.15f ? u / 0.15f : 1 - ramp(u, 0.15f, 1);
    p[0] = Vec3(0, 0.01f * kick, -0.06f * kick);
    p[1] = Vec3(-7 * kick, 0, 0);
  }));
  // Lift the handle, draw the bolt fully back (kBoltEjectTime), run it home, turn it down.
  clips.push_back(rifleClip("Bolt", 1.0f, WrapMode::Once, 40, [](float u, Vec3 p[5]) {
    const float lift = ramp(u, 0, 0.15f) * (1 - ramp(u, 0.75f, 0.9f));
    const float back = ramp(u, 0.15f, kBoltEjectTime) * (1 - ramp(u, 0.5f, 0.72f));
    p[3] = Vec3(0, 0, 60 * lift);
    p[2] = Vec3(0, 0, -0.09f * back);
    p[1] = Vec3(0, 0, -8 * hump(u, 0, 1));
  }));
  // Tilt, drop the magazine, bring a full one up, tilt back.
  clips.push_back(rifleClip("Reload", 2.0f, WrapMode::Once, 40, [](float u, Vec3 p[5]) {
    p[1] = Vec3(5 * hump(u, 0, 1), 0, 25 * hump(u, 0, 1));
    p[4] = Vec3(0, -0.25f * hump(u, 0.15f, 0.85f), 0);
  }));
  return clips;
}

engine::SceneObject& part(engine::Engine& engine, engine::SceneObject& parent, const char* name,
                          const Vec3& at, const engine::MeshPtr& mesh = nullptr,
                          const engine::MaterialPtr& material = nullptr) {
  engine::SceneObject& o = engine.createObject(name, &parent.transform());
  o.transform().setLocalPosition(at);
  if (mesh) o.addComponent<engine::MeshRenderer>(mesh, material);
  return o;
}

// The catalogue rifle's shared material (a plain one when the catalogue cannot be read).
engine::MaterialPtr skinMaterial(engine::Engine& engine, int catalogueIndex) {
  auto catalogue = engine.assets().load<VelmorScripts::SO_Weapons>("SO_Weapons");
  if (catalogue && !catalogue->SoWeapons.empty()) {
    const auto& weapon =
        catalogue->SoWeapons[static_cast<std::size_t>(catalogueIndex) % catalogue->SoWeapons.size()];
    if (weapon) return weapon->material();
  }
  return std::make_shared<engine::Material>("RifleSkin");
}

struct RifleKit {
  RifleMeshes meshes;
  std::vector<std::shared_ptr<engine::AnimationClip>> clips;
  bool armed = false;  // a first-person rifle (Sniper n, PlayerRifle_R n): it carries a Gun
  int look = 0;        // which proportions, zoom levels and reticle it has
};

constexpr const char* kReticles[] = {"Reticle/Duplex", "Reticle/MilDot", "Reticle/Circle"};

// Keeps the scope overlay's canvas off while its rifle's view camera is not drawing (a bullet
// rides under the bullet camera then); the rifle itself steers the overlay only while it draws.
class ScopeOverlayView : public engine::Component {
 public:
  void onLateFrame() override {
    auto* canvas = object().getComponent<engine::Canvas>();
    const engine::Transform* rifle = transform().parent();
    const auto* gun = rifle ? rifle->object().getComponent<Footsteps::Gun>() : nullptr;
    if (!canvas || !gun) return;
    const engine::Camera* view = gun->NormalCamera.get();
    canvas->setEnabled(!view || (view->enabled() && view->object().activeInHierarchy()));
  }
};

// A picture of the overlay anchored at the centre, or stretched over the height on one side.
engine::Image& overlayPicture(engine::SceneObject& overlay, const char* name, const char* picture,
                              engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Vec2 pivot,
                              engine::Vec2 size) {
  engine::SceneObject& o = overlay.engine().createObject(name, &overlay.transform());
  o.addComponent<engine::UIRect>().set(anchorMin, anchorMax, pivot, engine::Vec2(0), size);
  auto& art = overlay.engine().service<kit::ArtLibrary>();
  auto& image = o.addComponent<engine::Image>();
  if (art.hasSprite(picture)) image.setSprite(art.sprite(picture));
  image.setRaycastTarget(false);
  return image;
}

// The scope overlay, on its own canvas shown by the rifle while zoomed: the reticle on a square as
// tall as the screen (the canvas scales by height, so 720 units are always the screen's height),
// inside the scope's round field ("Scope/Mask"), with black bars filling the sides.
engine::SceneObject& scopeOverlay(engine::Engine& engine, engine::SceneObject& root, int look) {
  engine::SceneObject& overlay = engine.createObject("ScopeOverlay", &root.transform());
  auto& canvas = overlay.addComponent<engine::Canvas>();
  canvas.setSortOrder(10);
  canvas.setReferenceResolution(engine::Vec2(1280, 720), 1);
  const engine::Vec2 half(0.5f), field(720);
  const char* picture = kReticles[static_cast<std::size_t>(look) % std::size(kReticles)];
  overlayPicture(overlay, "Reticle", picture, half, half, half, field);
  overlayPicture(overlay, "Mask", "Scope/Mask", half, half, half, field);
  overlayPicture(overlay, "MaskLeft", "Overlay/Fade", engine::Vec2(0), engine::Vec2(0.5f, 1),
                 engine::Vec2(0, 0.5f), engine::Vec2(-field.x / 2 + 2, 0));
  overlayPicture(overlay, "MaskRight", "Overlay/Fade", engine::Vec2(0.5f, 0), engine::Vec2(1),
                 engine::Vec2(1, 0.5f), engine::Vec2(-field.x / 2 + 2, 0));
  overlay.addComponent<ScopeOverlayView>();
  overlay.setActive(false);
  return overlay;
}

// The first-person rifle's cycle and scope: bolt action unless a self-loading model, the shared
// sounds of the hunt, the case and muzzle flash templates, and zoom levels that grow with the model.
void armRifle(engine::Engine& engine, engine::SceneObject& root, engine::SceneObject& model, int look) {
  auto& sound = root.addComponent<engine::AudioSource>();
  sound.setPlayOnAwake(false);
  auto& gun = root.addComponent<Footsteps::Gun>();
  auto clip = [&engine](const char* name) { return engine.assets().load<engine::AudioClip>(name); };
  gun.SoundGunFire = clip("Gunshot");
  gun.SoundBoltStart = clip("BoltAction");
  gun.SoundBoltEnd = clip("ShellDrop");
  gun.SoundReloadStart = clip("Reload");
  gun.SoundReloadEnd = clip("UiClick");
  gun.Shell = "Shell";
  gun.MuzzleFX = "MuzzleFlash";
  gun.blood = "BloodSpray";
  gun.bulletslow = "bulletslow";                      // the bullet camera's bullet (bullet_camera.h)
  gun.InternalOrgan = engine::layerBit(kOrganLayer);  // the X-ray view's organ colliders
  for (engine::Transform* child : model.transform().children()) {
    if (child->object().name() == "ShellSpawn") gun.ShellSpawn = &child->object();
    if (child->object().name() == "MuzzlePoint") gun.MuzzlePoint = &child->object();
  }
  const float widest = 20.0f - 2.0f * static_cast<float>(look % 5);
  gun.ZoomFOVLists = {widest, widest * 0.6f, widest * 0.35f, widest * 0.2f};
  gun.SemiAuto = look == 8;  // the ninth model is a self-loading rifle
  gun.ClipSize = gun.Clip = 5 + look % 3 * 5;
  auto& art = engine.service<kit::ArtLibrary>();
  if (art.hasTexture("Crosshair")) gun.CrosshairImg = engine::Ref<engine::Texture>(art.texture("Crosshair"));
  gun.CrosshairZoom = &scopeOverlay(engine, root, look);
}

void buildRifle(engine::Engine& engine, engine::SceneObject& root, const RifleKit& kit,
                const RifleShape& shape, int catalogueIndex) {
  auto metal = std::make_shared<engine::Material>("Gunmetal");
  engine::SceneObject& model = part(engine, root, "Model", Vec3(0));
  part(engine, model, "Stock", Vec3(0), kit.meshes.stock, skinMaterial(engine, catalogueIndex));
  part(engine, model, "Barrel", Vec3(0), kit.meshes.barrel, metal);
  part(engine, model, "Scope", Vec3(0), kit.meshes.scope, metal);
  part(engine, model, "Bolt", Vec3(0, 0.025f, 0.02f), kit.meshes.bolt, metal);
  part(engine, model, "Magazine", Vec3(0, -0.04f, 0.08f), kit.meshes.magazine, metal);
  part(engine, model, "MuzzlePoint", Vec3(0, 0.02f, 0.15f + shape.barrel + (shape.brake ? 0.03f : 0)));
  part(engine, model, "ShellSpawn", Vec3(0.03f, 0.03f, 0.05f));
  auto& player = root.addComponent<engine::ClipPlayer>();
  for (const auto& clip : kit.clips) player.addClip(clip);
  player.setDefaultClip("Idle");
  if (kit.armed) armRifle(engine, root, model, kit.look);
}

void registerShell(engine::Engine& engine) {
  PartMesh m;
  m.tube(Vec3(0, 0, -0.025f), Vec3(0, 0, 0.02f), 0.006f, 0.006f, kBrass, 6)
      .tube(Vec3(0, 0, 0.02f), Vec3(0, 0, 0.03f), 0.006f, 0.004f, kBrass, 6);
  auto mesh = m.build("Shell");
  engine.registerTemplate("Shell", [mesh](engine::Engine&, engine::SceneObject& root) {
    root.setLayer(engine::kIgnoreRaycastLayer);  // cases never stop a shot
    root.addComponent<engine::MeshRenderer>(mesh, std::make_shared<engine::Material>("Brass"));
    auto& body = root.addComponent<engine::Rigidbody>();
    body.setMass(0.012f);
    auto& shape = root.addComponent<engine::CapsuleCollider>();
    shape.setRadius(0.006f);
    shape.setHeight(0.055f);
    shape.setAxis(2);
  });
}

}  // namespace

std::vector<std::string> rifleTemplates() {
  std::vector<std::string> names;
  for (int i = 1; i <= 9; ++i) names.push_back("Sniper" + std::to_string(i));
  for (int i = 1; i <= 6; ++i) names.push_back("StoreRifle_R" + std::to_string(i));
  for (int i = 1; i <= 6; ++i) names.push_back("PlayerRifle_R" + std::to_string(i));
  return names;
}

void registerRifles(engine::Engine& engine) {
  registerShell(engine);
  const auto clips = rifleClips();
  const std::vector<std::string> names = rifleTemplates();
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Sniper n looks like catalogue rifle n; the R templates like their own rifle.
    const int catalogue = i < 9 ? static_cast<int>(i) : static_cast<int>((i - 9) % 6);
    const int look = i < 9 ? static_cast<int>(i) : catalogue;
    const bool armed = names[i].rfind("StoreRifle_", 0) != 0;
    auto kit =
        std::make_shared<RifleKit>(RifleKit{buildMeshes(shapeFor(look), names[i]), clips, armed, look});
    const RifleShape shape = shapeFor(look);
    engine.registerTemplate(names[i], [kit, shape, catalogue](engine::Engine& e, engine::SceneObject& root) {
      buildRifle(e, root, *kit, shape, catalogue);
    });
  }
}

}  // namespace content
