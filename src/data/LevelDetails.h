#pragma once
// First-generation level descriptions: designer text and counts per level. No game logic reads it;
// it is loaded and saved like any other data asset.
#include <string>
#include <vector>

#include "engine/core/asset.h"

class LevelDetails : public engine::DataAsset {
 public:
  enum class Animal { Deer = 0, Lion = 1, Ibex = 2, Bear = 3, Crocodile = 4, both = 5 };

  struct Levels {
    std::string Levelno;
    int deers = 0;
    int lions = 0;
    std::string Description;
    Animal animal = Animal::Deer;
    void fields(engine::Fields& f);
  };

  std::vector<Levels> levels;

  void fields(engine::Fields& f) override;
};
