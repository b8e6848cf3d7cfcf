#pragma once
// An inline per-rifle record kept in the catalogue asset (SO_Weapons::ClsWeapons): a rifle without
// key, skins and designer fields. Nothing reads it; it is carried with the asset.
#include <string>
#include <vector>

#include "data/SO_Weapon.h"
#include "engine/core/asset.h"

namespace VelmorScripts {

struct ClassWeapons {
  // The same step-index and upgrade-table records as a catalogue rifle's.
  using ClassWeaponSpecIndexes = SO_Weapon::ClassWeaponSpecIndexes;
  using UpgradeInt = SO_Weapon::UpgradeInt;
  using UpgradeFloat = SO_Weapon::UpgradeFloat;
  using WeaponUpgrade = SO_Weapon::WeaponUpgrade;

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
    ENGINE_FIELD(f, Name);
    ENGINE_FIELD(f, Description);
    ENGINE_FIELD(f, Owned);
    ENGINE_FIELD(f, Price);
    ENGINE_FIELD(f, GoStoreWeapon);
    ENGINE_FIELD(f, GoPlayerWeapon);
    ENGINE_FIELD(f, GoStoreWeaponImage);
    ENGINE_FIELD(f, ClsWeaponSpecIndexes);
    ENGINE_FIELD(f, WeaponUpgrades);
  }
};

}  // namespace VelmorScripts
