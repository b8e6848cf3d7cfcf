#pragma once
// Registers the game's data components (the persistent manager, Immortal, PersistableSO) by their
// class names, so tools and tests can make them from a name.
namespace data {

void registerComponentClasses();

}  // namespace data
