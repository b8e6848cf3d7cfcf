// Scope zoom levels and the zoomed look sensitivity, switching rifles, the crosshair, and the
// slow-motion clock of a bullet-camera shot.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/field_json.h"
#include "engine/ui/overlay.h"
#include "rifle_fixture.h"

namespace {

using rifletest::RifleTest;

// The fixture puts a player with two rifles into the scene and gives the current one a three-entry
// zoom list, whose entries are fields of view. Tests then press the holder's controls or call the
// rifle directly, step frames where the result is applied per frame, and read back the rifle, the
// view camera, the look controller or the log. Some of the state read here is static on the rifle
// class, so it is shared by both rifles.
class GunZoomTest : public RifleTest {
 protected:
  void SetUp() override {
    RifleTest::SetUp();
    makePlayer("Sniper1", 2);
    gun->ZoomFOVLists = {20, 10, 5};
  }
};

// The index moves before the scope shows, so from rest the first press lands on entry 1 (10), the
// second on entry 2 (5), and the third wraps to 0 and lowers the scope. The fourth row proves the
// cycle restarts.
TEST_F(GunZoomTest, ZoomToggleStepsThroughTheLevelsThenDropsTheScope) {
  const struct {
    int level;
    bool zooming;
  } expected[] = {{1, true}, {2, true}, {0, false}, {1, true}};
  for (const auto& e : expected) {
    holder->ZoomToggle();
    EXPECT_EQ(gun->IndexZoom, e.level);
    EXPECT_EQ(gun->Zooming, e.zooming);
  }
}

TEST_F(GunZoomTest, ZoomDeltaStepsOneLevelWithinTheList) {
  // Rows run on from each other. The third holds at the last index, 2; a delta of 0 steps down
  // just as -1 does, from 1 to 0; and 5 moves up by a single level, since only the sign counts.
  const struct { int plus, level; } steps[] = {{1, 1}, {1, 2}, {1, 2}, {-1, 1}, {0, 0}, {-1, 0}, {5, 1}};
  for (const auto& s : steps) {
    holder->ZoomAdjust(s.plus);
    EXPECT_EQ(gun->IndexZoom, s.level) << "after " << s.plus;
  }
  gun->Active = false;
  gun->ZoomDelta(1);
  EXPECT_EQ(gun->IndexZoom, 1) << "a rifle that is not live ignores zoom steps";
}

TEST_F(GunZoomTest, ZoomedSensitivityFollowsTheFieldOfViewAndTheViewNarrows) {
  // With one entry, index 0 is the whole list, so Zoom, which leaves the index alone, aims at a
  // field of view of 10.
  gun->ZoomFOVLists = {10};
  const float rest = view->fieldOfView();
  holder->Zoom();
  step(2);
  EXPECT_FLOAT_EQ(Footsteps::Gun::MouseSensitiveZoom, 0.16f);
  EXPECT_FLOAT_EQ(fps->sensitivityXMult, 0.16f);
  EXPECT_FLOAT_EQ(fps->sensitivityYMult, 0.16f);
  EXPECT_TRUE(fps->aimSway);
  // Each frame covers a tenth of the remaining gap, so the view nears its target without a fixed
  // end: after 100 frames about 0.00003 of the gap is left, hence the tolerance.
  stepSeconds(2);
  EXPECT_NEAR(view->fieldOfView(), 10, 0.01f) << "a tenth of the way each frame";

  gun->MouseSensitive = 2;
  gun->ZoomFOVLists = {5};
  step(2);
  // Sensitivity scales with both the base value and the field of view: 2 x 0.16 / 10 x 5 is 0.16.
  EXPECT_FLOAT_EQ(Footsteps::Gun::MouseSensitiveZoom, 2 * 0.16f / 10 * 5);

  // A second Zoom lowers the scope, and the look multipliers return to the rifle's own
  // MouseSensitive, now 2.
  holder->Zoom();
  step(2);
  EXPECT_FLOAT_EQ(fps->sensitivityXMult, 2);
  EXPECT_FALSE(fps->aimSway);
  stepSeconds(2);
  EXPECT_NEAR(view->fieldOfView(), rest, 0.01f);
}

TEST_F(GunZoomTest, AZoomLevelPastTheListIsAContentError) {
  holder->Zoom();
  gun->IndexZoom = 7;  // as a slider with a wrong maximum would set it
  step();
  EXPECT_TRUE(logs().contains("index 7 is outside ZoomFOVLists of length 3"));
  gun->IndexZoom = 0;
  step();
  // The count covers the whole test: one error from the bad index, and none added once the index
  // is back in range.
  EXPECT_EQ(logs().count(engine::log::Level::Error), 1);
}

TEST_F(GunZoomTest, SwitchGunMakesOneRifleLiveAtATime) {
  ASSERT_EQ(holder->Guns.size(), 2u);
  Footsteps::Gun* first = holder->Guns[0].get();
  Footsteps::Gun* second = holder->Guns[1].get();
  EXPECT_TRUE(first->object().activeSelf());
  EXPECT_FALSE(second->object().activeSelf());
  EXPECT_EQ(first->NormalCamera.get(), view);

  // The first rifle is scoped before the switch so that the checks below show the switch clearing
  // its zoom state.
  first->ZoomToggle();
  holder->SwitchGun();
  EXPECT_EQ(holder->CurrentGun.get(), second);
  EXPECT_EQ(Footsteps::Gun::Instance.get(), second);
  EXPECT_FALSE(first->Active);
  EXPECT_FALSE(first->object().activeSelf());
  EXPECT_FALSE(first->Zooming);
  EXPECT_EQ(first->IndexZoom, 0);
  EXPECT_TRUE(second->object().activeSelf());
  holder->SwitchGun();
  EXPECT_EQ(holder->CurrentGun.get(), first) << "wraps to the first";

  view->setEnabled(false);
  holder->SwitchGun(1);
  EXPECT_EQ(holder->CurrentGun.get(), first) << "no switching while the view camera is off";
  view->setEnabled(true);
  holder->SwitchGun(5);
  EXPECT_FALSE(first->object().activeSelf()) << "an index past the list leaves every rifle off";
}

TEST_F(GunZoomTest, TheCrosshairShowsUnzoomedAndTheScopeOverlayZoomed) {
  ASSERT_TRUE(gun->CrosshairImg);
  ASSERT_TRUE(gun->CrosshairZoom);
  // Counts the textures drawn in the latest frame, checking the opacity and horizontal centre of
  // each as it goes.
  auto textures = [&] {
    int n = 0;
    for (const auto& c : eng().service<engine::Overlay>().commands())
      if (c.kind == engine::OverlayCommand::Kind::Texture) {
        EXPECT_FLOAT_EQ(c.color.w, 0.8f);
        EXPECT_FLOAT_EQ(c.rect.center().x, 640);
        ++n;
      }
    return n;
  };
  step();
  EXPECT_EQ(textures(), 1);
  EXPECT_FALSE(gun->CrosshairZoom->activeSelf());

  Footsteps::Gun::showCrosshairImg = false;  // a pause menu is up
  step();
  EXPECT_EQ(textures(), 0);
  // Put back before zooming, so that the zero count below comes from the scope and not from this
  // flag.
  Footsteps::Gun::showCrosshairImg = true;

  holder->Zoom();
  step();
  EXPECT_EQ(textures(), 0);
  EXPECT_TRUE(gun->CrosshairZoom->activeSelf());
}

TEST_F(GunZoomTest, ARifleMadeLiveRisesIntoPlaceAndThenSwaysAboutItsRest) {
  holder->SwitchGun(1);
  Footsteps::Gun* second = holder->CurrentGun.get();
  // Read before any frame runs, while the rifle is still at the start of its rise.
  EXPECT_NEAR(second->transform().localPosition().y, -1, 1e-5f) << "one unit below its rest";
  stepSeconds(3);
  // Standing still: amplitude 0.05 at frequency 0, so the rest height plus 0.05 x 0.3.
  EXPECT_NEAR(second->transform().localPosition().y, 0.015f, 1e-3f);
  EXPECT_NEAR(second->transform().localPosition().x, 0, 1e-4f);
}

TEST_F(GunZoomTest, ARifleNobodyHoldsStaysWhereItWasPut) {
  // Instantiated on its own, outside the holder, so neither the rise nor the sway may move it.
  engine::SceneObject* stand = eng().instantiate("Sniper3", engine::Vec3(5, 0.8f, 2));
  step(30);
  EXPECT_NEAR(stand->transform().position().y, 0.8f, 1e-5f);
}

TEST(ActionCamRule, TheShotAfterEveryThirdKillAndTheShotAtTheLastAnimalQualify) {
  struct Level {
    int total;
    std::vector<int> turns;  // kills before the shots that qualify
  };
  // In the level of 7, six kills is both a third kill and the last animal, yet is listed once; in
  // the level of 12, eleven qualifies only as the last. Zero kills qualifies only when one animal
  // is the whole level.
  const Level levels[] = {{1, {0}}, {7, {3, 6}}, {12, {3, 6, 9, 11}}, {2, {1}}};
  for (const Level& level : levels) {
    std::vector<int> turns;
    for (int kills = 0; kills < level.total; ++kills)
      if (Footsteps::Gun::ActionCamTurn(kills, level.total - kills, level.total)) turns.push_back(kills);
    EXPECT_EQ(turns, level.turns) << "level of " << level.total;
  }
  // Three kills would qualify by the count alone, so this isolates the check on animals left.
  EXPECT_FALSE(Footsteps::Gun::ActionCamTurn(3, 0, 7)) << "no animals left";
}

TEST_F(GunZoomTest, TheSlowMotionClockFollowsTheBulletsApproach) {
  // The first and last rows have the same flags but different starting scales, so the result
  // depends on the current scale too: 1.5 comes back to 1.
  const struct {
    bool curveEnded, close;
    float before, scale;
  } cases[] = {{false, false, 0.9f, 0.085f},
               {true, false, 0.085f, 0.415f},
               {true, true, 0.415f, 0.065f},
               {false, false, 1.5f, 1.0f}};
  for (const auto& c : cases) {
    gun->CurvyPathEnd = c.curveEnded;
    gun->CloseToHitTarget = c.close;
    eng().time().setScale(c.before);
    gun->SlowMotionClock();
    EXPECT_NEAR(eng().time().scale(), c.scale, 1e-6f);
    // The physics step shrinks with the clock: at a scale of 0.085 it is 0.0017.
    EXPECT_NEAR(eng().time().physicsStep(), c.scale * 0.02f, 1e-7f);
  }
  // Both flags are set first to show that starting slow motion clears what an earlier bullet left.
  gun->CurvyPathEnd = gun->CloseToHitTarget = true;
  gun->ActiveSlowMotion();
  EXPECT_FLOAT_EQ(eng().time().scale(), 0.9f);
  EXPECT_TRUE(gun->ActionSlowMotion);
  EXPECT_FALSE(gun->CurvyPathEnd);
  EXPECT_FALSE(gun->CloseToHitTarget);
}

TEST_F(GunZoomTest, TheOrganLayerMaskIsListedAndReadAsAWholeNumber) {
  const auto visit = [&](engine::Fields& f) { gun->fields(f); };
  const engine::Json listed = engine::writeFields(visit);
  ASSERT_TRUE(listed.contains("InternalOrgan"));
  EXPECT_NE(gun->InternalOrgan, 0u) << "the content rifle names its organ layer";
  // Compared as a wide integer because a mask with its top bit set, such as 0xF0000000, does not
  // fit a signed 32-bit int.
  EXPECT_EQ(listed["InternalOrgan"].get<long long>(), static_cast<long long>(gun->InternalOrgan));
  engine::readFields(engine::Json{{"InternalOrgan", 0xF0000000LL}}, visit, "test");
  EXPECT_EQ(gun->InternalOrgan, 0xF0000000u);
  // Converted to an unsigned mask, -1 would select every layer; it is refused with one warning,
  // and the value read just before stays.
  engine::readFields(engine::Json{{"InternalOrgan", -1}}, visit, "test");
  EXPECT_EQ(gun->InternalOrgan, 0xF0000000u) << "a value outside the mask's range keeps the mask";
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "is not a layer mask"), 1);
}

}  // namespace
