/*
 * Enters the component types of this folder, and one from the platform folder, in the engine's
 * class registry through a single function. It keeps no state of its own. A new component needs
 * both its header included here and a line in the function, since nothing is picked up
 * automatically.
 */
#include "rifle/register_components.h"

#include "engine/core/registry.h"
#include "platform/smooth_follow.h"
#include "rifle/ActivateDifferentCameraOrDifferentProperties.h"
#include "rifle/AnimalInfraredHandling.h"
#include "rifle/CameraCollision.h"
#include "rifle/CircleHealthBar.h"
#include "rifle/DamageManager.h"
#include "rifle/FPSInputController.h"
#include "rifle/Gun.h"
#include "rifle/GunHanddle.h"
#include "rifle/GunTOuch.h"
#include "rifle/Hit_Body.h"
#include "rifle/Hit_Body_Beer.h"
#include "rifle/Hit_Body_Deer.h"
#include "rifle/MuzzleLookAt.h"
#include "rifle/ScopeZoom.h"
#include "rifle/WeaponEnableAndIKAccordingToTheWeaponSelected.h"
#include "rifle/bulletRotation.h"
#include "rifle/camerSlowMo.h"
#include "rifle/infrared.h"

namespace rifle {

// Has to run before anything makes one of these components from its class name.
void registerComponentClasses() {
  using engine::ComponentClasses;
  ComponentClasses::registerClass<Hit_Body>();
  ComponentClasses::registerClass<Hit_Body_Beer>();
  ComponentClasses::registerClass<Hit_Body_Deer>();
  ComponentClasses::registerClass<DamageManager>();
  // This type and the next two live in the nested namespace Footsteps, hence the qualifier.
  ComponentClasses::registerClass<Footsteps::Gun>();
  ComponentClasses::registerClass<Footsteps::GunHanddle>();
  ComponentClasses::registerClass<Footsteps::FPSInputController>();
  ComponentClasses::registerClass<ScopeZoom>();
  ComponentClasses::registerClass<CircleHealthBar>();
  ComponentClasses::registerClass<GunTOuch>();
  ComponentClasses::registerClass<MuzzleLookAt>();
  ComponentClasses::registerClass<WeaponEnableAndIKAccordingToTheWeaponSelected>();
  ComponentClasses::registerClass<CameraCollision>();
  ComponentClasses::registerClass<bulletRotation>();
  ComponentClasses::registerClass<camerSlowMo>();
  ComponentClasses::registerClass<ActivateDifferentCameraOrDifferentProperties>();
  // Registered along with camerSlowMo, which looks for this component on its own object in
  // smoothdelay() and camerashakedelay1().
  ComponentClasses::registerClass<platform::SmoothFollow>();
  ComponentClasses::registerClass<infrared>();
  ComponentClasses::registerClass<AnimalInfraredHandling>();
}

}  // namespace rifle
