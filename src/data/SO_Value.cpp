#include "data/SO_Value.h"

#include "data/value_store.h"

namespace VelmorScripts {

void SO_Value::fields(engine::Fields& f) {
  ENGINE_FIELD(f, EnmValueType);
  ENGINE_FIELD(f, MinValue);
  ENGINE_FIELD(f, MaxValue);
  ENGINE_FIELD(f, ValueRange);
  ENGINE_FIELD(f, Value);
  ENGINE_FIELD(f, startValue);
  ENGINE_FIELD(f, ValueBool);
  ENGINE_FIELD(f, startValueBool);
  ENGINE_FIELD(f, ValueInt);
  ENGINE_FIELD(f, startValueInt);
  ENGINE_FIELD(f, ValueFloat);
  ENGINE_FIELD(f, startValueFloat);
  ENGINE_FIELD(f, ValueString);
  ENGINE_FIELD(f, startValueString);
}

void SO_Value::FncSaveData() { data::saveStore().saveFloat(name(), Value); }
void SO_Value::FncLoadData() { Value = data::saveStore().loadFloat(name(), 1); }
// The reset value is 1, not startValue: the designers' start values live in the typed pairs.
void SO_Value::FncResetData() { Value = 1; }

}  // namespace VelmorScripts
