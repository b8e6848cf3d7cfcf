#include "content/range.h"

#include <cmath>
#include <string>

#include "actors/AnimalMovement.h"
#include "actors/WaypointGroup.h"
#include "content/animals/locomotion.h"
#include "content/landscapes/landscape.h"
#include "content/people/people.h"
#include "engine/physics/colliders.h"

namespace content {
namespace {

using engine::SceneObject;
using engine::Vec3;

// Ground point at `distance` metres and `bearing` degrees (from +z toward +x) from the stand.
Vec3 groundAt(const Landscape& land, const Vec3& stand, float distance, float bearing) {
  const float b = glm::radians(bearing);
  const float x = stand.x + distance * std::sin(b), z = stand.z + distance * std::cos(b);
  return Vec3(x, land.groundHeight(x, z), z);
}

// A loop of four waypoints about a point `distance` from the stand: along the arc either side and
// 2 m nearer and further, so the animal's range stays within 2 m of `distance`.
actors::WaypointGroup& loopAround(engine::Engine& engine, const Landscape& land, const Vec3& stand,
                                  const std::string& name, float distance, float bearing) {
  SceneObject& group = engine.createObject(name + "Route");
  const float spread = glm::degrees(8.0f / distance);  // 8 m of arc either side
  const Vec3 points[4] = {
      groundAt(land, stand, distance, bearing - spread), groundAt(land, stand, distance + 2, bearing),
      groundAt(land, stand, distance, bearing + spread), groundAt(land, stand, distance - 2, bearing)};
  for (int i = 0; i < 4; ++i) {
    SceneObject& w = engine.createObject(name + "Waypoint" + std::to_string(i), &group.transform());
    w.transform().setPosition(points[i]);
  }
  return group.addComponent<actors::WaypointGroup>();
}

void animal(engine::Engine& engine, const Landscape& land, const Vec3& stand, int n) {
  const bool lion = std::string(kRangeAnimals[n]) == "Lion";
  actors::WaypointGroup& route =
      loopAround(engine, land, stand, kRangeAnimals[n], kRangeDistances[n], kRangeBearings[n]);
  const Vec3 start =
      groundAt(land, stand, kRangeDistances[n], kRangeBearings[n] - glm::degrees(8.0f / kRangeDistances[n]));
  SceneObject* o = engine.instantiate(lion ? "Lion" : "Deer", start);
  if (!o) return;
  o->setName(kRangeAnimals[n]);
  LocomotionTuning tuning;
  tuning.wild = lion;
  tuning.chaseDistance = lion ? 30 : 20;
  tuning.attackDistance = 5;  // the player stands on a 3 m deck
  addLocomotion(*o, &route, tuning);
}

// The player on the stand's deck, looking down the range; the deck is a floor to stand on.
void player(engine::Engine& engine, const Vec3& stand) {
  SceneObject& deck = engine.createObject("StandDeck");
  deck.transform().setPosition(stand - Vec3(0, 0.06f, 0));
  deck.addComponent<engine::BoxCollider>().setSize(Vec3(2.2f, 0.12f, 2.2f));
  SceneObject* p =
      engine.instantiate("Player", stand, glm::angleAxis(glm::radians(kRangeFacing), Vec3(0, 1, 0)));
  if (!p) return;
  equipHunter(*p);
}

void buildRange(engine::Engine& engine) {
  SceneObject* ground = engine.instantiate(kForestGround);
  const Landscape* land = ground ? ground->getComponent<Landscape>() : nullptr;
  engine::Transform* standPoint = ground ? ground->transform().find("Stands/Stand 1") : nullptr;
  engine::contentCheck(land && standPoint, "the Range needs the forest ground with its first stand");
  const Vec3 stand = standPoint->position();
  player(engine, stand);
  for (int n = 0; n < static_cast<int>(std::size(kRangeAnimals)); ++n) animal(engine, *land, stand, n);
}

}  // namespace

void registerRange(engine::Engine& engine) {
  engine.registerScene(kRangeScene, kRangeBuildIndex, buildRange);
}

}  // namespace content
