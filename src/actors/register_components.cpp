#include "actors/register_components.h"

#include "actors/AnimalMovement.h"
#include "actors/PlayerDeath.h"
#include "actors/SelfDamage.h"
#include "actors/WaypointGroup.h"
#include "engine/core/registry.h"

namespace actors {

void registerComponentClasses() {
  engine::ComponentClasses::registerClass<WaypointGroup>();
  engine::ComponentClasses::registerClass<AnimalMovement>();
  engine::ComponentClasses::registerClass<SelfDamage>();
  engine::ComponentClasses::registerClass<PlayerDeath>();
}

}  // namespace actors
