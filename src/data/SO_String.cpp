/*
 * Stores a text under the asset's name; a load replaces Value even when nothing was saved, so
 * unsaved changes are lost.
 */
#include "data/SO_String.h"

#include "data/value_store.h"

namespace VelmorScripts {

void SO_String::fields(engine::Fields& f) {
  ENGINE_FIELD(f, Value);
  ENGINE_FIELD(f, startValue);
}

void SO_String::FncSaveData() { data::saveStore().saveString(name(), Value); }
void SO_String::FncLoadData() { Value = data::saveStore().loadString(name(), ""); }
void SO_String::FncResetData() { Value = startValue; }

}  // namespace VelmorScripts
