#include "actors/register_components.h"

#include "actors/AnimalMovement.h"
#include "actors/AnimalMovementFree.h"
#include "actors/AnimalSpawner.h"
#include "actors/BearMovement.h"
#include "actors/DeerMovement.h"
#include "actors/DeerSpawning.h"
#include "actors/DeerTriggered.h"
#include "actors/GameOverTrigger.h"
#include "actors/GameOverTrigger10.h"
#include "actors/GazelleMovement.h"
#include "actors/LoinMovement.h"
#include "actors/PlayerDeath.h"
#include "actors/SelfDamage.h"
#include "actors/WallAnimation.h"
#include "actors/WaypointGroup.h"
#include "actors/WolfMovement.h"
#include "engine/core/registry.h"

namespace actors {

void registerComponentClasses() {
  engine::ComponentClasses::registerClass<WaypointGroup>();
  engine::ComponentClasses::registerClass<AnimalMovement>();
  engine::ComponentClasses::registerClass<AnimalMovementFree>();
  engine::ComponentClasses::registerClass<BearMovement>();
  engine::ComponentClasses::registerClass<LoinMovement>();
  engine::ComponentClasses::registerClass<WolfMovement>();
  engine::ComponentClasses::registerClass<SelfDamage>();
  engine::ComponentClasses::registerClass<PlayerDeath>();
  engine::ComponentClasses::registerClass<DeerMovement>();
  engine::ComponentClasses::registerClass<GazelleMovement>();
  engine::ComponentClasses::registerClass<AnimalSpawner>();
  engine::ComponentClasses::registerClass<DeerSpawning>();
  engine::ComponentClasses::registerClass<GameOverTrigger>();
  engine::ComponentClasses::registerClass<GameOverTrigger10>();
  engine::ComponentClasses::registerClass<DeerTriggered>();
  engine::ComponentClasses::registerClass<WallAnimation>();
}

}  // namespace actors
