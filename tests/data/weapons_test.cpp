// The weapon catalogue: stored form, load and reset rules, the primary id clamp, bar figures,
// skins, the designer fill operations and the content invariants.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "data/GunDetails.h"
#include "data/SO_Weapons.h"
#include "engine/core/content_error.h"
#include "engine/storage/storage.h"
#include "support/engine_test.h"

namespace {

using VelmorScripts::SO_Skin;
using VelmorScripts::SO_Weapon;
using VelmorScripts::SO_Weapons;

// Builds a small catalogue of three rifles in memory and runs the catalogue's operations on it:
// save, load, reset, bar figures, skin changes, the designer fills and the content checks. The
// rifles follow one formula, so expected figures can be worked out by hand. State moves between
// the rifle assets and the save store through FncSaveData and FncLoadData, and tests change the
// memory side between the two to prove that a value came from the store. Parameterized suites
// reuse the same fixture, so each case starts from a fresh catalogue.
class WeaponsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    catalogue = eng().assets().add("Catalogue", std::make_shared<SO_Weapons>(), "SO_Weapons");
    // The scales rise from 1 to 3 because the content checks demand that the last rifle has the
    // highest figures; a rifle added later needs at least the scale of those before it.
    addRifle("R1", "Scout", {"Default"}, 1);
    addRifle("R2", "Ranger", {"Default", "Snow"}, 2);
    addRifle("R3", "Tracker", {"Default", "Snow", "Desert"}, 3);
  }

  // A rifle whose step values are scale * (k + 1) on every track.
  SO_Weapon& addRifle(const std::string& key, const std::string& name, const std::vector<std::string>& skins,
                      int scale) {
    auto w = eng().assets().add("Weapon_" + key, std::make_shared<SO_Weapon>(), "SO_Weapon");
    w->Key = key;
    w->Name = name;
    for (const auto& s : skins) {
      // The rifle's key is part of the asset name, so the Snow skins of R2 and R3 are two assets,
      // Skin_R2Snow and Skin_R3Snow, although their Key is the same.
      auto skin = eng().assets().add("Skin_" + key + s, std::make_shared<SO_Skin>(), "SO_Skin");
      skin->Key = s;
      skin->Name = s;
      w->SoSkins.emplace_back(skin);
    }
    // Five steps per track. For scale 2 and k = 2 this gives damage 6 at price 200, stability 6.5
    // at 20, magazine 12 at 40 and scope 18 at 60.
    for (int k = 0; k < 5; ++k) {
      w->WeaponUpgrades.DamageUpgrades.push_back({scale * (k + 1), 100 * k});
      w->WeaponUpgrades.StabilityUpgrades.push_back({scale * (k + 1) + 0.5f, 10 * k});
      w->WeaponUpgrades.MagazineUpgrades.push_back({scale * (k + 1) * 2, 20 * k});
      w->WeaponUpgrades.ScopeUpgrades.push_back({scale * (k + 1) * 3.0f, 30 * k});
    }
    // The order of adding is the rifle's index: R1 is 0, R2 is 1, R3 is 2.
    catalogue->SoWeapons.emplace_back(w);
    return *w;
  }
  // Takes the index from 0, not the number in the key, so rifle(1) is R2.
  SO_Weapon& rifle(int i) { return *catalogue->SoWeapons[static_cast<std::size_t>(i)]; }
  engine::SaveStore& saves() { return eng().service<engine::Storage>().saves(); }

  std::shared_ptr<SO_Weapons> catalogue;
};

TEST_F(WeaponsTest, ResetLeavesAFreshInstall) {
  saves().saveInt("OtherPartsEntry", 3);
  rifle(1).Owned = true;
  rifle(2).SkinIndex = 2;
  rifle(2).ClsWeaponSpecIndexes->ScopeIndex = 4;
  rifle(2).ClsWeaponSpecIndexes.reset();  // a missing record is created
  rifle(1).SoSkins[1]->Owned = true;
  catalogue->PrimaryWeaponId(2);

  catalogue->FncResetData();

  // Reset empties the whole store, including the entry above that does not belong to the
  // catalogue.
  EXPECT_TRUE(saves().entries().empty());
  EXPECT_EQ(catalogue->PrimaryWeaponId(), 0);
  for (int i = 0; i < 3; ++i) {
    // Only the first rifle, the starter, is owned after a reset.
    EXPECT_EQ(rifle(i).Owned, i == 0) << i;
    EXPECT_EQ(rifle(i).SkinIndex, 0);
    ASSERT_TRUE(rifle(i).ClsWeaponSpecIndexes);
    const auto& s = *rifle(i).ClsWeaponSpecIndexes;
    EXPECT_EQ(s.DamageIndex + s.StabilityIndex + s.MagazineIndex + s.ScopeIndex, 0);
    // No skin is marked as owned, not even the default one of the starter.
    for (const auto& skin : rifle(i).SoSkins) EXPECT_FALSE(skin->Owned);
    EXPECT_EQ(rifle(i).getSkinsCount(), static_cast<int>(rifle(i).SoSkins.size()));
  }
  EXPECT_EQ(catalogue->getWeaponsCount(), 3);
}

TEST_F(WeaponsTest, SaveWritesTheIdentifiersAndLoadReadsThemBack) {
  rifle(1).Owned = true;
  rifle(1).SkinIndex = 1;
  *rifle(1).ClsWeaponSpecIndexes = {1, 2, 3, 4};
  rifle(1).SoSkins[1]->Owned = true;
  catalogue->PrimaryWeaponId(1);
  catalogue->FncSaveData();

  // A rifle's entries begin with its Key, as in R2Owned, but a skin's entry begins with the
  // rifle's Name, as in RangerSnowSkinOwned. Changing either text therefore detaches values
  // already saved under it.
  EXPECT_TRUE(saves().loadBool("R2Owned"));
  EXPECT_EQ(saves().loadInt("R2SkinIndex"), 1);
  EXPECT_EQ(saves().loadInt("PrimaryWeaponId"), 1);
  EXPECT_TRUE(saves().loadBool("RangerSnowSkinOwned"));
  // The record is written for each rifle in the catalogue, including this one, which the test has
  // not touched.
  EXPECT_TRUE(saves().exists("R3WeaponSpecs"));
  EXPECT_FALSE(saves().loadBool("TrackerSnowSkinOwned"));

  // Memory is set back first, so the values checked after the load can only come from the store.
  rifle(1).Owned = false;
  rifle(1).SkinIndex = 0;
  *rifle(1).ClsWeaponSpecIndexes = {};
  rifle(1).SoSkins[1]->Owned = false;
  catalogue->FncLoadData();
  EXPECT_TRUE(rifle(1).Owned);
  EXPECT_EQ(rifle(1).SkinIndex, 1);
  const auto& s = *rifle(1).ClsWeaponSpecIndexes;
  EXPECT_EQ(s.DamageIndex, 1);
  EXPECT_EQ(s.StabilityIndex, 2);
  EXPECT_EQ(s.MagazineIndex, 3);
  EXPECT_EQ(s.ScopeIndex, 4);
  EXPECT_TRUE(rifle(1).SoSkins[1]->Owned);
  EXPECT_FALSE(rifle(2).SoSkins[1]->Owned);
}

TEST_F(WeaponsTest, SkinsWithOneKeyOnTwoRiflesAreStoredApart) {
  rifle(1).SoSkins[1]->Owned = true;   // Ranger's Snow
  rifle(2).SoSkins[1]->Owned = false;  // Tracker's Snow
  catalogue->FncSaveData();
  // The skin does not supply the rifle's part of the identifier; the caller passes the rifle's
  // Name in.
  EXPECT_EQ(rifle(1).SoSkins[1]->ownedId("Ranger"), "RangerSnowSkinOwned");
  EXPECT_TRUE(saves().loadBool("RangerSnowSkinOwned"));
  EXPECT_TRUE(saves().exists("TrackerSnowSkinOwned"));
  // The fallback is true, so a false answer proves that a stored false was read.
  EXPECT_FALSE(saves().loadBool("TrackerSnowSkinOwned", true));

  // Both flags are turned round, so a load that mixed up the two skins, or skipped one, would
  // show.
  rifle(1).SoSkins[1]->Owned = false;
  rifle(2).SoSkins[1]->Owned = true;
  catalogue->FncLoadData();
  EXPECT_TRUE(rifle(1).SoSkins[1]->Owned);
  EXPECT_FALSE(rifle(2).SoSkins[1]->Owned);
}

TEST_F(WeaponsTest, LoadOwnsTheStarterAndDefaultsMissingValues) {
  // The starter is stored as not owned, and the load must still make it owned.
  saves().saveBool("R1Owned", false);
  // One bad member does not spoil the record: DamageIndex becomes 0 and StabilityIndex is still
  // read as 1.
  saves().saveRecord("R2WeaponSpecs", R"({"DamageIndex":"two","StabilityIndex":1})");
  saves().saveRecord("R3WeaponSpecs", "not json");
  // The number is the largest a 64-bit unsigned integer holds and does not fit an int index, so it
  // counts as 0, while ScopeIndex next to it is kept.
  saves().saveRecord("R1WeaponSpecs", R"({"DamageIndex":18446744073709551615,"ScopeIndex":2})");
  // Set to 3 so that the later 0 shows an unreadable record replacing what was in memory instead
  // of leaving it.
  rifle(2).ClsWeaponSpecIndexes->DamageIndex = 3;
  catalogue->FncLoadData();
  EXPECT_TRUE(rifle(0).Owned);
  EXPECT_FALSE(rifle(1).Owned);
  EXPECT_EQ(rifle(1).ClsWeaponSpecIndexes->DamageIndex, 0);
  EXPECT_EQ(rifle(1).ClsWeaponSpecIndexes->StabilityIndex, 1);
  EXPECT_EQ(rifle(2).ClsWeaponSpecIndexes->DamageIndex, 0);
  EXPECT_TRUE(logs().contains("R2WeaponSpecs"));
  EXPECT_TRUE(logs().contains("R3WeaponSpecs"));
  EXPECT_EQ(rifle(0).ClsWeaponSpecIndexes->DamageIndex, 0);  // out of range: 0
  EXPECT_EQ(rifle(0).ClsWeaponSpecIndexes->ScopeIndex, 2);
  rifle(0).ClsWeaponSpecIndexes->ScopeIndex = 3;
  saves().erase("R1WeaponSpecs");
  catalogue->FncLoadData();
  EXPECT_EQ(rifle(0).ClsWeaponSpecIndexes->ScopeIndex, 0);  // no record at all: all zero
}

TEST_F(WeaponsTest, PrimaryIdIsClampedAndWrittenBack) {
  // Makes six rifles, so the highest valid id is 5. Scale 4 keeps the last rifle at the top, where
  // a tie with its neighbours is accepted.
  for (const char* key : {"R4", "R5", "R6"}) addRifle(key, std::string("Rifle") + key, {"Default"}, 4);
  saves().saveInt("PrimaryWeaponId", 9);
  catalogue->FncLoadData();
  EXPECT_EQ(catalogue->primaryWeaponIdAsHeld(), 9);  // held as stored until read
  // Reading clamps 9 to the last index and also stores the result in the field, which is why the
  // held value has changed on the next line.
  EXPECT_EQ(catalogue->PrimaryWeaponId(), 5);
  EXPECT_EQ(catalogue->primaryWeaponIdAsHeld(), 5);
  catalogue->FncSaveData();
  EXPECT_EQ(saves().loadInt("PrimaryWeaponId"), 5);

  catalogue->PrimaryWeaponId(-3);
  // The setter clamps at once, unlike a load, so the held value is already 0 before anything reads
  // it.
  EXPECT_EQ(catalogue->primaryWeaponIdAsHeld(), 0);
  catalogue->PrimaryWeaponId(3);
  EXPECT_EQ(catalogue->PrimaryWeaponId(), 3);
}

TEST_F(WeaponsTest, BarFiguresScaleByTheLastRifle) {
  *rifle(1).ClsWeaponSpecIndexes = {2, 1, 0, 4};
  int di, cd, md, td, si, mi, cm, mm, tm, sci;
  float cs, ms, ts, cs2, ms2, ts2;
  // Each track fills four outputs: its index, the figure at that index, the rifle's own last
  // figure and the last rifle's last figure. For stability at index 1 these are 2 * 2 + 0.5 = 4.5,
  // 2 * 5 + 0.5 = 10.5 and 3 * 5 + 0.5 = 15.5.
  catalogue->GetWeaponSpecs(1, di, cd, md, td, si, cs, ms, ts, mi, cm, mm, tm, sci, cs2, ms2, ts2);
  EXPECT_EQ(di, 2);
  EXPECT_EQ(cd, 6);   // step 2 of scale 2
  EXPECT_EQ(md, 10);  // last step of this rifle
  EXPECT_EQ(td, 15);  // last step of rifle 3 (scale 3)
  EXPECT_EQ(si, 1);
  EXPECT_FLOAT_EQ(cs, 4.5f);
  EXPECT_FLOAT_EQ(ms, 10.5f);
  EXPECT_FLOAT_EQ(ts, 15.5f);
  EXPECT_EQ(mi, 0);
  // Magazine figures carry a factor of 2: 2 * 1 * 2 = 4 now, 2 * 5 * 2 = 20 at most, and 3 * 5 * 2
  // = 30 for the last rifle.
  EXPECT_EQ(cm, 4);
  EXPECT_EQ(mm, 20);
  EXPECT_EQ(tm, 30);
  EXPECT_EQ(sci, 4);
  // Index 4 is the last step, so the current and the highest scope figure agree at 2 * 5 * 3 = 30.
  EXPECT_FLOAT_EQ(cs2, 30.0f);
  EXPECT_FLOAT_EQ(ms2, 30.0f);
  EXPECT_FLOAT_EQ(ts2, 45.0f);
  EXPECT_EQ(catalogue->GetCurrentDamage(1), 6);
  EXPECT_EQ(catalogue->GetMaxDamage(1), 10);

  rifle(1).ClsWeaponSpecIndexes->DamageIndex = 5;  // past the table: a content error
  EXPECT_THROW(catalogue->GetCurrentDamage(1), engine::ContentError);
  // A rifle index past the catalogue is reported the same way as a step index past its table.
  EXPECT_THROW(catalogue->GetMaxDamage(3), engine::ContentError);
}

TEST_F(WeaponsTest, ChangingTheSkinReplacesTheSharedMainTexture) {
  auto snow = std::make_shared<engine::Texture>("snow", 2, 2);
  auto plain = std::make_shared<engine::Texture>("plain", 2, 2);
  rifle(1).SoSkins[0]->material()->setMainTexture(plain);
  rifle(1).SoSkins[1]->material()->setMainTexture(snow);
  // Taken before the change: the test checks that this very material gets the new texture, so
  // whoever else holds it sees the new skin too.
  engine::MaterialPtr shared = rifle(1).material();
  catalogue->ChangeWeaponSkin(1, 1);
  EXPECT_EQ(shared->mainTexture(), snow);
  EXPECT_EQ(rifle(1).SkinIndex, 0);  // showing is not choosing
  catalogue->FncResetData();         // shows skin 0
  EXPECT_EQ(shared->mainTexture(), plain);
  // This rifle has two skins, so index 2 is the first one past the end.
  EXPECT_THROW(catalogue->ChangeWeaponSkin(1, 2), engine::ContentError);
}

// Fill operations on one table of n steps per track.
struct FillCase {
  // Becomes part of the test's name, so it must be unique in the suite and free of spaces and
  // punctuation.
  const char* name;
  std::vector<float> values;    // first and last matter; the middle is overwritten
  std::vector<float> expected;  // values after the value fill
};

// The letter picks the track under test: d for damage, s for stability, m for magazine, c for
// scope.
class FillTest : public WeaponsTest, public ::testing::WithParamInterface<std::pair<char, FillCase>> {};

TEST_P(FillTest, ValuesBetweenFirstAndLast) {
  const auto& [track, c] = GetParam();
  SO_Weapon& w = rifle(0);
  auto& up = w.WeaponUpgrades;
  // Empties all four tracks. Only the chosen one is filled again, so the fill also has to cope
  // with three empty tables.
  up = {};
  for (float v : c.values) {
    if (track == 'd') up.DamageUpgrades.push_back({static_cast<int>(v), 0});
    if (track == 's') up.StabilityUpgrades.push_back({v, 0});
    if (track == 'm') up.MagazineUpgrades.push_back({static_cast<int>(v), 0});
    if (track == 'c') up.ScopeUpgrades.push_back({v, 0});
  }
  w.ApplyUpgradeValuesBetweenFirstAndLast();  // guarded: nothing changes
  w.setAllowEditorValueCalculation(true);
  std::vector<float> before;
  // Reads the chosen track afresh on each call, as floats, so that whole-number and decimal tracks
  // compare alike.
  auto read = [&] {
    std::vector<float> out;
    if (track == 'd')
      for (auto& s : up.DamageUpgrades) out.push_back(static_cast<float>(s.Value));
    if (track == 's')
      for (auto& s : up.StabilityUpgrades) out.push_back(s.Value);
    if (track == 'm')
      for (auto& s : up.MagazineUpgrades) out.push_back(static_cast<float>(s.Value));
    if (track == 'c')
      for (auto& s : up.ScopeUpgrades) out.push_back(s.Value);
    return out;
  };
  // Shows that the call made before permission was given left the table alone.
  ASSERT_EQ(read(), c.values);
  w.ApplyUpgradeValuesBetweenFirstAndLast();
  const auto after = read();
  ASSERT_EQ(after.size(), c.expected.size());
  for (std::size_t i = 0; i < after.size(); ++i)
    EXPECT_FLOAT_EQ(after[i], c.expected[i]) << c.name << " step " << i;
}

// Damage cuts the step itself to a whole number: 10 to 40 over four gaps is 7.5, cut to 7, giving
// 17, 24, 31 and then the untouched 40. Falling from 40 to 10 it is -7, giving 33, 26, 19.
// Stability keeps its decimals. Magazine and scope round each result with halves going to the even
// number, so 0.5 becomes 0 and 2.5 becomes 2.
INSTANTIATE_TEST_SUITE_P(
    Tracks, FillTest,
    ::testing::Values(
        std::pair{'d', FillCase{"DamageTruncates", {10, 0, 0, 0, 40}, {10, 17, 24, 31, 40}}},
        std::pair{'d', FillCase{"DamageTwoStepsUnchanged", {10, 40}, {10, 40}}},
        std::pair{'d', FillCase{"DamageThreeStepsMiddleOnly", {10, 99, 41}, {10, 25, 41}}},
        std::pair{'d', FillCase{"DamageFallingTruncatesTowardZero", {40, 0, 0, 0, 10}, {40, 33, 26, 19, 10}}},
        // The difference of the ends does not fit a whole number: it must not wrap.
        std::pair{'d', FillCase{"DamageWideRange", {-2e9f, 0, 0, 0, 2e9f}, {-2e9f, -1e9f, 0, 1e9f, 2e9f}}},
        std::pair{'m', FillCase{"MagazineWideRange", {-2e9f, 0, 2e9f}, {-2e9f, 0, 2e9f}}},
        std::pair{'s', FillCase{"StabilityDecimals", {1, 0, 0, 0, 2}, {1, 1.25f, 1.5f, 1.75f, 2}}},
        std::pair{'m', FillCase{"MagazineHalvesToEven", {0, 9, 1}, {0, 0, 1}}},
        std::pair{'m', FillCase{"MagazineRoundsEachStep", {0, 0, 0, 0, 5}, {0, 1, 2, 3, 5}}},
        // Each step adds 1.75 to the rounded step before it: rounding, not truncating, and not
        // first + k * step (which gives 0, 2, 4, 5, 7).
        std::pair{'m', FillCase{"MagazineRoundsFromThePreviousStep", {0, 0, 0, 0, 7}, {0, 2, 4, 6, 7}}},
        std::pair{'c', FillCase{"ScopeHalvesToEven", {0, 9, 5}, {0, 2, 5}}},
        std::pair{'c', FillCase{"ScopeTwoStepsUnchanged", {3, 8}, {3, 8}}}),
    [](const auto& info) { return std::string(info.param.second.name); });

TEST_F(WeaponsTest, PriceFillsAndRandomPrices) {
  SO_Weapon& w = rifle(0);
  auto& d = w.WeaponUpgrades.DamageUpgrades;
  // The end prices differ by 1001, which over four gaps is 250.25. The fraction is dropped, giving
  // 250, 500 and 750, while the last price stays 1001.
  d = {{0, 0}, {0, 7}, {0, 7}, {0, 7}, {0, 1001}};
  auto& s = w.WeaponUpgrades.StabilityUpgrades;
  // With two steps there is nothing between the ends, so the 50 must survive the fill.
  s = {{0, 5}, {0, 50}};
  w.ApplyUpgradePricesBetweenFirstAndLast();
  EXPECT_EQ(d[1].Price, 7);  // guarded
  w.setAllowEditorValueCalculation(true);
  w.ApplyUpgradePricesBetweenFirstAndLast();
  EXPECT_EQ(d[1].Price, 250);
  EXPECT_EQ(d[2].Price, 500);
  EXPECT_EQ(d[3].Price, 750);
  EXPECT_EQ(d[4].Price, 1001);
  EXPECT_EQ(s[1].Price, 50);
  // Scope prices run from 0 to 120 over four gaps of 30, so step 3 costs 90. The end prices are
  // not written, or this would be 120.
  EXPECT_EQ(w.getNewPrice(), 90);  // the last price written: the scope table's step 3

  w.setStartUpgradePrice(100);
  // Both random ranges have equal ends, which fixes the outcome: step 1 costs 100 * 2 * 1 + 5.9 =
  // 205.9, cut to 205.
  w.randomUpgradePriceMultiply = {2, 2};
  w.randomUpgradePriceAdd = {5.9f, 5.9f};
  w.ApplyRandomUpgradePrices();
  // The first step's price is not touched by the random fill.
  EXPECT_EQ(d[0].Price, 0);
  for (int k = 1; k < 5; ++k) EXPECT_EQ(d[static_cast<std::size_t>(k)].Price, 5 + 200 * k) << k;  // truncated
  EXPECT_EQ(s[1].Price, 205);

  // Designer figures far outside the usual: no wrap-around, prices stop at the whole-number range.
  d = {{0, -2000000000}, {0, 0}, {0, 0}, {0, 0}, {0, 2000000000}};
  // The ends lie 4000000000 apart, more than an int holds, yet the step of 1000000000 must come
  // out right.
  w.ApplyUpgradePricesBetweenFirstAndLast();
  EXPECT_EQ(d[1].Price, -1000000000);
  EXPECT_EQ(d[3].Price, 1000000000);
  w.setStartUpgradePrice(1500000000);
  w.randomUpgradePriceAdd = {0, 0};
  w.ApplyRandomUpgradePrices();
  EXPECT_EQ(d[0].Price, -2000000000);
  // Already step 1 would cost 1500000000 * 2 = 3000000000, so each price after the first stops at
  // the largest int.
  for (std::size_t k = 1; k < 5; ++k) EXPECT_EQ(d[k].Price, std::numeric_limits<int>::max()) << k;
}

TEST_F(WeaponsTest, ResetValuesWritesTheStarterDamageTable) {
  catalogue->ResetValues();
  const auto& d = rifle(0).WeaponUpgrades.DamageUpgrades;
  // Each pair is the value and the price of one step.
  const int expected[5][2] = {{10, 200}, {20, 350}, {27, 430}, {35, 500}, {40, 650}};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(d[static_cast<std::size_t>(k)].Value, expected[k][0]);
    EXPECT_EQ(d[static_cast<std::size_t>(k)].Price, expected[k][1]);
  }

  // A starter table too short for the five steps is reported and left untouched.
  rifle(0).WeaponUpgrades.DamageUpgrades = {{1, 2}, {3, 4}};
  EXPECT_THROW(catalogue->ResetValues(), engine::ContentError);
  // The reference d still names the rifle's table, now with two entries. Unchanged figures show
  // that the length is checked before the first step is written.
  EXPECT_EQ(d[0].Value, 1);
  EXPECT_EQ(d[1].Price, 4);
}

// One way to spoil a sound catalogue. The function is a plain pointer, so the lambdas in the table
// cannot capture anything and work on the catalogue they are given. The reason is a piece of the
// expected message.
struct Breakage {
  const char* name;
  void (*breakIt)(SO_Weapons&);
  const char* reason;
};

class InvariantTest : public WeaponsTest, public ::testing::WithParamInterface<Breakage> {};

TEST_P(InvariantTest, ABrokenCatalogueIsOneContentError) {
  // The untouched catalogue has to pass first, so that the error below is due to the breakage
  // alone.
  EXPECT_NO_THROW(catalogue->checkInvariants());
  GetParam().breakIt(*catalogue);
  try {
    // The checks run as part of a load, so broken content is refused there without a separate
    // call.
    catalogue->FncLoadData();
    FAIL() << "no content error";
  } catch (const engine::ContentError& e) {
    const std::string what = e.what();
    // The message must name the asset as well as the reason, so a designer can find the file to
    // correct.
    EXPECT_NE(what.find("'Catalogue'"), std::string::npos) << what;
    EXPECT_NE(what.find(GetParam().reason), std::string::npos) << what;
  }
}

// Each row breaks one rule. The fixture's tables have five entries, so removing one leaves 4, and
// a MaxSpecIndex of 3 asks for 4 where there are 5. The last rifle's top magazine figure is 3 * 5
// * 2 = 30, so 31 on the first rifle is just enough to beat it.
INSTANTIATE_TEST_SUITE_P(
    Invariants, InvariantTest,
    ::testing::Values(
        Breakage{"NoRifle", [](SO_Weapons& c) { c.SoWeapons.clear(); }, "no rifle"},
        Breakage{"NoSkin", [](SO_Weapons& c) { c.SoWeapons[1]->SoSkins.clear(); }, "has no skin"},
        Breakage{"ShortTable", [](SO_Weapons& c) { c.SoWeapons[2]->WeaponUpgrades.ScopeUpgrades.pop_back(); },
                 "4 entries in ScopeUpgrades"},
        Breakage{"LongerThanMaxSpecIndex", [](SO_Weapons& c) { c.MaxSpecIndex = 3; }, "MaxSpecIndex + 1 = 4"},
        Breakage{"RepeatedKey", [](SO_Weapons& c) { c.SoWeapons[2]->Key = "R1"; }, "repeats the Key 'R1'"},
        Breakage{"RepeatedName", [](SO_Weapons& c) { c.SoWeapons[1]->Name = "Scout"; }, "repeats the Name"},
        Breakage{"RepeatedSkinKey", [](SO_Weapons& c) { c.SoWeapons[2]->SoSkins[2]->Key = "Snow"; },
                 "repeats the skin Key 'Snow'"},
        Breakage{"LastRifleNotHighest",
                 [](SO_Weapons& c) { c.SoWeapons[0]->WeaponUpgrades.MagazineUpgrades.back().Value = 31; },
                 "the last rifle must be highest"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GunDetailsTest, SelectGunMarksExactlyTheNamedOne) {
  GunDetails details;
  details.guns.resize(3);
  details.guns[0].Name = "Sniper1";
  details.guns[1].Name = "Sniper2";
  // Differs from the selected name only in the case of its first letter, so it shows that names
  // are compared exactly.
  details.guns[2].Name = "sniper2";
  details.SelectGun("Sniper2");
  EXPECT_EQ(details.guns[0].select, GunDetails::Select::No);
  EXPECT_EQ(details.guns[1].select, GunDetails::Select::Yes);
  EXPECT_EQ(details.guns[2].select, GunDetails::Select::No);
}

}  // namespace
