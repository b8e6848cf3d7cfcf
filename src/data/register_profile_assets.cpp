/*
 * Passes five asset types to the engine's asset store, one static template call each, so no store
 * object is needed; a further type needs its include and a line here.
 */
#include "data/register_profile_assets.h"

#include "data/GunDetails.h"
#include "data/SO_MainManager.h"
#include "data/SO_Skin.h"
#include "data/SO_Weapon.h"
#include "data/SO_Weapons.h"
#include "engine/core/asset.h"

namespace data {

void registerProfileAssetClasses() {
  using engine::AssetStore;
  AssetStore::registerClass<VelmorScripts::SO_MainManager>();
  AssetStore::registerClass<VelmorScripts::SO_Weapons>();
  AssetStore::registerClass<VelmorScripts::SO_Weapon>();
  AssetStore::registerClass<VelmorScripts::SO_Skin>();
  AssetStore::registerClass<GunDetails>();
}

}  // namespace data
