#include "rifle/register_components.h"

#include "engine/core/registry.h"
#include "rifle/DamageManager.h"
#include "rifle/Gun.h"
#include "rifle/GunHanddle.h"
#include "rifle/Hit_Body.h"
#include "rifle/Hit_Body_Beer.h"
#include "rifle/Hit_Body_Deer.h"

namespace rifle {

void registerComponentClasses() {
  using engine::ComponentClasses;
  ComponentClasses::registerClass<Hit_Body>();
  ComponentClasses::registerClass<Hit_Body_Beer>();
  ComponentClasses::registerClass<Hit_Body_Deer>();
  ComponentClasses::registerClass<DamageManager>();
  ComponentClasses::registerClass<Footsteps::Gun>();
  ComponentClasses::registerClass<Footsteps::GunHanddle>();
}

}  // namespace rifle
