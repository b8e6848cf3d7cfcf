#include "ads/register_components.h"

#include "engine/core/registry.h"

namespace ads {

void registerComponentClasses() {}

}  // namespace ads
