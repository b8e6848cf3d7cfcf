#pragma once
// First-generation rifle list for the rifle-selection screen: per rifle its name, price and the
// bar fractions (0 to 1) shown for damage, range, accuracy and zoom, plus purchase and select marks.
#include <string>
#include <vector>

#include "engine/core/asset.h"

class GunDetails : public engine::DataAsset {
 public:
  enum class Purchase { Yes = 0, No = 1 };
  enum class Select { Yes = 0, No = 1 };

  struct Guns {
    std::string Name;
    float Damage = 0;
    float Range = 0;
    float Accuracy = 0;
    float MaxZoom = 0;
    int price = 0;
    Purchase purchase = Purchase::Yes;
    Select select = Select::Yes;
    void fields(engine::Fields& f);
  };

  std::vector<Guns> guns;

  void fields(engine::Fields& f) override;

  // Marks the entry whose Name equals `name` (exact, case-sensitive) selected, every other not.
  void SelectGun(const std::string& name);
};
