#pragma once
// Registers the profile and weapon-catalogue asset classes with the asset store, each under its
// own class name ("SO_MainManager", "SO_Weapons", "SO_Weapon", "SO_Skin", "GunDetails").
namespace data {

void registerProfileAssetClasses();

}  // namespace data
