#include "content/hunt/hunt_scene.h"

#include <cmath>
#include <string>

#include "actors/GameOverTrigger.h"
#include "actors/WaypointGroup.h"
#include "content/animals/locomotion.h"
#include "content/animals/predators.h"
#include "content/animals/prey.h"
#include "content/cutscenes/hunt_opening.h"
#include "content/hunt/hunt_levels.h"
#include "content/hunt/hunt_parts.h"
#include "content/landscapes/landscape.h"
#include "content/people/people.h"
#include "content/rifles/xray_view.h"
#include "engine/core/content_error.h"
#include "engine/physics/colliders.h"
#include "engine/render/camera.h"
#include "engine/render/effects.h"
#include "rifle/infrared.h"

namespace content {
namespace {

using engine::SceneObject;
using engine::Vec3;

struct Ground {
  SceneObject* root = nullptr;
  const Landscape* land = nullptr;
};

struct Grounds {
  Ground forest, snow;
  const Ground& of(HuntGround g) const { return g == HuntGround::Snow ? snow : forest; }
};

Ground placeGround(engine::Engine& engine, const char* name, const Vec3& at) {
  Ground g;
  g.root = engine.instantiate(name, at);
  g.land = g.root ? g.root->getComponent<Landscape>() : nullptr;
  engine::contentCheck(g.land != nullptr, std::string("the hunt needs the ground ") + name);
  return g;
}

Vec3 standPosition(const Ground& ground, int stand) {
  engine::Transform* t = ground.root->transform().find("Stands/Stand " + std::to_string(stand));
  engine::contentCheck(t != nullptr, "the hunt's ground has no Stand " + std::to_string(stand));
  return t->position();
}

// Ground point at `distance` metres and `bearing` degrees (from +z toward +x) from `from`.
Vec3 groundAt(const Landscape& land, const Vec3& from, float distance, float bearing) {
  const float b = glm::radians(bearing);
  const float x = from.x + distance * std::sin(b), z = from.z + distance * std::cos(b);
  return Vec3(x, land.groundHeight(x, z), z);
}

// Four waypoints about the animal's place: along the arc either side and 2 m nearer and further.
actors::WaypointGroup& loopAround(engine::Engine& engine, SceneObject& group, const Landscape& land,
                                  const Vec3& stand, const AnimalPlacement& a, float bearing) {
  SceneObject& route = engine.createObject(std::string(a.name) + "Route", &group.transform());
  const float spread = glm::degrees(8.0f / a.distance);
  const Vec3 points[4] = {
      groundAt(land, stand, a.distance, bearing - spread), groundAt(land, stand, a.distance + 2, bearing),
      groundAt(land, stand, a.distance, bearing + spread), groundAt(land, stand, a.distance - 2, bearing)};
  for (int i = 0; i < 4; ++i) {
    SceneObject& w =
        engine.createObject(std::string(a.name) + "Waypoint" + std::to_string(i), &route.transform());
    w.transform().setPosition(points[i]);
  }
  return route.addComponent<actors::WaypointGroup>();
}

// A target's road out to its finish line: from its place to 5 m past the line and back.
actors::WaypointGroup& lineRoute(engine::Engine& engine, SceneObject& group, const Landscape& land,
                                 const Vec3& stand, const AnimalPlacement& a, float bearing) {
  SceneObject& route = engine.createObject(std::string(a.name) + "Route", &group.transform());
  const float out[2] = {a.distance, a.distance + a.line + 5};
  for (int i = 0; i < 2; ++i) {
    SceneObject& w =
        engine.createObject(std::string(a.name) + "Waypoint" + std::to_string(i), &route.transform());
    w.transform().setPosition(groundAt(land, stand, out[i], bearing));
  }
  return route.addComponent<actors::WaypointGroup>();
}

// The finish line across a target's road: a wall-high volume 40 m wide, 2 m deep.
void finishLine(engine::Engine& engine, SceneObject& group, const Landscape& land, const Vec3& stand,
                const AnimalPlacement& a, float bearing) {
  SceneObject& line = engine.createObject(std::string(a.name) + "Line", &group.transform());
  line.transform().setPosition(groundAt(land, stand, a.distance + a.line, bearing) + Vec3(0, 2, 0));
  line.transform().setRotation(glm::angleAxis(glm::radians(bearing), Vec3(0, 1, 0)));
  auto& volume = line.addComponent<engine::BoxCollider>();
  volume.setTrigger(true);
  volume.setSize(Vec3(40, 8, 2));
  line.addComponent<actors::GameOverTrigger>();
}

// The behaviour named by the placement's mover; predators stalk the level's prey when it has one.
void addMover(SceneObject& animal, actors::WaypointGroup& route, const AnimalPlacement& a,
              bool levelHasPrey) {
  switch (a.mover) {
    case Mover::General: {
      LocomotionTuning tuning;
      tuning.wild = a.wild;
      tuning.chaseDistance = a.wild ? 30 : 20;
      tuning.attackDistance = 5;  // the player stands on a 3 m deck
      addLocomotion(animal, &route, tuning);
      break;
    }
    case Mover::Predator: addPredator(animal, &route, levelHasPrey); break;
    case Mover::Deer: addDeer(animal, &route); break;
  }
}

void placeAnimal(engine::Engine& engine, SceneObject& group, const Landscape& land, const Vec3& stand,
                 float facing, const AnimalPlacement& a, bool levelHasPrey) {
  const float bearing = facing + a.bearing;
  actors::WaypointGroup& route = a.line > 0 ? lineRoute(engine, group, land, stand, a, bearing)
                                            : loopAround(engine, group, land, stand, a, bearing);
  const Vec3 start = a.line > 0
                         ? groundAt(land, stand, a.distance, bearing)
                         : groundAt(land, stand, a.distance, bearing - glm::degrees(8.0f / a.distance));
  SceneObject* animal = engine.instantiate(a.species, start, engine::Quat(1, 0, 0, 0), &group.transform());
  if (!animal) return;
  animal->setName(a.name);
  if (!a.target) animal->setTag("prey");
  if (a.line > 0) {
    animal->setTag("Target");
    finishLine(engine, group, land, stand, a, bearing);
  }
  addMover(*animal, route, a, levelHasPrey);
}

SceneObject& levelGroup(engine::Engine& engine, const Grounds& grounds, const HuntLevel& level) {
  SceneObject& group = engine.createObject(huntGroupName(level.mode, level.level));
  const SpawnSlot& slot = kHuntSpawnSlots[static_cast<std::size_t>(level.spawnSlot)];
  const Ground& ground = grounds.of(slot.ground);
  const Vec3 stand = standPosition(ground, slot.stand);
  bool hasPrey = false;
  for (const AnimalPlacement& a : level.animals) hasPrey |= !a.target;
  for (const AnimalPlacement& a : level.animals)
    placeAnimal(engine, group, *ground.land, stand, slot.facing, a, hasPrey);
  group.setActive(false);
  return group;
}

// The rifle spawn points, each on a stand's deck (a floor for the player's rig to stand on).
void spawnPoints(engine::Engine& engine, const Grounds& grounds, hunt::HuntWorld& world) {
  SceneObject& root = engine.createObject("SpawnPoints");
  bool decked[2][4] = {};
  for (int i = 0; i < kSpawnSlots; ++i) {
    const SpawnSlot& slot = kHuntSpawnSlots[static_cast<std::size_t>(i)];
    SceneObject& p = engine.createObject("SpawnPoint " + std::to_string(i), &root.transform());
    p.transform().setPosition(standPosition(grounds.of(slot.ground), slot.stand));
    p.transform().setRotation(glm::angleAxis(glm::radians(slot.facing), Vec3(0, 1, 0)));
    world.spawnPoints.push_back(&p);
    bool& done = decked[slot.ground == HuntGround::Snow][slot.stand];
    if (done) continue;
    done = true;
    SceneObject& deck = engine.createObject("Deck " + std::to_string(i), &root.transform());
    deck.transform().setPosition(p.transform().position() - Vec3(0, 0.06f, 0));
    deck.addComponent<engine::BoxCollider>().setSize(Vec3(2.2f, 0.12f, 2.2f));
  }
}

// What the view shows before a rifle is live (the briefing): the first forest stand's view.
void briefingCamera(engine::Engine& engine, const hunt::HuntWorld& world) {
  SceneObject& eye = engine.createObject("BriefingCamera");
  const engine::Transform& spawn = world.spawnPoints.front()->transform();
  eye.transform().setPosition(spawn.position() + Vec3(0, 1.65f, 0));
  eye.transform().setRotation(spawn.rotation());
  auto& camera = eye.addComponent<engine::Camera>();
  camera.setDepth(-1);
  camera.setFarClip(2000);
}

// The opening cutscene: the jeep drive to the stand under a camera flight, the skip button, the
// level's look and object lists; its hand-over switches both controllers on.
void opening(engine::Engine& engine, const hunt::HuntWorld& world, const hunt::HuntControllers& controllers) {
  HuntOpeningParts parts;
  parts.levelManager = controllers.levelManager;
  parts.gameManager = controllers.gameManager;
  parts.forest = world.forest;
  parts.snow = world.snow;
  if (controllers.hud) parts.hidden.push_back(controllers.hud);
  addHuntOpening(engine, parts);
}

// The X-ray view's heat look on a rifle's view camera, off until the view goes on. Its palette is
// dark: the night-vision gain that follows it then spreads the day scene over the whole green
// range, so ground, trees and the see-through skins stay apart (the default palette is bright
// enough that a daylit view saturates to one flat green).
void xrayLook(SceneObject& eye) {
  auto& heat = eye.addComponent<engine::InfraredEffect>();
  heat.coldColor = Vec3(0.0f, 0.02f, 0.1f);
  heat.hotColor = Vec3(0.35f, 0.15f, 0.2f);
  heat.turnOff();
}

void buildHunt(engine::Engine& engine) {
  Grounds grounds;
  grounds.forest = placeGround(engine, kForestGround, Vec3(0));
  grounds.snow = placeGround(engine, kSnowGround, Vec3(kSnowGroundOffsetX, 0, 0));
  hunt::HuntWorld world;
  world.forest = grounds.forest.root;
  world.snow = grounds.snow.root;
  spawnPoints(engine, grounds, world);
  for (const HuntLevel& level : kHuntLevels)
    (level.mode == 0 ? world.herbi : world.carni).push_back(&levelGroup(engine, grounds, level));
  for (int i = 0; i < 9; ++i) {
    SceneObject& rig = makeHunter(engine, "Sniper" + std::to_string(i + 1), i + 1);
    if (engine::Transform* eye = rig.transform().find("MainCamera")) xrayLook(eye->object());
    rig.setActive(false);
    world.snipers[static_cast<std::size_t>(i)] = &rig;
  }
  // The X-ray view exists before the level table, which offers it on the organ levels. Its organ
  // camera starts under rifle 1's view; the hunt controller mounts it on the level's rifle.
  if (engine::Transform* view = world.snipers[0]->transform().find("MainCamera"))
    world.organCamera = addXrayView(engine, view->object()).CameraInternalOrgan.get();
  briefingCamera(engine, world);
  const hunt::HuntControllers controllers = hunt::buildHuntControllers(engine, world);
  opening(engine, world, controllers);
}

}  // namespace

void registerHuntScene(engine::Engine& engine) {
  engine.registerScene(kHuntScene, kHuntBuildIndex, buildHunt);
}

}  // namespace content
