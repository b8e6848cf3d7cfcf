#include "rifle/register_components.h"

#include "engine/core/registry.h"

namespace rifle {

void registerComponentClasses() {}

}  // namespace rifle
