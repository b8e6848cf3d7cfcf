#pragma once
// Declared ceilings of the rifle specs. The store's bars do not scale by these (they scale by the
// catalogue's last rifle); TotalUpgrades is the number of steps of every upgrade table.
namespace VelmorScripts {

struct MaxSpecValues {
  static constexpr int TotalUpgrades = 5;
  static constexpr int Damage = 5000;
  static constexpr int Power = 5000;
  static constexpr int Range = 5000;
  static constexpr int Magazine = 50;
  static constexpr float FireRate = 50.0f;
  static constexpr float Stability = 100.0f;
  static constexpr float Scope = 30.0f;
};

}  // namespace VelmorScripts
