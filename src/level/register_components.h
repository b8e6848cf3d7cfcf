#pragma once
// Registers the components of the level table, the hunt controller, cutscenes and timers by their class
// names, so tools, tests and scene overrides can make them from a name.
namespace level {

void registerComponentClasses();

}  // namespace level
