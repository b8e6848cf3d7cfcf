#include "level/register_components.h"

#include "engine/core/registry.h"

namespace level {

void registerComponentClasses() {}

}  // namespace level
