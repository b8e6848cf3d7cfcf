/*
 * Saves whether a skin is owned, separately for each rifle, and hands out the material that shows
 * it. Save and load must be given the same rifle name, or the load looks under another identifier.
 */
#include "data/SO_Skin.h"

#include "data/value_store.h"

namespace VelmorScripts {

void SO_Skin::fields(engine::Fields& f) {
  ENGINE_FIELD(f, Name);
  ENGINE_FIELD(f, Key);
  ENGINE_FIELD(f, Description);
  ENGINE_FIELD(f, Owned);
  ENGINE_FIELD(f, Price);
  ENGINE_FIELD(f, SkinButton);
  ENGINE_FIELD(f, SkinMaterial);
  ENGINE_FIELD(f, SkinTexture);
  ENGINE_FIELD(f, Color);
}

std::string SO_Skin::ownedId(std::string_view weaponName) const {
  // Joined without a separator: rifle "Hawk" and Key "Red" give "HawkRedSkinOwned".
  return std::string(weaponName) + Key + "SkinOwned";
}

void SO_Skin::FncSaveData(std::string_view weaponName) {
  data::saveStore().saveBool(ownedId(weaponName), Owned);
}
void SO_Skin::FncLoadData(std::string_view weaponName) {
  Owned = data::saveStore().loadBool(ownedId(weaponName), false);
}
void SO_Skin::FncResetData() { Owned = false; }

const engine::MaterialPtr& SO_Skin::material() {
  if (!material_)
    material_ = std::make_shared<engine::Material>(SkinMaterial.empty() ? name() : SkinMaterial);
  return material_;
}

}  // namespace VelmorScripts
