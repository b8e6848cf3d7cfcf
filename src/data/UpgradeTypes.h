#pragma once
// The four upgrade tracks of a rifle.
namespace VelmorScripts {

enum class UpgradeTypes { None = 0, Damage = 1, Stability = 2, Magazine = 3, Scope = 4 };

}  // namespace VelmorScripts
