/*
 * Saves, loads and resets one rifle, puts skins on it and fills in its upgrade tables. Ownership,
 * skin choice and step indexes are stored under identifiers that begin with Key, while the skins'
 * ownership goes under Name, so changing either one loses the values saved with it. The step
 * indexes travel as JSON text and are checked member by member on the way back. Two of the table
 * methods compute the entries between the first and the last, the third draws random prices, and
 * all three do nothing unless allowEditorValueCalculation is set.
 */
#include "data/SO_Weapon.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "data/Prefs.h"
#include "data/value_store.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace VelmorScripts {
namespace {

// The member names must match those specsFromJson looks for, or a saved step reads back as 0.
nlohmann::json specsToJson(const SO_Weapon::ClassWeaponSpecIndexes& s) {
  return {{"DamageIndex", s.DamageIndex},
          {"StabilityIndex", s.StabilityIndex},
          {"MagazineIndex", s.MagazineIndex},
          {"ScopeIndex", s.ScopeIndex}};
}

bool fitsInt(const nlohmann::json& v) {
  // Unsigned numbers are tested first: one beyond the signed 64-bit range would turn negative in
  // the signed read below and could pass. 2147483647 fits, 2147483648 does not, and 3.0 is refused
  // because it is stored as a decimal.
  if (v.is_number_unsigned()) return v.get<unsigned long long>() <= std::numeric_limits<int>::max();
  return v.is_number_integer() && v.get<long long>() >= std::numeric_limits<int>::min() &&
         v.get<long long>() <= std::numeric_limits<int>::max();
}

// A stored record with a member that is missing or not a whole number reads that member as 0
// (with one warning for the record).
SO_Weapon::ClassWeaponSpecIndexes specsFromJson(const std::string& id, const std::string& text) {
  SO_Weapon::ClassWeaponSpecIndexes s;
  // The false turns exceptions off: broken text yields a discarded value, which is not an object
  // and so ends in the warning below.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) {
    engine::log::warning("stored record '{}' is not a step-index record; all steps read as 0", id);
    return s;
  }
  bool bad = false;
  // A member that fails the test leaves its field untouched and only sets the flag, so the other
  // members are still read.
  auto read = [&](const char* member, int& out) {
    auto it = j.find(member);
    if (it != j.end() && fitsInt(*it)) {
      out = static_cast<int>(it->get<long long>());
    } else {
      bad = true;
    }
  };
  read("DamageIndex", s.DamageIndex);
  read("StabilityIndex", s.StabilityIndex);
  read("MagazineIndex", s.MagazineIndex);
  read("ScopeIndex", s.ScopeIndex);
  if (bad) engine::log::warning("stored record '{}' lacks a whole-number step; those steps read as 0", id);
  return s;
}

// Halves go to the even neighbour (the default rounding mode).
float roundHalfEven(float v) { return std::nearbyint(v); }

// Designer tables may hold any whole numbers: differences and products are taken in 64 bits and
// results saturate at the int range instead of wrapping (or being undefined).
int saturate(long long v) {
  return static_cast<int>(
      std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
// Truncates toward zero, saturating at the int range; NaN reads as 0.
int truncateToInt(double v) {
  // NaN has to be caught first: both comparisons below are false for it, and casting it to int is
  // undefined.
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}
// (last - first) / (n - 1) in whole numbers, truncated toward zero.
long long wholeStep(int first, int last, int n) { return (static_cast<long long>(last) - first) / (n - 1); }

}  // namespace

void SO_Weapon::ClassWeaponSpecIndexes::fields(engine::Fields& f) {
  ENGINE_FIELD(f, DamageIndex);
  ENGINE_FIELD(f, StabilityIndex);
  ENGINE_FIELD(f, MagazineIndex);
  ENGINE_FIELD(f, ScopeIndex);
}

void SO_Weapon::UpgradeInt::fields(engine::Fields& f) {
  ENGINE_FIELD(f, Value);
  ENGINE_FIELD(f, Price);
}

void SO_Weapon::UpgradeFloat::fields(engine::Fields& f) {
  ENGINE_FIELD(f, Value);
  ENGINE_FIELD(f, Price);
}

void SO_Weapon::WeaponUpgrade::fields(engine::Fields& f) {
  ENGINE_FIELD(f, DamageUpgrades);
  ENGINE_FIELD(f, StabilityUpgrades);
  ENGINE_FIELD(f, MagazineUpgrades);
  ENGINE_FIELD(f, ScopeUpgrades);
}

void SO_Weapon::fields(engine::Fields& f) {
  ENGINE_FIELD(f, Name);
  ENGINE_FIELD(f, Key);
  ENGINE_FIELD(f, Description);
  ENGINE_FIELD(f, Owned);
  ENGINE_FIELD(f, Price);
  ENGINE_FIELD(f, GoStoreWeapon);
  ENGINE_FIELD(f, GoPlayerWeapon);
  ENGINE_FIELD(f, GoStoreWeaponImage);
  ENGINE_FIELD(f, SkinIndex);
  ENGINE_FIELD(f, CurrentMaterial_Main);
  ENGINE_FIELD(f, OriginalSoSkin);
  ENGINE_FIELD(f, SoSkins);
  f("ClsWeaponSpecIndexes", specIndexes());  // through specIndexes(): a missing record is made first
  ENGINE_FIELD(f, WeaponUpgrades);
  ENGINE_FIELD(f, skinsCount);
  ENGINE_FIELD(f, allowEditorValueCalculation);
  ENGINE_FIELD(f, newValue);
  ENGINE_FIELD(f, newPrice);
  ENGINE_FIELD(f, startUpgradePrice);
  ENGINE_FIELD(f, randomUpgradePriceMultiply);
  ENGINE_FIELD(f, randomUpgradePriceAdd);
}

SO_Weapon::ClassWeaponSpecIndexes& SO_Weapon::specIndexes() {
  if (!ClsWeaponSpecIndexes) ClsWeaponSpecIndexes = std::make_shared<ClassWeaponSpecIndexes>();
  return *ClsWeaponSpecIndexes;
}

// Puts the skin's main texture on the rifle's own material, so whatever shares that material
// changes with it. SkinIndex is not set here; a choice that should be saved needs it set as well.
void SO_Weapon::ChangeWeaponSkin(int skinId) {
  const engine::Ref<SO_Skin>& skin = engine::at(SoSkins, skinId, "SoSkins");
  engine::contentCheck(static_cast<bool>(skin),
                       "skin " + std::to_string(skinId) + " of rifle '" + name() + "' is missing");
  material()->setMainTexture(skin->material()->mainTexture());
}

const engine::MaterialPtr& SO_Weapon::material() {
  // The name is read only when the material is first made; changing CurrentMaterial_Main later has
  // no effect on it.
  if (!material_)
    material_ =
        std::make_shared<engine::Material>(CurrentMaterial_Main.empty() ? name() : CurrentMaterial_Main);
  return material_;
}

void SO_Weapon::FncSaveData() {
  skinsCount = static_cast<int>(SoSkins.size());
  engine::SaveStore& saves = data::saveStore();
  saves.saveBool(Key + Prefs::Owned, Owned);
  saves.saveInt(Key + Prefs::SkinIndex, SkinIndex);
  saves.saveRecord(Key + Prefs::WeaponSpecs, specsToJson(specIndexes()).dump());
  for (const auto& skin : SoSkins)
    if (skin) skin->FncSaveData(Name);
}

void SO_Weapon::FncLoadData() {
  skinsCount = static_cast<int>(SoSkins.size());
  const engine::SaveStore& saves = data::saveStore();
  Owned = saves.loadBool(Key + Prefs::Owned, false);
  SkinIndex = saves.loadInt(Key + Prefs::SkinIndex, 0);
  const std::string specsId = Key + Prefs::WeaponSpecs;
  const std::optional<std::string> record = saves.loadRecord(specsId);
  // Puts a new record in place instead of filling the old one, so a reference taken from
  // specIndexes() before a load must not be used after it. Without a stored record the steps take
  // their defaults.
  ClsWeaponSpecIndexes = std::make_shared<ClassWeaponSpecIndexes>(record ? specsFromJson(specsId, *record)
                                                                         : ClassWeaponSpecIndexes{});
  for (const auto& skin : SoSkins)
    if (skin) skin->FncLoadData(Name);
}

void SO_Weapon::FncResetData() {
  Owned = false;
  skinsCount = static_cast<int>(SoSkins.size());
  SkinIndex = 0;
  // Overwrites the existing record, unlike a load, so holders of the same pointer see the reset.
  specIndexes() = ClassWeaponSpecIndexes{};
  // SoSkins must hold a skin at index 0; an empty list or entry is a content error.
  ChangeWeaponSkin(0);
  for (const auto& skin : SoSkins)
    if (skin) skin->FncResetData();
}

// Builds each inner entry from the one before it and leaves the first and last as the designer set
// them. A table with fewer than three entries has nothing in between and is skipped.
void SO_Weapon::ApplyUpgradeValuesBetweenFirstAndLast() {
  if (!allowEditorValueCalculation) return;
  auto& up = WeaponUpgrades;
  if (const int n = static_cast<int>(up.DamageUpgrades.size()); n >= 3) {
    auto& t = up.DamageUpgrades;
    // The step loses its fraction, and the jump to the last entry takes up the rest: 100 to 200
    // over 4 entries steps by 33 and gives 100, 133, 166, 200.
    const long long step = wholeStep(t[0].Value, t[n - 1].Value, n);
    for (int k = 0; k <= n - 3; ++k) {
      t[k + 1].Value = saturate(t[k].Value + step);
      newValue = static_cast<float>(t[k + 1].Value);
    }
  }
  if (const int n = static_cast<int>(up.StabilityUpgrades.size()); n >= 3) {
    auto& t = up.StabilityUpgrades;
    // Here the step keeps its fraction: 10 to 20 over 5 entries gives 12.5, 15 and 17.5 in
    // between.
    const float step = (t[n - 1].Value - t[0].Value) / static_cast<float>(n - 1);
    for (int k = 0; k <= n - 3; ++k) {
      t[k + 1].Value = t[k].Value + step;
      newValue = t[k + 1].Value;
    }
  }
  if (const int n = static_cast<int>(up.MagazineUpgrades.size()); n >= 3) {
    auto& t = up.MagazineUpgrades;
    // The step is a decimal, but each entry is rounded before the next is built on it, so the
    // rounding carries forward: 5 to 15 over 5 entries steps by 2.5 and gives 8 (from 7.5), 10
    // (from 10.5) and 12 (from 12.5).
    const float step =
        static_cast<float>(static_cast<long long>(t[n - 1].Value) - t[0].Value) / static_cast<float>(n - 1);
    for (int k = 0; k <= n - 3; ++k) {
      newValue = static_cast<float>(t[k].Value) + step;
      t[k + 1].Value = truncateToInt(roundHalfEven(newValue));
    }
  }
  if (const int n = static_cast<int>(up.ScopeUpgrades.size()); n >= 3) {
    auto& t = up.ScopeUpgrades;
    const float step = (t[n - 1].Value - t[0].Value) / static_cast<float>(n - 1);
    for (int k = 0; k <= n - 3; ++k) {
      // newValue keeps the unrounded figure while the table gets the rounded one: 2 to 5 over 3
      // entries leaves 3.5 here and stores 4.
      newValue = t[k].Value + step;
      t[k + 1].Value = roundHalfEven(newValue);
    }
  }
}

namespace {

// Touches only Price, so it serves whole-number and decimal tables alike. Falling prices work too:
// 100 to 50 over 4 entries steps by -16 and gives 84 and 68.
template <class Table>
void fillPrices(Table& t, int& newPrice) {
  const int n = static_cast<int>(t.size());
  if (n < 3) return;
  const long long step = wholeStep(t[0].Price, t[n - 1].Price, n);
  for (int k = 0; k <= n - 3; ++k) {
    t[k + 1].Price = saturate(t[k].Price + step);
    newPrice = t[k + 1].Price;
  }
}

}  // namespace

void SO_Weapon::ApplyUpgradePricesBetweenFirstAndLast() {
  if (!allowEditorValueCalculation) return;
  // The calls share newPrice, so it ends as the last inner price of the last table with three or
  // more entries.
  fillPrices(WeaponUpgrades.DamageUpgrades, newPrice);
  fillPrices(WeaponUpgrades.StabilityUpgrades, newPrice);
  fillPrices(WeaponUpgrades.MagazineUpgrades, newPrice);
  fillPrices(WeaponUpgrades.ScopeUpgrades, newPrice);
}

float SO_Weapon::randomUpgradePriceMultiplyValue() const {
  return engine::currentEngine().random().range(randomUpgradePriceMultiply.x, randomUpgradePriceMultiply.y);
}

float SO_Weapon::randomUpgradePriceAddValue() const {
  return engine::currentEngine().random().range(randomUpgradePriceAdd.x, randomUpgradePriceAdd.y);
}

void SO_Weapon::ApplyRandomUpgradePrices() {
  if (!allowEditorValueCalculation) return;
  auto randomize = [this](auto& table) {
    // Starts at 1, so the first price is kept, but the last one is replaced too, unlike in
    // ApplyUpgradePricesBetweenFirstAndLast.
    for (std::size_t k = 1; k < table.size(); ++k) {
      // Each entry takes two draws in this order; swapping them changes the prices that a given
      // random sequence yields.
      const float m = randomUpgradePriceMultiplyValue();
      const float a = randomUpgradePriceAddValue();
      // The base grows with the entry's index: with startUpgradePrice 100, m 1.5 and a 20, entry 2
      // costs 20 + 1.5 * 200 = 320.
      const float base = static_cast<float>(static_cast<long long>(k) * startUpgradePrice);
      table[k].Price = truncateToInt(a + m * base);
    }
  };
  randomize(WeaponUpgrades.DamageUpgrades);
  randomize(WeaponUpgrades.StabilityUpgrades);
  randomize(WeaponUpgrades.MagazineUpgrades);
  randomize(WeaponUpgrades.ScopeUpgrades);
}

}  // namespace VelmorScripts
