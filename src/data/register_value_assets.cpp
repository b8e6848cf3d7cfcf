/*
 * Passes ten asset types to the engine's asset store, one static template call each. Each type is
 * named at compile time, so its full definition is included here, and the caller neither passes a
 * store nor gets a result back. A further type needs its include and a line in the list.
 */
#include "data/register_value_assets.h"

#include "data/LevelDetails.h"
#include "data/SO_Animal.h"
#include "data/SO_Bool.h"
#include "data/SO_Float.h"
#include "data/SO_Int.h"
#include "data/SO_Level.h"
#include "data/SO_Levels.h"
#include "data/SO_Sounds.h"
#include "data/SO_String.h"
#include "data/SO_Value.h"
#include "engine/core/asset.h"

namespace data {

void registerValueAssetClasses() {
  using engine::AssetStore;
  AssetStore::registerClass<VelmorScripts::SO_Bool>();
  AssetStore::registerClass<VelmorScripts::SO_Int>();
  AssetStore::registerClass<VelmorScripts::SO_Float>();
  AssetStore::registerClass<VelmorScripts::SO_String>();
  AssetStore::registerClass<VelmorScripts::SO_Value>();
  AssetStore::registerClass<VelmorScripts::SO_Animal>();
  AssetStore::registerClass<VelmorScripts::SO_Level>();
  AssetStore::registerClass<VelmorScripts::SO_Levels>();
  AssetStore::registerClass<VelmorScripts::SO_Sounds>();
  AssetStore::registerClass<LevelDetails>();
}

}  // namespace data
