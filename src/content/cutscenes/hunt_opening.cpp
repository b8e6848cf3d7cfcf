#include "content/cutscenes/hunt_opening.h"

#include <fmt/format.h>

#include <array>
#include <map>
#include <memory>

#include "content/cutscenes/camera_path.h"
#include "content/landscapes/landscape.h"
#include "content/toolkit/painting.h"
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

// A key of a flight over a ground: (x, z) on the ground's own plan, `height` metres above its surface,
// looking at the point (lookX, lookZ) `lookHeight` above the surface.
struct FlightKey {
  float time, x, z, height, lookX, lookZ, lookHeight;
};

struct Flight {
  const char* name;
  bool snow;  // over the snow ground, else the forest
  std::vector<FlightKey> keys;
};

// Stands at (0, -40), (110, 60), (-130, 20) and the lake at (-60, 150) of each ground's plan.
const std::array<Flight, kOpeningCutscenes>& flights() {
  static const std::array<Flight, kOpeningCutscenes> all{{
      {"Forest Dawn",
       false,
       {{0, -60, 250, 30, -60, 150, 0},
        {3.5f, -10, 190, 14, -40, 130, 2},
        {7, 20, 40, 10, 0, -40, 3},
        {10, 8, -10, 6, 0, -40, 3}}},
      {"Snow Ridge",
       true,
       {{0, 200, -200, 45, 110, 60, 0},
        {4, 170, -60, 25, 110, 60, 2},
        {8, 60, 20, 14, 0, -40, 2},
        {12, 12, -12, 7, 0, -40, 3}}},
      {"Forest Stands",
       false,
       {{0, -200, -40, 12, -130, 20, 2},
        {3, -120, 60, 9, 110, 60, 2},
        {6, 60, 70, 8, 0, -40, 2},
        {9, 10, -15, 6, 0, -40, 3}}},
  }};
  return all;
}

const Landscape& landscapeOf(const SceneObject* ground, const char* what) {
  const Landscape* land = ground ? ground->getComponent<Landscape>() : nullptr;
  engine::contentCheck(land != nullptr, fmt::format("the hunt opening needs the {} ground", what));
  return *land;
}

std::vector<CameraKey> worldKeys(const Flight& flight, const SceneObject& ground, const Landscape& land) {
  const Vec3 origin = ground.transform().position();
  auto at = [&](float x, float z, float height) {
    const Vec3 p = origin + Vec3(x, 0, z);
    return Vec3(p.x, land.groundHeight(p.x, p.z) + height, p.z);
  };
  std::vector<CameraKey> keys;
  for (const FlightKey& k : flight.keys)
    keys.push_back({k.time, at(k.x, k.z, k.height), at(k.lookX, k.lookZ, k.lookHeight)});
  return keys;
}

void addCutscene(engine::Engine& engine, level::DeactiveObjAccordingToLevel& opening, const Flight& flight,
                 const HuntOpeningParts& parts) {
  SceneObject& root = opening.object();
  const SceneObject* ground = flight.snow ? parts.snow : parts.forest;
  const Landscape& land = landscapeOf(ground, flight.snow ? "snow" : "forest");
  SceneObject& cutscene = engine.createObject(flight.name, &root.transform());
  SceneObject& eye = engine.createObject(std::string(flight.name) + " Camera", &cutscene.transform());
  auto& camera = eye.addComponent<engine::Camera>();
  camera.setDepth(10);  // over the player's view, under nothing else while it flies
  camera.setFieldOfView(55);
  camera.setFarClip(900);
  auto& path = eye.addComponent<CameraPath>();
  path.keys = worldKeys(flight, *ground, land);
  engine::Ref<level::DeactiveObjAccordingToLevel> handOver(&opening);
  path.onFinished = [handOver] {
    if (handOver && handOver->object().activeInHierarchy()) handOver->SkipCutscene();
  };
  cutscene.addComponent<level::CutsceneCameraHandling>().CameraObj.emplace_back(&eye);
  cutscene.setActive(false);
  opening.Cutscenes.emplace_back(&cutscene);
}

void addSkipButton(engine::Engine& engine, level::DeactiveObjAccordingToLevel& opening) {
  SceneObject& canvasObject = engine.createObject("CutsceneCanvas", &opening.transform());
  canvasObject.addComponent<engine::Canvas>().setSortOrder(50);
  SceneObject& skip = engine.createObject("SkipButton", &canvasObject.transform());
  skip.addComponent<engine::UIRect>().set(Vec2(1, 0), Vec2(1, 0), Vec2(1, 0), Vec2(-24, 24), Vec2(160, 52));
  skip.addComponent<engine::Image>().setColor(Vec4(0.08f, 0.1f, 0.08f, 0.75f));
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
void addLooks(level::DeactiveObjAccordingToLevel& opening, const HuntOpeningParts& parts) {
  auto* land = parts.forest->getComponent<Landscape>();
  engine::contentCheck(land && land->look().ground && land->look().water, "the forest ground has no look");
  opening.Ground = land->look().ground->instance();
  opening.Water = land->look().water->instance();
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
  auto& opening = root.addComponent<level::DeactiveObjAccordingToLevel>();
  opening.LevelManagerObj = parts.levelManager;
  opening.GameManagerObj = parts.gameManager;
  for (const Flight& flight : flights()) addCutscene(engine, opening, flight, parts);
  addSkipButton(engine, opening);
  addLooks(opening, parts);
  addLevelLists(engine, opening);
  root.setActive(true);
  return opening;
}

}  // namespace content
