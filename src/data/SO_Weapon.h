#pragma once
// One rifle of the catalogue: store entry, models, skins and its four upgrade tables, plus the
// player's state for it (owned, chosen skin, step reached per track). Saved under Key + "Owned",
// Key + "SkinIndex", Key + "WeaponSpecs" and, per skin, Name + skin Key + "SkinOwned".
//
// Step k of a table holds the track's value after k upgrades and the price of buying step k
// (step 0's price is never charged). Models, pictures and materials are given by name.
#include <memory>
#include <string>
#include <vector>

#include "data/SO_Skin.h"
#include "engine/core/asset.h"
#include "engine/core/math.h"

namespace VelmorScripts {

class SO_Weapon : public engine::DataAsset {
 public:
  // The upgrade step reached on each track.
  struct ClassWeaponSpecIndexes {
    int DamageIndex = 0;
    int StabilityIndex = 0;
    int MagazineIndex = 0;
    int ScopeIndex = 0;
    void fields(engine::Fields& f);
  };
  struct UpgradeInt {
    int Value = 0;
    int Price = 0;
    void fields(engine::Fields& f);
  };
  struct UpgradeFloat {
    float Value = 0;
    int Price = 0;
    void fields(engine::Fields& f);
  };
  struct WeaponUpgrade {
    std::vector<UpgradeInt> DamageUpgrades;
    std::vector<UpgradeFloat> StabilityUpgrades;
    std::vector<UpgradeInt> MagazineUpgrades;
    std::vector<UpgradeFloat> ScopeUpgrades;
    void fields(engine::Fields& f);
  };

  std::string Name;
  std::string Key;
  std::string Description = "A nice choice for hunting animals";
  bool Owned = false;
  int Price = 0;                   // coins
  std::string GoStoreWeapon;       // template: the store preview model
  std::string GoPlayerWeapon;      // template: the first-person rifle spawned into a hunt
  std::string GoStoreWeaponImage;  // picture, carried, not read
  int SkinIndex = 0;
  std::string CurrentMaterial_Main;     // name of the material shared by the rifle's models (see material())
  engine::Ref<SO_Skin> OriginalSoSkin;  // carried, not read
  std::vector<engine::Ref<SO_Skin>> SoSkins;  // entry 0 is the default skin
  // A reference record: it may be missing (then save, load and reset create an all-zero one).
  std::shared_ptr<ClassWeaponSpecIndexes> ClsWeaponSpecIndexes = std::make_shared<ClassWeaponSpecIndexes>();
  WeaponUpgrade WeaponUpgrades;

  void fields(engine::Fields& f) override;

  // Shows skin `skinId` on the shared material (no ownership check); an id outside SoSkins is a
  // content error.
  void ChangeWeaponSkin(int skinId);
  void FncSaveData();
  void FncLoadData();
  void FncResetData();

  // Designer operations (run from the editor, never by the game). The three fill operations do
  // nothing unless allowEditorValueCalculation is set; whole-number results saturate at the int range.
  void ApplyUpgradeValuesBetweenFirstAndLast();
  void ApplyUpgradePricesBetweenFirstAndLast();
  void ApplyRandomUpgradePrices();

  // A uniform draw between the x and the y of the range (engine random, both ends included).
  float randomUpgradePriceMultiplyValue() const;
  float randomUpgradePriceAddValue() const;

  // The material shared by the rifle's models (run-time, created on first use under the name
  // CurrentMaterial_Main); showing a skin replaces its main texture.
  const engine::MaterialPtr& material();

  int getSkinsCount() const { return skinsCount; }
  float getNewValue() const { return newValue; }
  int getNewPrice() const { return newPrice; }
  // Designer access to the private fields (the editor sets them on the asset).
  void setAllowEditorValueCalculation(bool allow) { allowEditorValueCalculation = allow; }
  void setStartUpgradePrice(int price) { startUpgradePrice = price; }

 private:
  ClassWeaponSpecIndexes& specIndexes();

  engine::MaterialPtr material_;

  int skinsCount = 0;
  bool allowEditorValueCalculation = false;
  float newValue = 0;
  int newPrice = 0;
  int startUpgradePrice = 0;

 public:
  engine::Vec2 randomUpgradePriceMultiply = engine::Vec2(1, 1);  // range (x, y) of the price factor
  engine::Vec2 randomUpgradePriceAdd = engine::Vec2(0, 0);       // range (x, y) of the price addend
};

}  // namespace VelmorScripts
