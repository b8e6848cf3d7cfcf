#pragma once
// Registers the value, level, sound and level-description asset classes with the asset store, each
// under its own class name ("SO_Int", "LevelDetails").
namespace data {

void registerValueAssetClasses();

}  // namespace data
