/*
 * Enters the component classes of this namespace, and one from VelmorScripts, into the engine's
 * class registry. It is a flat list with one call per class, and no call uses the result of
 * another. The classes meet later, at run time, when they look each other up on scene objects.
 */
#include "actors/register_components.h"

#include "actors/AnimalMovement.h"
#include "actors/AnimalMovementFree.h"
#include "actors/AnimalSpawner.h"
#include "actors/BearMovement.h"
#include "actors/Breathe.h"
#include "actors/CarEngine.h"
#include "actors/CarPath.h"
#include "actors/CarScript.h"
#include "actors/CarWheel.h"
#include "actors/CommonBehavior.h"
#include "actors/CreateVehicle.h"
#include "actors/DeerMovement.h"
#include "actors/DeerSpawning.h"
#include "actors/DeerTriggered.h"
#include "actors/Follower.h"
#include "actors/GameOverTrigger.h"
#include "actors/GameOverTrigger10.h"
#include "actors/GazelleMovement.h"
#include "actors/LightMover.h"
#include "actors/LoinMovement.h"
#include "actors/LookAt.h"
#include "actors/MoveJeep.h"
#include "actors/PlayerDeath.h"
#include "actors/SelfDamage.h"
#include "actors/VehicleBraking.h"
#include "actors/VehicleHandbrake.h"
#include "actors/VehicleTourgeIncrease.h"
#include "actors/WallAnimation.h"
#include "actors/WaypointGroup.h"
#include "actors/WolfMovement.h"
#include "actors/snowFollow.h"
#include "engine/core/registry.h"

namespace actors {

// Has to run before a component is made from its name. A new component needs its include above and
// its own line here.
void registerComponentClasses() {
  engine::ComponentClasses::registerClass<WaypointGroup>();
  engine::ComponentClasses::registerClass<AnimalMovement>();
  // This class and the next three are the predators built on PredatorMovement. That base is not
  // listed, and neither is Locomotion: their constructors are protected, so only the derived
  // animals can be created.
  engine::ComponentClasses::registerClass<AnimalMovementFree>();
  engine::ComponentClasses::registerClass<BearMovement>();
  engine::ComponentClasses::registerClass<LoinMovement>();
  engine::ComponentClasses::registerClass<WolfMovement>();
  // SelfDamage looks for a PlayerDeath on its own object at the killing strike and enables it, so
  // the two are used together.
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
  engine::ComponentClasses::registerClass<CarPath>();
  engine::ComponentClasses::registerClass<CarEngine>();
  engine::ComponentClasses::registerClass<CarWheel>();
  // The three zone components act on a CarEngine found through vehicleOf; they hold no reference
  // to a car themselves.
  engine::ComponentClasses::registerClass<VehicleBraking>();
  engine::ComponentClasses::registerClass<VehicleHandbrake>();
  engine::ComponentClasses::registerClass<VehicleTourgeIncrease>();
  engine::ComponentClasses::registerClass<CreateVehicle>();
  engine::ComponentClasses::registerClass<CommonBehavior>();
  engine::ComponentClasses::registerClass<CarScript>();
  // Qualified because this class lives in its own namespace, unlike the others in the list.
  engine::ComponentClasses::registerClass<VelmorScripts::Follower>();
  engine::ComponentClasses::registerClass<snowFollow>();
  engine::ComponentClasses::registerClass<LookAt>();
  engine::ComponentClasses::registerClass<LightMover>();
  engine::ComponentClasses::registerClass<Breathe>();
  engine::ComponentClasses::registerClass<MoveJeep>();
}

}  // namespace actors
