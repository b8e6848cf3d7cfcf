#pragma once
// The weapon catalogue: every rifle in store order (the index is the weapon id, id 0 the starter,
// always owned after a load or reset) and the primary rifle's id. Loaded, saved and reset by the
// profile; the store changes it in memory.
//
// Content invariants (checked by checkInvariants(), a content error naming the asset otherwise):
// at least one rifle, a skin on every rifle, MaxSpecIndex + 1 steps in every table, unique rifle
// keys and names, unique skin keys per rifle, the last rifle highest on every track's last step.
#include <string>
#include <vector>

#include "data/ClassWeapons.h"
#include "data/SO_Weapon.h"
#include "engine/core/asset.h"

namespace VelmorScripts {

class SO_Weapons : public engine::DataAsset {
 public:
  using ClassWeapons = VelmorScripts::ClassWeapons;

  std::string WeaponUiButton;  // template: the store's weapon button
  int MaxSpecIndex = 4;        // steps run 0 to MaxSpecIndex on every track
  std::vector<ClassWeapons> ClsWeapons;
  std::vector<engine::Ref<SO_Weapon>> SoWeapons;

  void fields(engine::Fields& f) override;
  // A catalogue read from content is checked as soon as it loads.
  void onLoaded() override { checkInvariants(); }

  // The primary rifle, clamped to 0..count-1; reading stores the clamped value back.
  int PrimaryWeaponId();
  void PrimaryWeaponId(int value);
  // The held value as stored (not clamped).
  int primaryWeaponIdAsHeld() const { return primaryWeaponId; }
  int getWeaponsCount() const { return weaponsCount; }

  // Bar figures of rifle `weaponId` per track: step index, current value, this rifle's last value,
  // and the last value of the catalogue's last rifle (the full scale of every bar).
  void GetWeaponSpecs(int weaponId, int& damageIndex, int& curDamage, int& maxDamage, int& totalDamage,
                      int& stabilityIndex, float& curStability, float& maxStability, float& totalStability,
                      int& magazineIndex, int& curMagazine, int& maxMagazine, int& totalMagazine,
                      int& scopeIndex, float& curScope, float& maxScope, float& totalScope);
  int GetCurrentDamage(int weaponId);
  int GetMaxDamage(int weaponId);
  void ChangeWeaponSkin(int weaponId, int skinId);

  void FncSaveData();
  void FncLoadData();
  // Erases the whole save store, then: every rifle unowned but the first, skins unowned, steps 0,
  // skin 0 shown, primary 0. Writes nothing.
  void FncResetData();

  // Lifecycle log lines (sixteen hyphens and the moment); nothing in the game calls them.
  void OnEnable();
  void OnDisable();
  void OnDestroy();
  void OnApplicationQuit();

  // Designer operation: rifle 0's damage steps 0-4 become (10, 200), (20, 350), (27, 430),
  // (35, 500), (40, 650).
  void ResetValues();

  // Throws engine::ContentError naming this asset and the first broken invariant.
  void checkInvariants() const;

 private:
  SO_Weapon& weapon(int weaponId);
  void refreshCount() { weaponsCount = static_cast<int>(SoWeapons.size()); }

  int primaryWeaponId = 0;
  int weaponsCount = 0;
};

}  // namespace VelmorScripts
