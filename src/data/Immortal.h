#pragma once
// Keeps a designer-chosen object alive across scene loads, one per SingletonId: the first object
// with an id survives, copies with the same id that later scenes bring destroy themselves at their
// scene start. The live ones are listed in the profile's Immortals.
#include <string>

#include "engine/core/object.h"

namespace VelmorScripts {

class Immortal : public engine::Component {
 public:
  std::string SingletonId;
  bool beImmortal = true;

  // Destroys this object when its id is empty or already kept; else keeps it across scene loads.
  void Immortalize();

  void fields(engine::Fields& f) override;
  void onStart() override;
  void onDestroy() override;
};

}  // namespace VelmorScripts
