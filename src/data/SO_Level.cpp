#include "data/SO_Level.h"

namespace VelmorScripts {

void SO_Level::fields(engine::Fields& f) {
  f("SoAnimal", SoAnimal);
  f("Reward", Reward);
  f("TotalAnimals", TotalAnimals);
  f("Description", Description);
  f("TimeBased", TimeBased);
  f("TotalTime", TotalTime);
}

}  // namespace VelmorScripts
