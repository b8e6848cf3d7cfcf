#include "data/SO_Skin.h"

#include "data/value_store.h"

namespace VelmorScripts {

void SO_Skin::fields(engine::Fields& f) {
  f("Name", Name);
  f("Key", Key);
  f("Description", Description);
  f("Owned", Owned);
  f("Price", Price);
  f("SkinButton", SkinButton);
  f("SkinMaterial", SkinMaterial);
  f("SkinTexture", SkinTexture);
  f("Color", Color);
}

std::string SO_Skin::ownedId(std::string_view weaponName) const {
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
