/*
 * Hands three component types to the engine's class registry through static calls; a further type
 * needs its include and a line here.
 */
#include "data/register_components.h"

#include "data/Immortal.h"
#include "data/MainManager.h"
#include "data/PersistableSO.h"
#include "engine/core/registry.h"

namespace data {

void registerComponentClasses() {
  using engine::ComponentClasses;
  ComponentClasses::registerClass<VelmorScripts::MainManager>();
  ComponentClasses::registerClass<VelmorScripts::Immortal>();
  ComponentClasses::registerClass<PersistableSO>();
}

}  // namespace data
