/*
 * Names the two tuning values an animal asset carries, for the field visitor.
 */
#include "data/SO_Animal.h"

namespace VelmorScripts {

void SO_Animal::fields(engine::Fields& f) {
  ENGINE_FIELD(f, TotalStartHealth);
  ENGINE_FIELD(f, Reward);
}

}  // namespace VelmorScripts
