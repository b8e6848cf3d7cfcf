/*
 * Moves one truth value between the asset and the save store; the asset's name is the key, so a
 * renamed asset no longer finds its saved value.
 */
#include "data/SO_Bool.h"

#include "data/value_store.h"

namespace VelmorScripts {

void SO_Bool::fields(engine::Fields& f) {
  ENGINE_FIELD(f, Value);
  ENGINE_FIELD(f, startValue);
}

void SO_Bool::FncSaveData() { data::saveStore().saveBool(name(), Value); }
void SO_Bool::FncLoadData() { Value = data::saveStore().loadBool(name(), false); }
void SO_Bool::FncResetData() { Value = startValue; }

}  // namespace VelmorScripts
