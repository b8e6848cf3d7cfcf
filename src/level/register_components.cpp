#include "level/register_components.h"

#include "engine/core/registry.h"
#include "level/GameManagerScript.h"
#include "level/SceneFadeInOut.h"

namespace level {

void registerComponentClasses() {
  engine::ComponentClasses::registerClass<GameManagerScript>();
  engine::ComponentClasses::registerClass<SceneFadeInOut>();
}

}  // namespace level
