#include "level/register_components.h"

#include "engine/core/registry.h"
#include "level/GameManagerScript.h"
#include "level/LevelManager.h"
#include "level/SceneFadeInOut.h"
#include "level/TextTyper.h"
#include "level/Timer.h"
#include "level/TypeWriterEffect.h"

namespace level {

void registerComponentClasses() {
  using engine::ComponentClasses;
  ComponentClasses::registerClass<GameManagerScript>();
  ComponentClasses::registerClass<SceneFadeInOut>();
  ComponentClasses::registerClass<LevelManager>();
  ComponentClasses::registerClass<::Timer>();
  ComponentClasses::registerClass<::TextTyper>();
  ComponentClasses::registerClass<TypeWriterEffect>();
}

}  // namespace level
