#pragma once
// Registers the components of the ad points, the rewarded-video button and the analytics start-up by their
// class names, so tools, tests and scene overrides can make them from a name.
namespace ads {

void registerComponentClasses();

}  // namespace ads
