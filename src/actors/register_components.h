#pragma once
// Registers the components of the animals, the player's health and the cutscene actors by their class names,
// so tools, tests and scene overrides can make them from a name.
namespace actors {

void registerComponentClasses();

}  // namespace actors
