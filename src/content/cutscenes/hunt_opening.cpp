#include "content/cutscenes/hunt_opening.h"

#include <fmt/format.h>

#include <array>
#include <map>
#include <memory>
#include <utility>

#include "content/cutscenes/camera_path.h"
#include "content/landscapes/landscape.h"
#include "content/toolkit/art_library.h"
#include "content/toolkit/painting.h"
#include "content/vehicles/cutscene_drive.h"
#include "engine/core/content_error.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"
#include "level/CutsceneCameraHandling.h"
#include "level/DeactiveObjAccordingToLevel.h"

namespace content {

namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// A key of a flight in its drive's frame (x to the drive's right, z along it; the jeep starts at
// the origin, stops about 38 m on and the stand is at kJeepStand): `height` metres above the ground
// there, looking at (lookX, lookZ) `lookHeight` above the ground until the jeep is there to look at.
struct FlightKey {
  float time, x, z, height, lookX, lookZ, lookHeight;
};

struct Flight {
  const char* name;
  bool snow;      // over the snow ground, else the forest
  float heading;  // the drive's, degrees from +z toward +x: the way its levels look out from the stand
  std::vector<FlightKey> keys;
};

// Each flight frames the jeep on its way to the first stand of its ground (it stops about 7.5 s in)
// and the hunter's walk to it (he is there 11 to 14 s in); its last key holds past that, so the
// flight's end only hands over when the walk never finished.
const std::array<Flight, kOpeningCutscenes>& flights() {
  static const std::array<Flight, kOpeningCutscenes> all{{
      {"Forest Dawn",
       false,
       185,
       {{0, -35, -25, 22, 0, 10, 1},
        {3.5f, -20, 5, 9, 0, 20, 1},
        {7, -16, 26, 5, 0, 36, 1},
        {10.5f, 10, 50, 5, -4, 40, 1},
        {14, 6, 54, 5, -6, 40, 1},
        {20, 6, 54, 5, -6, 40, 1}}},
      {"Snow Ridge",
       true,
       86,
       {{0, 25, 95, 28, 0, 10, 1},
        {4, 14, 62, 8, 0, 30, 1},
        {8, 10, 50, 5, 0, 38, 1},
        {11, 10, 54, 5, -4, 40, 1},
        {14, 4, 56, 5, -6, 40, 1},
        {20, 4, 56, 5, -6, 40, 1}}},
      {"Forest Stands",
       false,
       185,
       {{0, 13, -12, 3.5f, 0, 5, 1},
        {3, 14, 12, 3.5f, 0, 20, 1},
        {6.5f, 13, 30, 3.5f, 0, 36, 1},
        {10, 12, 48, 5, -4, 40, 1},
        {14, 8, 54, 5, -6, 40, 1},
        {20, 8, 54, 5, -6, 40, 1}}},
  }};
  return all;
}

const Landscape& landscapeOf(const SceneObject* ground, const char* what) {
  const Landscape* land = ground ? ground->getComponent<Landscape>() : nullptr;
  engine::contentCheck(land != nullptr, fmt::format("the hunt opening needs the {} ground", what));
  return *land;
}

Vec3 onGround(const Landscape& land, const Vec3& p, float height) {
  return Vec3(p.x, land.groundHeight(p.x, p.z) + height, p.z);
}

std::vector<CameraKey> worldKeys(const Flight& flight, const SceneObject& drive, const Landscape& land) {
  const engine::Transform& frame = drive.transform();
  auto at = [&](float x, float z, float height) {
    return onGround(land, frame.transformPoint(Vec3(x, 0, z)), height);
  };
  std::vector<CameraKey> keys;
  for (const FlightKey& k : flight.keys)
    keys.push_back({k.time, at(k.x, k.z, k.height), at(k.lookX, k.lookZ, k.lookHeight)});
  return keys;
}

// Every point below `t` (pre-order, so a parent moves before its children are set) onto the ground,
// keeping its height over the drive's root.
void dropOntoGround(engine::Transform& t, const Landscape& land, float rootHeight) {
  for (int i = 0; i < t.childCount(); ++i) {
    engine::Transform& c = *t.child(i);
    std::vector<std::pair<engine::Transform*, Vec3>> below;
    for (int k = 0; k < c.childCount(); ++k) below.emplace_back(c.child(k), c.child(k)->position());
    const Vec3 p = c.position();
    c.setPosition(onGround(land, p, p.y - rootHeight));
    for (auto& [child, at] : below) child->setPosition(at);
    dropOntoGround(c, land, rootHeight);
  }
}

// The jeep drive of a flight: its stand at the foot of the ground's first stand, the route coming
// from behind the hunter's view, every point on the ground (the jeep starts half a metre above it).
SceneObject& placeDrive(engine::Engine& engine, SceneObject& cutscene, const Flight& flight,
                        const SceneObject& ground, const Landscape& land) {
  const engine::Transform* stand = ground.transform().find("Stands/Stand 1");
  engine::contentCheck(stand != nullptr,
                       fmt::format("the {} ground has no Stand 1", flight.snow ? "snow" : "forest"));
  const engine::Quat heading = glm::angleAxis(glm::radians(flight.heading), Vec3(0, 1, 0));
  const Vec3 foot = onGround(land, stand->position(), 0);
  const Vec3 origin = onGround(land, foot - heading * kJeepStand, 0);
  SceneObject* drive = engine.instantiate(kJeepDrive, origin, heading, &cutscene.transform());
  engine::contentCheck(drive != nullptr, "the hunt opening needs the jeep drive");
  dropOntoGround(drive->transform(), land, origin.y);
  if (engine::Transform* start = drive->transform().find("JeepPath/Node0"))
    start->setPosition(start->position() + Vec3(0, 0.5f, 0));
  return *drive;
}

void addCutscene(engine::Engine& engine, level::DeactiveObjAccordingToLevel& opening, const Flight& flight,
                 const HuntOpeningParts& parts) {
  SceneObject& root = opening.object();
  const SceneObject* ground = flight.snow ? parts.snow : parts.forest;
  const Landscape& land = landscapeOf(ground, flight.snow ? "snow" : "forest");
  SceneObject& cutscene = engine.createObject(flight.name, &root.transform());
  SceneObject& drive = placeDrive(engine, cutscene, flight, *ground, land);
  auto* driving = drive.getComponent<CutsceneDrive>();
  engine::contentCheck(driving != nullptr, "the jeep drive has no CutsceneDrive");
  driving->LM = parts.levelManager;
  driving->GM = parts.gameManager;
  driving->handOver = &root;
  SceneObject& eye = engine.createObject(std::string(flight.name) + " Camera", &cutscene.transform());
  auto& camera = eye.addComponent<engine::Camera>();
  camera.setDepth(10);  // over the player's view, under nothing else while it flies
  camera.setFieldOfView(55);
  camera.setFarClip(900);
  auto& path = eye.addComponent<CameraPath>();
  path.keys = worldKeys(flight, drive, land);
  engine::Ref<CutsceneDrive> follow(driving);
  path.focus = [follow](Vec3& at) { return follow && follow->focus(at); };
  engine::Ref<level::DeactiveObjAccordingToLevel> handOver(&opening);
  path.onFinished = [handOver] {
    if (handOver && handOver->object().activeInHierarchy()) handOver->SkipCutscene();
  };
  cutscene.addComponent<level::CutsceneCameraHandling>().CameraObj.emplace_back(&eye);
  cutscene.setActive(false);
  opening.Cutscenes.emplace_back(&cutscene);
}

// Keeps its objects off while the opening plays (its object is on) and gives them back their own
// state when it stops.
class HiddenDuringOpening : public engine::Component {
 public:
  std::vector<engine::Ref<SceneObject>> objects;
  void onEnable() override {
    wasOn_.clear();
    for (const auto& o : objects) {
      wasOn_.push_back(o && o->activeSelf());
      if (o) o->setActive(false);
    }
  }
  void onDisable() override {
    for (std::size_t i = 0; i < objects.size() && i < wasOn_.size(); ++i)
      if (const auto& o = objects[i]) o->setActive(wasOn_[i]);
  }

 private:
  std::vector<bool> wasOn_;
};

void addSkipButton(engine::Engine& engine, level::DeactiveObjAccordingToLevel& opening) {
  SceneObject& canvasObject = engine.createObject("CutsceneCanvas", &opening.transform());
  canvasObject.addComponent<engine::Canvas>().setSortOrder(50);
  SceneObject& skip = engine.createObject(kHuntOpeningSkip, &canvasObject.transform());
  skip.addComponent<engine::UIRect>().set(Vec2(1, 0), Vec2(1, 0), Vec2(1, 0), Vec2(-24, 24), Vec2(160, 52));
  // The face the hunt's other buttons wear.
  auto& face = skip.addComponent<engine::Image>();
  if (auto& art = engine.service<kit::ArtLibrary>(); art.hasSprite("Button/Normal"))
    face.setSprite(art.sprite("Button/Normal"));
  else
    face.setColor(Vec4(0.93f, 0.72f, 0.2f, 1));
  engine::Ref<level::DeactiveObjAccordingToLevel> handOver(&opening);
  skip.addComponent<engine::Button>().onClick.add([handOver] {
    if (handOver) handOver->SkipCutscene();
  });
  SceneObject& text = engine.createObject("Text", &skip.transform());
  text.addComponent<engine::UIRect>().set(Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0));
  auto& label = text.addComponent<engine::Label>();
  label.setText("SKIP");
  label.setFontSize(22);
  label.setAlignment(engine::TextAlign::MiddleCenter);
  label.setColor(Vec4(0.08f, 0.08f, 0.08f, 1));
  label.setRaycastTarget(false);
  skip.setActive(false);
  opening.SkipButton = &skip;
}

std::shared_ptr<engine::Texture> mottled(const std::string& name, const Vec4& a, const Vec4& b,
                                         std::uint32_t seed) {
  auto t = kit::canvas(name, 64, 64);
  kit::noiseFill(*t, a, b, 6, seed);
  return t;
}

std::shared_ptr<engine::Material> sky(const std::string& name, const Vec4& horizon) {
  auto m = std::make_shared<engine::Material>(name, engine::Shader::builtIn(engine::shader_names::kSky));
  m->setColor(horizon);
  return m;
}

// The forest ground wears copies of its materials, so a level's look stays in this scene; the looks
// tint what the terrain's vertex colours paint.
void addLooks(engine::Engine& engine, level::DeactiveObjAccordingToLevel& opening,
              const HuntOpeningParts& parts) {
  auto* land = parts.forest->getComponent<Landscape>();
  engine::contentCheck(land != nullptr, "the hunt opening needs the forest ground");
  // A ground built inside a scene's build has not put its own look on yet.
  LandscapeLook made = land->look();
  if (!made.ground || !made.water) made = landscapeLook(engine, kForestGround);
  engine::contentCheck(made.ground && made.water, "the forest ground has no look");
  opening.Ground = made.ground->instance();
  opening.Water = made.water->instance();
  land->setLook({opening.Ground, opening.Water, nullptr});
  opening.GroundGreenTexture =
      mottled("Hunt/GroundGreen", Vec4(0.86f, 1, 0.8f, 1), Vec4(0.74f, 0.92f, 0.66f, 1), 11);
  opening.GroundDurtTexture =
      mottled("Hunt/GroundDirt", Vec4(1, 0.88f, 0.7f, 1), Vec4(0.86f, 0.72f, 0.56f, 1), 12);
  opening.WaterTextrue = mottled("Hunt/Water", Vec4(0.8f, 0.92f, 1, 1), Vec4(0.7f, 0.85f, 0.95f, 1), 13);
  opening.WaterTransparentTexture = mottled("Hunt/WaterClear", Vec4(1), Vec4(0.92f, 0.97f, 1, 1), 14);
  opening.Skybox_Green = sky("Hunt/SkyGreen", Vec4(0.62f, 0.78f, 0.93f, 1));
  opening.Skybox_Dirt = sky("Hunt/SkyDirt", Vec4(0.86f, 0.78f, 0.64f, 1));
}

// Which entries a level's lists are: b - 1 with b = level (Herbi) or level + 7 (Carni); b 10 also
// uses entry 6 and b 17 entry 13 (the rule of level::DeactiveObjAccordingToLevel).
bool levelUsesEntry(int mode, int level, int entry) {
  const int b = mode == 1 ? level + 7 : level;
  return entry == b - 1 || (b == 10 && entry == 6) || (b == 17 && entry == 13);
}

// The level groups are root objects, switched off until their level goes live.
void addLevelLists(engine::Engine& engine, level::DeactiveObjAccordingToLevel& opening) {
  std::map<std::string, SceneObject*, std::less<>> roots;
  for (SceneObject* root : engine.rootObjects()) roots.emplace(root->name(), root);
  for (int entry = 0; entry < kLevelObjectLists; ++entry) {
    level::DeactiveObjAccordingToLevel::DeactiveObjsAccordingToLevel list;
    for (const std::string& name : levelObjectList(entry))
      if (auto group = roots.find(name); group != roots.end()) list.Objs.emplace_back(group->second);
    opening.deactiveObjsAccordingToLevel.push_back(std::move(list));
  }
}

}  // namespace

std::string levelGroupName(int mode, int level) {
  return fmt::format("{} {}", mode == 1 ? "Carni" : "Herbi", level);
}

std::vector<std::string> levelObjectList(int entry) {
  std::vector<std::string> names;
  for (int mode = 0; mode < 2; ++mode)
    for (int level = 1; level <= 10; ++level)
      if (!levelUsesEntry(mode, level, entry)) names.push_back(levelGroupName(mode, level));
  return names;
}

level::DeactiveObjAccordingToLevel& addHuntOpening(engine::Engine& engine, const HuntOpeningParts& parts) {
  engine::contentCheck(parts.levelManager && parts.gameManager,
                       "the hunt opening needs both controller objects");
  SceneObject& root = engine.createObject(kHuntOpeningRoot);
  root.setActive(false);
  auto& hide = root.addComponent<HiddenDuringOpening>();
  for (SceneObject* o : parts.hidden) hide.objects.emplace_back(o);
  auto& opening = root.addComponent<level::DeactiveObjAccordingToLevel>();
  opening.LevelManagerObj = parts.levelManager;
  opening.GameManagerObj = parts.gameManager;
  for (const Flight& flight : flights()) addCutscene(engine, opening, flight, parts);
  addSkipButton(engine, opening);
  addLooks(engine, opening, parts);
  addLevelLists(engine, opening);
  root.setActive(true);
  return opening;
}

}  // namespace content
