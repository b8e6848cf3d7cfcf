/*
 * Keeps a whole number in the save store under the asset's name, so two of these assets with the
 * same name would share one saved number.
 */
#include "data/SO_Int.h"

#include "data/value_store.h"

namespace VelmorScripts {

void SO_Int::fields(engine::Fields& f) {
  ENGINE_FIELD(f, Value);
  ENGINE_FIELD(f, startValue);
}

void SO_Int::FncSaveData() { data::saveStore().saveInt(name(), Value); }
void SO_Int::FncLoadData() { Value = data::saveStore().loadInt(name(), 1); }
void SO_Int::FncResetData() { Value = startValue; }

}  // namespace VelmorScripts
