#pragma once
// An inline per-rifle record kept in the catalogue asset (SO_Weapons::ClsWeapons): a rifle without
// key, skins and designer fields. Nothing reads it; it is carried with the asset.
#include <string>
#include <vector>

#include "engine/core/asset.h"

namespace VelmorScripts {

struct ClassWeapons {
  struct ClassWeaponSpecIndexes {
    int DamageIndex = 0;
    int StabilityIndex = 0;
    int MagazineIndex = 0;
    int ScopeIndex = 0;
    void fields(engine::Fields& f) {
      f("DamageIndex", DamageIndex);
      f("StabilityIndex", StabilityIndex);
      f("MagazineIndex", MagazineIndex);
      f("ScopeIndex", ScopeIndex);
    }
  };
  struct UpgradeInt {
    int Value = 0;
    int Price = 0;
    void fields(engine::Fields& f) {
      f("Value", Value);
      f("Price", Price);
    }
  };
  struct UpgradeFloat {
    float Value = 0;
    int Price = 0;
    void fields(engine::Fields& f) {
      f("Value", Value);
      f("Price", Price);
    }
  };
  struct WeaponUpgrade {
    std::vector<UpgradeInt> DamageUpgrades;
    std::vector<UpgradeFloat> StabilityUpgrades;
    std::vector<UpgradeInt> MagazineUpgrades;
    std::vector<UpgradeFloat> ScopeUpgrades;
    void fields(engine::Fields& f) {
      f("DamageUpgrades", DamageUpgrades);
      f("StabilityUpgrades", StabilityUpgrades);
      f("MagazineUpgrades", MagazineUpgrades);
      f("ScopeUpgrades", ScopeUpgrades);
    }
  };

  std::string Name;
  std::string Description = "A nice choice for hunting animals";
  bool Owned = false;
  int Price = 0;
  std::string GoStoreWeapon;       // template name
  std::string GoPlayerWeapon;      // template name
  std::string GoStoreWeaponImage;  // picture name
  ClassWeaponSpecIndexes ClsWeaponSpecIndexes;
  WeaponUpgrade WeaponUpgrades;

  void fields(engine::Fields& f) {
    f("Name", Name);
    f("Description", Description);
    f("Owned", Owned);
    f("Price", Price);
    f("GoStoreWeapon", GoStoreWeapon);
    f("GoPlayerWeapon", GoPlayerWeapon);
    f("GoStoreWeaponImage", GoStoreWeaponImage);
    f("ClsWeaponSpecIndexes", ClsWeaponSpecIndexes);
    f("WeaponUpgrades", WeaponUpgrades);
  }
};

}  // namespace VelmorScripts
