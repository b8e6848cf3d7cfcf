#include "actors/register_components.h"

#include "engine/core/registry.h"

namespace actors {

void registerComponentClasses() {}

}  // namespace actors
