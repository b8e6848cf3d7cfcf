/*
 * Works on an indexed list of rifles: reads their figures for display, holds the id of the primary
 * one, and passes save, load, reset and skin changes on to the rifles themselves. The methods that
 * work on one rifle reach it through weapon(), which reports an empty slot by name, while
 * checkInvariants() walks the list directly. Load and reset run that check before they change
 * anything, then recount the list, then visit the rifles by index.
 */
#include "data/SO_Weapons.h"

#include <set>
#include <string>

#include <fmt/format.h>

#include "data/Prefs.h"
#include "data/value_store.h"
#include "engine/core/content_error.h"
#include "engine/core/log.h"

namespace VelmorScripts {

// Values read here for primaryWeaponId and weaponsCount last only until FncLoadData() or
// FncResetData(), which replace the id and recount the list.
void SO_Weapons::fields(engine::Fields& f) {
  ENGINE_FIELD(f, primaryWeaponId);
  ENGINE_FIELD(f, WeaponUiButton);
  ENGINE_FIELD(f, MaxSpecIndex);
  ENGINE_FIELD(f, ClsWeapons);
  ENGINE_FIELD(f, SoWeapons);
  ENGINE_FIELD(f, weaponsCount);
}

// Reading goes through the setter, so an id that FncLoadData() took from the store unclamped is
// corrected on first use: with five rifles a saved 7 is held as 7 until this call, then becomes 4.
int SO_Weapons::PrimaryWeaponId() {
  PrimaryWeaponId(primaryWeaponId);
  return primaryWeaponId;
}

// Changes memory only; the id reaches the store at the next FncSaveData().
void SO_Weapons::PrimaryWeaponId(int value) {
  const int last = static_cast<int>(SoWeapons.size()) - 1;
  if (value < 0)
    value = 0;
  else if (value > last)
    value = last;
  primaryWeaponId = value;
}

SO_Weapon& SO_Weapons::weapon(int weaponId) {
  const engine::Ref<SO_Weapon>& w = engine::at(SoWeapons, weaponId, "SoWeapons");
  engine::contentCheck(static_cast<bool>(w),
                       fmt::format("weapon catalogue '{}': rifle {} is missing", name(), weaponId));
  return *w;
}

void SO_Weapons::GetWeaponSpecs(int weaponId, int& damageIndex, int& curDamage, int& maxDamage,
                                int& totalDamage, int& stabilityIndex, float& curStability,
                                float& maxStability, float& totalStability, int& magazineIndex,
                                int& curMagazine, int& maxMagazine, int& totalMagazine, int& scopeIndex,
                                float& curScope, float& maxScope, float& totalScope) {
  SO_Weapon& w = weapon(weaponId);
  SO_Weapon& top = weapon(static_cast<int>(SoWeapons.size()) - 1);
  // A copy, so a rifle without a record reads as step 0 on every track and no record is created
  // for it here.
  const SO_Weapon::ClassWeaponSpecIndexes idx =
      w.ClsWeaponSpecIndexes ? *w.ClsWeaponSpecIndexes : SO_Weapon::ClassWeaponSpecIndexes{};
  const auto& up = w.WeaponUpgrades;
  const auto& topUp = top.WeaponUpgrades;
  // One track: this rifle's current and last step, and the top rifle's last step.
  auto track = [](const auto& mine, const auto& topTable, int index, const char* what, auto& cur, auto& max,
                  auto& total) {
    // The size is made signed before the subtraction, so an empty table asks for index -1 instead
    // of a huge unsigned number. The explicit return type hands back a reference to the step, not
    // a copy.
    auto last = [what](const auto& table) -> const auto& {
      return engine::at(table, static_cast<long long>(table.size()) - 1, what);
    };
    // With damage values 10, 20, 27, 35, 40 and index 2, cur is 27 and max is 40. For the last
    // rifle itself, max and total are equal.
    cur = engine::at(mine, index, what).Value;
    max = last(mine).Value;
    total = last(topTable).Value;
  };

  damageIndex = idx.DamageIndex;
  track(up.DamageUpgrades, topUp.DamageUpgrades, damageIndex, "DamageUpgrades", curDamage, maxDamage,
        totalDamage);
  stabilityIndex = idx.StabilityIndex;
  track(up.StabilityUpgrades, topUp.StabilityUpgrades, stabilityIndex, "StabilityUpgrades", curStability,
        maxStability, totalStability);
  magazineIndex = idx.MagazineIndex;
  track(up.MagazineUpgrades, topUp.MagazineUpgrades, magazineIndex, "MagazineUpgrades", curMagazine,
        maxMagazine, totalMagazine);
  scopeIndex = idx.ScopeIndex;
  track(up.ScopeUpgrades, topUp.ScopeUpgrades, scopeIndex, "ScopeUpgrades", curScope, maxScope, totalScope);
}

int SO_Weapons::GetCurrentDamage(int weaponId) {
  SO_Weapon& w = weapon(weaponId);
  const int index = w.ClsWeaponSpecIndexes ? w.ClsWeaponSpecIndexes->DamageIndex : 0;
  return engine::at(w.WeaponUpgrades.DamageUpgrades, index, "DamageUpgrades").Value;
}

int SO_Weapons::GetMaxDamage(int weaponId) {
  const auto& table = weapon(weaponId).WeaponUpgrades.DamageUpgrades;
  return engine::at(table, static_cast<long long>(table.size()) - 1, "DamageUpgrades").Value;
}

void SO_Weapons::ChangeWeaponSkin(int weaponId, int skinId) { weapon(weaponId).ChangeWeaponSkin(skinId); }

void SO_Weapons::FncSaveData() {
  // Recounted first, because the loop runs to weaponsCount and the list may have changed since the
  // last count.
  refreshCount();
  data::saveStore().saveInt(Prefs::PrimaryWeaponId, primaryWeaponId);
  for (int i = 0; i < weaponsCount; ++i) weapon(i).FncSaveData();
}

void SO_Weapons::FncLoadData() {
  checkInvariants();
  refreshCount();
  primaryWeaponId = data::saveStore().loadInt(Prefs::PrimaryWeaponId, 0);
  for (int i = 0; i < weaponsCount; ++i) weapon(i).FncLoadData();
  // Must follow the loop, since loading rifle 0 can overwrite its Owned flag.
  weapon(0).Owned = true;
}

void SO_Weapons::FncResetData() {
  // Has to come before eraseAll(): a broken catalogue then throws while the saved data is still
  // there.
  checkInvariants();
  refreshCount();
  data::saveStore().eraseAll();
  for (int i = 0; i < weaponsCount; ++i) weapon(i).FncResetData();
  primaryWeaponId = 0;
  weapon(0).Owned = true;
}

void SO_Weapons::OnEnable() { engine::log::error("----------------OnEnable"); }
void SO_Weapons::OnDisable() { engine::log::error("----------------OnDisable"); }
void SO_Weapons::OnDestroy() { engine::log::error("----------------OnDestroy"); }
void SO_Weapons::OnApplicationQuit() { engine::log::error("----------------OnApplicationQuit"); }

void SO_Weapons::ResetValues() {
  // Pairs of value and price in step order; in a longer table the steps past the fifth keep what
  // they had.
  static constexpr int kSteps[5][2] = {{10, 200}, {20, 350}, {27, 430}, {35, 500}, {40, 650}};
  auto& table = weapon(0).WeaponUpgrades.DamageUpgrades;
  // Checked before the first write, so that a short table is reported and left as it was.
  engine::contentCheck(table.size() >= 5, fmt::format("weapon catalogue '{}': rifle 0 has {} damage steps, "
                                                      "ResetValues writes 5",
                                                      name(), table.size()));
  for (int k = 0; k < 5; ++k) {
    auto& step = engine::at(table, k, "DamageUpgrades");
    step.Value = kSteps[k][0];
    step.Price = kSteps[k][1];
  }
}

void SO_Weapons::checkInvariants() const {
  // contentFail throws, and the code below relies on that: a missing rifle or skin would otherwise
  // be dereferenced right after its check.
  auto fail = [this](const std::string& why) {
    engine::contentFail(fmt::format("weapon catalogue '{}' breaks an invariant: {}", name(), why));
  };
  if (SoWeapons.empty()) fail("it lists no rifle");
  // A negative MaxSpecIndex wraps in this conversion, but the next line throws before steps is
  // used.
  const std::size_t steps = static_cast<std::size_t>(MaxSpecIndex) + 1;
  if (MaxSpecIndex < 0) fail(fmt::format("MaxSpecIndex is {}", MaxSpecIndex));
  std::set<std::string> keys, names;
  for (std::size_t i = 0; i < SoWeapons.size(); ++i) {
    const SO_Weapon* w = SoWeapons[i].get();
    if (!w) fail(fmt::format("rifle {} is missing", i));
    const std::string rifle = fmt::format("rifle {} ('{}')", i, w->name());
    // Save entries are named after the rifle's Key, and skin ownership after its Name, so two
    // rifles sharing either would share saved state.
    if (!keys.insert(w->Key).second) fail(fmt::format("{} repeats the Key '{}'", rifle, w->Key));
    if (!names.insert(w->Name).second) fail(fmt::format("{} repeats the Name '{}'", rifle, w->Name));
    if (w->SoSkins.empty()) fail(fmt::format("{} has no skin", rifle));
    std::set<std::string> skinKeys;
    for (std::size_t s = 0; s < w->SoSkins.size(); ++s) {
      const SO_Skin* skin = w->SoSkins[s].get();
      if (!skin) fail(fmt::format("{}: skin {} is missing", rifle, s));
      // Unique within one rifle only: the saved name starts with the rifle's Name, so different
      // rifles may use the same skin Key.
      if (!skinKeys.insert(skin->Key).second)
        fail(fmt::format("{}: skin {} repeats the skin Key '{}'", rifle, s, skin->Key));
    }
    const auto& up = w->WeaponUpgrades;
    const std::pair<const char*, std::size_t> tables[] = {{"DamageUpgrades", up.DamageUpgrades.size()},
                                                          {"StabilityUpgrades", up.StabilityUpgrades.size()},
                                                          {"MagazineUpgrades", up.MagazineUpgrades.size()},
                                                          {"ScopeUpgrades", up.ScopeUpgrades.size()}};
    for (const auto& [table, size] : tables)
      if (size != steps)
        fail(fmt::format("{} has {} entries in {}, needs MaxSpecIndex + 1 = {}", rifle, size, table, steps));
  }
  // Needs the loop above to have finished: it proved that no rifle is missing and that each table
  // has at least one step, which makes the back() calls valid.
  const SO_Weapon& top = *SoWeapons.back();
  for (std::size_t i = 0; i + 1 < SoWeapons.size(); ++i) {
    const SO_Weapon& w = *SoWeapons[i];
    const auto& a = w.WeaponUpgrades;
    const auto& b = top.WeaponUpgrades;
    // Ties pass. A NaN in a float step compares false, so it is reported too.
    const bool lower = a.DamageUpgrades.back().Value <= b.DamageUpgrades.back().Value &&
                       a.StabilityUpgrades.back().Value <= b.StabilityUpgrades.back().Value &&
                       a.MagazineUpgrades.back().Value <= b.MagazineUpgrades.back().Value &&
                       a.ScopeUpgrades.back().Value <= b.ScopeUpgrades.back().Value;
    if (!lower)
      fail(
          fmt::format("rifle {} ('{}') has a last step above the last rifle's on some track; the last rifle "
                      "must be highest on all four",
                      i, w.name()));
  }
}

}  // namespace VelmorScripts
