/*
 * Enters the level folder's component classes into the engine's registry in one call, covering
 * both the first-generation classes and their VelmorScripts counterparts. A further class needs
 * its header included above and its own line in the function.
 */
#include "level/register_components.h"

#include "engine/core/registry.h"
#include "level/CutSceneManager.h"
#include "level/CutsceneCameraHandling.h"
#include "level/DeactiveObjAccordingToLevel.h"
#include "level/GameManagerScript.h"
#include "level/LevelManager.h"
#include "level/SceneFadeInOut.h"
#include "level/TextTyper.h"
#include "level/Timer.h"
#include "level/TypeWriterEffect.h"
#include "level/VelmorScripts_TextTyper.h"
#include "level/VelmorScripts_Timer.h"

namespace level {

void registerComponentClasses() {
  using engine::ComponentClasses;
  ComponentClasses::registerClass<GameManagerScript>();
  ComponentClasses::registerClass<SceneFadeInOut>();
  ComponentClasses::registerClass<LevelManager>();
  ComponentClasses::registerClass<DeactiveObjAccordingToLevel>();
  ComponentClasses::registerClass<CutSceneManager>();
  ComponentClasses::registerClass<CutsceneCameraHandling>();
  // The leading :: picks the global Timer and TextTyper, which are different classes from the
  // VelmorScripts ones of the same short names registered below.
  ComponentClasses::registerClass<::Timer>();
  ComponentClasses::registerClass<::TextTyper>();
  ComponentClasses::registerClass<TypeWriterEffect>();
  ComponentClasses::registerClass<VelmorScripts::Timer>();
  ComponentClasses::registerClass<VelmorScripts::TextTyper>();
}

}  // namespace level
