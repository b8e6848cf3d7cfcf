// The rifle's firing cycle over frames: bolt timing, magazine and reserve, reload, the self-loading
// fire rate, and rifles whose model lacks a clip.
#include <gtest/gtest.h>

#include "rifle_fixture.h"

namespace {

using rifletest::RifleTest;

class GunCycleTest : public RifleTest {
 protected:
  void SetUp() override {
    RifleTest::SetUp();
    makePlayer();
    gun->Clip = gun->ClipSize = 30;  // the component's defaults; content rifles hold fewer
  }
  // Fires every frame for `seconds` of game time, as a held fire button does; returns the rounds
  // that left (cases ejected by a self-loading rifle).
  int holdFire(float seconds) {
    const int before = shells();
    const double end = eng().time().now() + seconds;
    while (eng().time().now() < end) {
      holder->Shoot();
      step();
    }
    return shells() - before;
  }
  constexpr static double kTick = 2.5 / 60;  // two frames and a half of slack on timings
};

TEST_F(GunCycleTest, BoltActionCoolsDownWorksTheBoltAndOnlyThenFiresAgain) {
  ASSERT_EQ(gun->state(), 0);
  gun->Shoot();
  EXPECT_EQ(gun->state(), 1);
  EXPECT_EQ(gun->AmmoIn, 0);
  EXPECT_EQ(gun->Clip, 30);

  const double cooling = stepUntil([&] { return gun->state() != 1; });
  EXPECT_NEAR(cooling, gun->CooldownTime, kTick);
  gun->Shoot();  // refused: the chamber is empty until the bolt is worked
  EXPECT_EQ(shells(), 0);

  stepUntil([&] { return gun->state() == 2; });
  EXPECT_EQ(gun->Clip, 29);
  const double caseOut = stepUntil([&] { return shells() > 0; });
  EXPECT_NEAR(caseOut, 0.35, kTick) << "the case leaves at 35 % of the one-second bolt clip";
  EXPECT_EQ(gun->AmmoIn, 0);
  const double roundIn = caseOut + stepUntil([&] { return gun->AmmoIn == 1; });
  EXPECT_NEAR(roundIn, 0.9, kTick) << "the round is in at 90 %";
  EXPECT_EQ(gun->state(), 0);
  EXPECT_EQ(shells(), 1);

  gun->Shoot();
  EXPECT_EQ(gun->state(), 1);
  stepUntil([&] { return gun->state() == 0 && gun->AmmoIn == 1; });
  EXPECT_EQ(gun->Clip, 28);
}

TEST_F(GunCycleTest, ReloadRefillsFromTheReserveOrWithoutItWhenUnlimited) {
  struct Case {
    bool unlimited;
    int pack, clipSize, clip, packAfter;
  };
  const Case cases[] = {
      {true, 90, 30, 30, 90}, {true, 0, 5, 5, 0}, {false, 12, 30, 12, 0}, {false, 50, 30, 30, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "unlimited " << c.unlimited << " reserve " << c.pack);
    gun->InfinityAmmo = c.unlimited;
    gun->AmmoPack = c.pack;
    gun->ClipSize = c.clipSize;
    stepUntil([&] { return gun->state() == 0 && gun->AmmoIn == 1; });
    holder->Reload();
    EXPECT_EQ(gun->state(), 3);
    EXPECT_EQ(gun->Clip, 0);
    stepUntil([&] { return gun->state() == 4; }, 1);
    ASSERT_EQ(gun->state(), 4);
    EXPECT_FALSE(gun->Zooming);
    const double reload = stepUntil([&] { return gun->state() != 4; });
    EXPECT_NEAR(reload, 0.8 * 2.0, kTick) << "the reload clip is two seconds long";
    EXPECT_EQ(gun->Clip, c.clip);
    EXPECT_EQ(gun->AmmoPack, c.packAfter);
  }
}

TEST_F(GunCycleTest, AnEmptyRifleWithoutReserveStaysEmpty) {
  gun->InfinityAmmo = false;
  gun->AmmoPack = 12;
  holder->Reload();
  stepUntil([&] { return gun->state() == 0 && gun->AmmoIn == 1; });
  EXPECT_EQ(gun->Clip, 11);
  EXPECT_EQ(gun->AmmoPack, 0);

  holder->Reload();  // no reserve left: the request falls back to ready
  step(3);
  EXPECT_EQ(gun->Clip, 0);
  EXPECT_EQ(gun->AmmoIn, 0);
  stepSeconds(3);
  EXPECT_EQ(gun->Clip, 0);
  EXPECT_EQ(gun->AmmoIn, 0);
  EXPECT_EQ(gun->AmmoPack, 0);
  const float kick = fps->kick;
  holder->Shoot();
  EXPECT_EQ(fps->kick, kick) << "an empty rifle does not fire";
}

TEST_F(GunCycleTest, SelfLoadingFiresWhileHeldAtTheFireRate) {
  gun->SemiAuto = true;
  holder->Shoot();
  EXPECT_EQ(gun->Clip, 29);
  EXPECT_EQ(gun->AmmoIn, 1);
  EXPECT_EQ(shells(), 1) << "a self-loading rifle ejects at once";
  step(6);  // 0.1 s
  holder->Shoot();
  EXPECT_EQ(gun->Clip, 29) << "a second press within 0.2 s fires nothing";
  step(7);
  holder->Shoot();
  EXPECT_EQ(gun->Clip, 28);

  // Held for a second: a shot every 0.2 s at most, on 60 frames a second one every 13 frames.
  step(13);
  EXPECT_EQ(holdFire(1.0f), 5);
  EXPECT_EQ(gun->state(), 0);
}

TEST_F(GunCycleTest, SelfLoadingUsesUpTheMagazineAndTheChamberedRound) {
  gun->SemiAuto = true;
  gun->InfinityAmmo = false;
  gun->AmmoPack = 0;
  gun->Clip = 2;
  EXPECT_EQ(holdFire(3.0f), 3) << "two in the magazine and one in the chamber";
  EXPECT_EQ(gun->Clip, 0);
  EXPECT_EQ(gun->AmmoIn, 0);
  EXPECT_EQ(holdFire(1.0f), 0);
}

TEST_F(GunCycleTest, AMissingBoltOrReloadClipIsOneWarningAndTheRifleStaysUsable) {
  gun->BoltPose = "NoBolt";
  gun->ReloadPose = "NoReload";
  for (int round = 0; round < 3; ++round) {
    gun->Shoot();
    EXPECT_EQ(gun->AmmoIn, 0);
    stepUntil([&] { return gun->AmmoIn == 1; }, 2);
    EXPECT_EQ(gun->state(), 0);
    EXPECT_EQ(gun->Clip, 29 - round) << "the round goes in without the bolt clip";
  }
  EXPECT_EQ(shells(), 3);
  stepUntil([&] { return gun->state() == 0; });
  holder->Reload();
  step();
  EXPECT_EQ(gun->state(), 0);
  EXPECT_EQ(gun->Clip, 30) << "the magazine goes in without the reload clip";
  holder->Reload();
  step();
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "has no 'NoBolt' clip"), 1);
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "has no 'NoReload' clip"), 1);
}

TEST_F(GunCycleTest, ARifleWithoutAClipPlayerIsOneWarningAndStillCyclesAndReloads) {
  eng().destroy(anim());
  step();
  ASSERT_EQ(gun->object().getComponent<engine::ClipPlayer>(), nullptr);
  for (int round = 0; round < 3; ++round) {
    gun->Shoot();
    EXPECT_EQ(gun->AmmoIn, 0);
    stepUntil([&] { return gun->AmmoIn == 1; }, 2);
    EXPECT_EQ(gun->state(), 0);
    EXPECT_EQ(gun->Clip, 29 - round) << "the round goes in without a clip player";
  }
  EXPECT_EQ(shells(), 3);
  holder->Reload();
  step();
  EXPECT_EQ(gun->state(), 0);
  EXPECT_EQ(gun->Clip, 30) << "the magazine goes in without a clip player";
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "has no clip player"), 1);
}

}  // namespace
