/*
 * Checks that a muzzle turns its forward axis towards the second child of the object tagged
 * "Player", and that a missing target only produces warnings. The scene is built by hand and
 * stepped, and the results are read from the transform and the log.
 */
#include "rifle/MuzzleLookAt.h"

#include <gtest/gtest.h>

#include "support/engine_test.h"

namespace {

using engine::Vec3;
using rifle::MuzzleLookAt;

class MuzzleLookAtTest : public testsupport::EngineTest {};

TEST_F(MuzzleLookAtTest, FacesThePlayersSecondChildEveryFrame) {
  auto& player = eng().createObject("Player");
  player.setTag("Player");
  eng().createObject("Head", &player.transform());
  // Creation order matters: Head is child 0, so Chest becomes the second child that the muzzle
  // picks.
  auto& target = eng().createObject("Chest", &player.transform());
  target.transform().setPosition(Vec3(10, 0, 0));
  auto& muzzle = eng().createObject("Muzzle");
  auto& look = muzzle.addComponent<MuzzleLookAt>();
  step();
  EXPECT_EQ(look.lookobj.get(), &target);
  EXPECT_NEAR(muzzle.transform().forward().x, 1, 1e-4f);
  target.transform().setPosition(Vec3(0, 0, -10));
  step();
  EXPECT_NEAR(muzzle.transform().forward().z, -1, 1e-4f);
}

TEST_F(MuzzleLookAtTest, MissingPlayerOrChildIsReportedAndTheFrameGoesOn) {
  auto& muzzle = eng().createObject("Muzzle");
  muzzle.addComponent<MuzzleLookAt>();
  step(3);
  // Three frames have run but one warning is expected, so the report must not repeat each frame.
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "no object tagged \"Player\""), 1);

  auto& player = eng().createObject("Player");
  player.setTag("Player");
  eng().createObject("Head", &player.transform());  // only one child
  auto& second = eng().createObject("Muzzle2");
  second.addComponent<MuzzleLookAt>();
  step(3);
  EXPECT_TRUE(logs().contains("no second child"));
  // The log is never cleared here, so this counts over both muzzles and all six frames.
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "nothing to face"), 1);
}

}  // namespace
