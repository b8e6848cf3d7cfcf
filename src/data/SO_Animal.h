#pragma once
// One animal kind's tuning for second-generation levels: its starting health and the coins paid per
// hunted animal.
#include "engine/core/asset.h"

namespace VelmorScripts {

class SO_Animal : public engine::DataAsset {
 public:
  float TotalStartHealth = 100;
  int Reward = 10;  // coins per hunted animal

  void fields(engine::Fields& f) override;
};

}  // namespace VelmorScripts
