// The hunt's opening as content: every level keeps its own animals in view while the lists clear
// the others, the three camera flights frame their jeep drives over the ground and the walker (or a
// flight's own end) hands over, the skip button, and the forest ground's looks kept to the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "content/content.h"
#include "content/cutscenes/camera_path.h"
#include "content/cutscenes/hunt_opening.h"
#include "content/landscapes/landscape.h"
#include "content/vehicles/cutscene_drive.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/controls.h"
#include "level/DeactiveObjAccordingToLevel.h"
#include "level_fixture.h"

namespace {

using engine::SceneObject;
using Level = std::pair<int, int>;  // mode, level

// The list entries each level applies, written out by hand.
const std::map<Level, std::set<int>>& entriesOf() {
  static const std::map<Level, std::set<int>> table = [] {
    std::map<Level, std::set<int>> t;
    for (int n = 1; n <= 10; ++n) t[{0, n}] = {n - 1};
    for (int n = 1; n <= 10; ++n) t[{1, n}] = {n + 6};
    t[{0, 10}] = {9, 6};
    t[{1, 3}] = {9, 6};
    t[{1, 10}] = {16, 13};
    return t;
  }();
  return table;
}

std::string groupName(const Level& l) {
  return (l.first == 1 ? "Carni " : "Herbi ") + std::to_string(l.second);
}

TEST(HuntOpeningLists, EveryLevelKeepsItsOwnGroupAndHidesEveryGroupThatDoesNotShareItsLists) {
  for (const auto& [level, entries] : entriesOf()) {
    SCOPED_TRACE(groupName(level));
    std::set<std::string> hidden;
    for (int e : entries)
      for (const std::string& name : content::levelObjectList(e)) hidden.insert(name);
    EXPECT_FALSE(hidden.count(groupName(level)));
    // Another group stays only when it uses every entry this level uses.
    for (const auto& [other, otherEntries] : entriesOf()) {
      if (other == level) continue;
      bool sharesAll = true;
      for (int e : entries) sharesAll = sharesAll && otherEntries.count(e);
      EXPECT_EQ(hidden.count(groupName(other)) == 0, sharesAll) << groupName(other);
    }
  }
}

class HuntOpeningTest : public leveltest::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    content::registerContent(eng());
  }
  // The grounds, the two controllers (off), the twenty level groups (each with one animal, left on
  // to show what the lists switch off), then the opening.
  void build() {
    parts.forest = eng().instantiate(content::kForestGround);
    parts.snow = eng().instantiate(content::kSnowGround, engine::Vec3(700, 0, 0));
    parts.levelManager = &eng().createObject("GUI_Level");
    parts.gameManager = &eng().createObject("GUI_Manager");
    parts.levelManager->setActive(false);
    parts.gameManager->setActive(false);
    for (const auto& entry : entriesOf()) {
      auto& group = eng().createObject(groupName(entry.first));
      eng().createObject("Animal", &group.transform());
    }
    opening = &content::addHuntOpening(eng(), parts);
  }
  SceneObject* root(const std::string& name) {
    for (SceneObject* r : eng().rootObjects())
      if (r->name() == name) return r;
    return nullptr;
  }
  bool handedOver() {
    return parts.levelManager->activeSelf() && parts.gameManager->activeSelf() &&
           !opening->object().activeSelf();
  }
  content::CameraPath* flight(int i) {
    return engine::at(opening->Cutscenes, i, "Cutscenes")->getComponentInChildren<content::CameraPath>(true);
  }

  content::HuntOpeningParts parts;
  level::DeactiveObjAccordingToLevel* opening = nullptr;
};

TEST_F(HuntOpeningTest, SharedListsKeepBothLevelsAnimals) {
  for (Level l : {Level{0, 9}, Level{1, 2}, Level{1, 10}, Level{0, 10}}) {
    SCOPED_TRACE(groupName(l));
    fresh();
    storeLevel(l.first, l.second);
    build();
    SceneObject* own = root(groupName(l));
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->activeSelf());
    EXPECT_TRUE(own->transform().find("Animal")->object().activeInHierarchy());
    EXPECT_FALSE(root(groupName({0, 1}))->activeSelf());
  }
}

// Each flight stays over its ground, frames its jeep on the way to the stand and outlasts the walk,
// so the hunter's arrival hands over; a drive that never gets there leaves the flight's end to.
TEST_F(HuntOpeningTest, EachFlightFramesItsDriveAndTheWalkOrItsOwnEndHandsOver) {
  constexpr float kCoarseFrame = 0.05f;  // the flight is game time: coarse frames fly it the same
  for (int i = 0; i < content::kOpeningCutscenes; ++i) {
    for (bool driveArrives : {true, false}) {
      SCOPED_TRACE(testing::Message() << "cutscene " << i << (driveArrives ? "" : ", no drive"));
      fresh();
      prefs().setInt("CutsceneNumber", i);
      build();
      content::CameraPath* path = flight(i);
      ASSERT_NE(path, nullptr);
      EXPECT_TRUE(path->object().activeInHierarchy());
      const float duration = path->duration();
      EXPECT_GE(duration, 20.0f);
      EXPECT_LE(duration, 30.0f);
      // Never below 3 m over the ground it flies.
      const bool snow = path->keys.front().position.x > 350;
      const auto* land = (snow ? parts.snow : parts.forest)->getComponent<content::Landscape>();
      for (float t = 0; t <= duration; t += 0.25f) {
        const engine::Vec3 p = path->at(t).position;
        EXPECT_GT(p.y, land->groundHeight(p.x, p.z) + 3) << "at " << t << " s";
      }
      auto* drive =
          opening->Cutscenes[static_cast<std::size_t>(i)]->getComponentInChildren<content::CutsceneDrive>();
      ASSERT_NE(drive, nullptr);
      if (!driveArrives) drive->object().setActive(false);
      float handOver = -1, worstAim = 0;
      for (float t = 0; t < duration + 1 && handOver < 0; t += kCoarseFrame) {
        step(1, kCoarseFrame);
        if (handedOver())
          handOver = t;
        else if (drive->jeep() && drive->jeep()->activeInHierarchy()) {
          // The camera keeps the jeep (or the hunter beside it) near the middle of its view.
          engine::Vec3 seen;
          ASSERT_TRUE(drive->focus(seen));
          const engine::Transform& eye = path->transform();
          if (t > 2)
            worstAim = std::max(
                worstAim,
                glm::degrees(std::acos(glm::dot(eye.forward(), glm::normalize(seen - eye.position())))));
        }
      }
      ASSERT_GE(handOver, 0) << "no hand-over";
      if (driveArrives) {
        EXPECT_LT(handOver, duration - 2);
        EXPECT_LT(worstAim, 15.0f);
        EXPECT_FALSE(drive->jeep()->activeInHierarchy());  // gone with the cutscene
      } else {
        EXPECT_NEAR(handOver, duration, 2 * kCoarseFrame);
      }
    }
  }
}

TEST_F(HuntOpeningTest, SkipButtonAppearsAfterFourSecondsAndItsClickHandsOver) {
  build();
  auto* button = opening->SkipButton->getComponent<engine::Button>();
  ASSERT_NE(button, nullptr);
  stepSeconds(3.9f);
  EXPECT_FALSE(opening->SkipButton->activeInHierarchy());
  stepSeconds(0.2f);
  EXPECT_TRUE(opening->SkipButton->activeInHierarchy());
  EXPECT_FALSE(handedOver());
  button->click();
  EXPECT_TRUE(handedOver());
}

TEST_F(HuntOpeningTest, TheLevelsLookStaysOnThisScenesGround) {
  storeLevel(0, 2);  // the dirt look
  build();
  auto* terrain = parts.forest->transform().find("Terrain")->object().getComponent<engine::MeshRenderer>();
  ASSERT_NE(terrain, nullptr);
  EXPECT_EQ(terrain->sharedMaterial(), opening->Ground);
  EXPECT_EQ(opening->Ground->mainTexture(), opening->GroundDurtTexture);
  EXPECT_EQ(opening->Water->mainTexture(), opening->WaterTransparentTexture);
  // The art library's material, which other scenes use, keeps its own texture.
  EXPECT_NE(content::landscapeLook(eng(), content::kForestGround).ground->mainTexture(),
            opening->GroundDurtTexture);
}

}  // namespace
