#pragma once
// Key names shared by the stored preferences, the save store and the audio mixer. Each constant
// equals its own name; the weapon catalogue also uses some of them as identifier suffixes.
namespace VelmorScripts {

struct Prefs {
  static constexpr const char* FirstGameRun = "FirstGameRun";
  static constexpr const char* MoneyInBank = "MoneyInBank";
  static constexpr const char* Owned = "Owned";
  static constexpr const char* StoryLevelId = "StoryLevelId";
  static constexpr const char* CampaignLevelId = "CampaignLevelId";
  static constexpr const char* PrimaryWeaponId = "PrimaryWeaponId";
  static constexpr const char* SkinIndex = "SkinIndex";
  static constexpr const char* WeaponSpecs = "WeaponSpecs";
  static constexpr const char* LevelType = "LevelType";
  static constexpr const char* Damage = "Damage";
  static constexpr const char* Power = "Power";
  static constexpr const char* FireRate = "FireRate";
  static constexpr const char* Stability = "Stability";
  static constexpr const char* MagazineSize = "MagazineSize";
  static constexpr const char* Scope = "Scope";
  static constexpr const char* MusicVolume = "MusicVolume";
  static constexpr const char* SfxVolume = "SfxVolume";
  static constexpr const char* Sensitivity = "Sensitivity";
  static constexpr const char* Quality = "Quality";
  static constexpr const char* Sniper = "Sniper";
  static constexpr const char* Coins = "Coins";
  static constexpr const char* StartDeerlevel = "StartDeerlevel";
  static constexpr const char* DeerLevelCompleted = "DeerLevelCompleted";
  static constexpr const char* LevelSelection = "LevelSelection";
  static constexpr const char* Volume = "Volume";
};

}  // namespace VelmorScripts
