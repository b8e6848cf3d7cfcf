#pragma once
// One second-generation level: the animal kind it asks for, how many, the pass reward, the objective
// text typed at level start and an optional time limit (seconds, used when TimeBased).
#include <string>

#include "data/SO_Animal.h"
#include "engine/core/asset.h"

namespace VelmorScripts {

class SO_Level : public engine::DataAsset {
 public:
  engine::Ref<SO_Animal> SoAnimal;
  int Reward = 100;  // coins for passing the level
  int TotalAnimals = 0;
  std::string Description;
  bool TimeBased = false;
  float TotalTime = 0;

  void fields(engine::Fields& f) override;
};

}  // namespace VelmorScripts
