#include "data/SO_Animal.h"

namespace VelmorScripts {

void SO_Animal::fields(engine::Fields& f) {
  f("TotalStartHealth", TotalStartHealth);
  f("Reward", Reward);
}

}  // namespace VelmorScripts
