#pragma once
// One skin of a rifle: its store entry (name, price, button picture) and the material whose main
// texture shows it. Owned is saved as rifle Name + skin Key + "SkinOwned".
#include <string>
#include <string_view>

#include "engine/core/asset.h"
#include "engine/core/math.h"
#include "engine/render/material.h"

namespace VelmorScripts {

class SO_Skin : public engine::DataAsset {
 public:
  std::string Name;
  std::string Key;
  std::string Description = "A good lookin skin";
  bool Owned = false;
  int Price = 0;             // coins
  std::string SkinButton;    // picture name: the rifle in this skin
  std::string SkinMaterial;  // name of the material whose main texture is the skin (see material())
  std::string SkinTexture;   // carried, not read
  engine::Vec4 Color = engine::Vec4(1, 1, 1, 1);  // carried, not read

  void fields(engine::Fields& f) override;

  // The save-store identifier of Owned for this skin on the rifle named `weaponName`.
  std::string ownedId(std::string_view weaponName) const;
  void FncSaveData(std::string_view weaponName);
  void FncLoadData(std::string_view weaponName);
  void FncResetData();

  // The skin's material (run-time, created on first use under the name SkinMaterial); content
  // gives it the skin's texture.
  const engine::MaterialPtr& material();

 private:
  engine::MaterialPtr material_;
};

}  // namespace VelmorScripts
