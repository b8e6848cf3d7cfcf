/*
 * Spawns deer from a template and checks which waypoints are drawn, where the animals stand and
 * how the two static deer counters change. The fixture sets the counters to a known start and
 * registers the template; a test then lays a route, creates the spawner and asks it for animals or
 * bare spawn points. DeerSpawning, which makes a single animal at its own pose, is tested against
 * the same template and counters.
 */
#include "actors/AnimalSpawner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "actors/DeerMovement.h"
#include "actors/DeerSpawning.h"
#include "animal_fixture.h"
#include "level/LevelManager.h"

namespace {

using actorstest::AnimalTest;
using engine::Vec3;

class SpawnerTest : public AnimalTest {
 protected:
  void SetUp() override {
    AnimalTest::SetUp();
    // The counters are static and outlive a test. Starting at 2 rather than 0 shows that spawning
    // adds to them: four animals must give 6, not 4.
    level::LevelManager::deers = 2;
    level::LevelManager::totalDeers = 2;
    eng().registerTemplate("SpawnDeer", [](engine::Engine& e, engine::SceneObject& root) {
      // This name is how spawned() picks out the animals made from the template.
      root.setName("SpawnedDeer");
      auto& cc = root.addComponent<engine::CharacterController>();
      cc.setCenter(Vec3(0, 0.6f, 0));
      root.addComponent<actors::DeerMovement>();
      (void)e;
    });
  }
  void TearDown() override {
    level::LevelManager::deers = 0;
    level::LevelManager::totalDeers = 0;
    AnimalTest::TearDown();
  }

  std::vector<actors::DeerMovement*> spawned() {
    std::vector<actors::DeerMovement*> out;
    for (auto* d : eng().findAll<actors::DeerMovement>())
      if (d->name() == "SpawnedDeer") out.push_back(d);
    return out;
  }

  // Call it after route(): the group is looked up during the step below, so the route has to exist
  // by then.
  actors::AnimalSpawner& spawner() {
    auto& s = eng().createObject("Spawner").addComponent<actors::AnimalSpawner>();
    step();  // the spawner finds its group at start
    return s;
  }
};

// Five waypoints, four animals: waypoints 0 to 3 each used once, the last kept free, every animal
// standing 2 m over its own waypoint and heading for the one after it.
TEST_F(SpawnerTest, FourAnimalsOnFiveWaypointsUseEachOfTheFirstFourOnce) {
  auto& group = route({Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(20, 0, 0), Vec3(30, 0, 0), Vec3(40, 0, 0)});
  auto& s = spawner();
  s.SpawnAnimal("SpawnDeer", 4);
  // The draw order is random, so a sorted copy is compared.
  std::vector<int> used = s.usedWaypoints();
  std::sort(used.begin(), used.end());
  EXPECT_EQ(used, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(level::LevelManager::deers, 6);
  EXPECT_EQ(level::LevelManager::totalDeers, 6);
  const auto animals = spawned();
  ASSERT_EQ(animals.size(), 4u);
  std::map<int, int> byWaypoint;
  for (auto* d : animals) {
    const Vec3 p = d->transform().position();
    // Adding 0.5 before the cast rounds to the nearest waypoint: x = 20 gives 2.5, so index 2, and
    // a small offset either way does not change it.
    const int index = static_cast<int>(p.x / 10 + 0.5f);
    EXPECT_FLOAT_EQ(p.y, 2);
    // The animal on waypoint 3 gets 4, the last one, so no index wraps here.
    EXPECT_EQ(d->currentWayPointIndex(), index + 1) << "the animal on waypoint " << index;
    ++byWaypoint[index];
  }
  EXPECT_EQ(byWaypoint.size(), 4u);
  step();
  for (auto* d : animals) {
    ASSERT_TRUE(d->currWayPoint);
    EXPECT_EQ(d->currWayPoint.get(), group.waypoint(d->currentWayPointIndex()).get());
  }
}

// Past the free waypoints the spawner takes the one used longest ago, and never draws forever.
TEST_F(SpawnerTest, AnExhaustedSpawnerReusesTheLeastRecentlyUsedWaypoint) {
  route({Vec3(0), Vec3(10, 0, 0), Vec3(20, 0, 0)});
  auto& s = spawner();
  // With three waypoints and the last kept free, only 0 and 1 can be drawn; the third call already
  // has to reuse one.
  const int first = s.GetSpawnPoint();
  const int second = s.GetSpawnPoint();
  EXPECT_NE(first, second);
  EXPECT_EQ(s.GetSpawnPoint(), first);
  EXPECT_EQ(s.GetSpawnPoint(), second);
  // Reuse adds no duplicates, and after both repeats the list again runs from the oldest use to
  // the newest.
  EXPECT_EQ(s.usedWaypoints(), (std::vector<int>{first, second}));
}

TEST_F(SpawnerTest, ZeroOrNegativeQuantityCreatesNothing) {
  route({Vec3(0), Vec3(10, 0, 0), Vec3(20, 0, 0)});
  auto& s = spawner();
  for (int quantity : {0, -3}) {
    s.SpawnAnimal("SpawnDeer", quantity);
    // An unknown template passes without an exception here, so a quantity of zero or less must
    // return before the template is looked up.
    s.SpawnAnimal("NoSuchAnimal", quantity);
  }
  EXPECT_TRUE(spawned().empty());
  EXPECT_TRUE(s.usedWaypoints().empty());
  EXPECT_EQ(level::LevelManager::deers, 2);
  EXPECT_EQ(level::LevelManager::totalDeers, 2);
}

// A missing template is one content error naming it, raised before anything is drawn or counted.
TEST_F(SpawnerTest, AMissingTemplateIsOneContentErrorNamingIt) {
  route({Vec3(0), Vec3(10, 0, 0), Vec3(20, 0, 0)});
  auto& s = spawner();
  EXPECT_THROW(s.SpawnAnimal("NoSuchAnimal", 2), engine::ContentError);
  EXPECT_TRUE(s.usedWaypoints().empty());
  EXPECT_EQ(level::LevelManager::deers, 2);

  auto& o = eng().createObject("DeerSpawn");
  // Kept inactive until deerInstance is set, because the component spawns as soon as its object
  // becomes active.
  o.setActive(false);
  o.addComponent<actors::DeerSpawning>().deerInstance = "NoSuchDeer";
  o.setActive(true);  // created here: the error is caught and logged around the callback
  step();
  int errors = 0;
  // Counts lines of every level, so a second report as a warning would fail too.
  for (const auto& line : logs().lines())
    if (line.text.find("NoSuchDeer") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(level::LevelManager::deers, 2);
}

TEST_F(SpawnerTest, DeerSpawningCreatesItsAnimalAtItsPoseAndCountsIt) {
  auto& o = eng().createObject("DeerSpawn");
  o.setActive(false);
  o.transform().setPosition(Vec3(5, 1, -3));
  o.addComponent<actors::DeerSpawning>().deerInstance = "SpawnDeer";
  o.setActive(true);
  // No step is needed: the animal already exists when setActive returns.
  const auto animals = spawned();
  ASSERT_EQ(animals.size(), 1u);
  EXPECT_EQ(animals[0]->transform().position(), Vec3(5, 1, -3));
  EXPECT_EQ(level::LevelManager::deers, 3);
  EXPECT_EQ(level::LevelManager::totalDeers, 3);
}

}  // namespace
