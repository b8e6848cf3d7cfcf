#include "data/SO_Value.h"

#include "data/value_store.h"

namespace VelmorScripts {

void SO_Value::fields(engine::Fields& f) {
  f("EnmValueType", EnmValueType);
  f("MinValue", MinValue);
  f("MaxValue", MaxValue);
  f("ValueRange", ValueRange);
  f("Value", Value);
  f("startValue", startValue);
  f("ValueBool", ValueBool);
  f("startValueBool", startValueBool);
  f("ValueInt", ValueInt);
  f("startValueInt", startValueInt);
  f("ValueFloat", ValueFloat);
  f("startValueFloat", startValueFloat);
  f("ValueString", ValueString);
  f("startValueString", startValueString);
}

void SO_Value::FncSaveData() { data::saveStore().saveFloat(name(), Value); }
void SO_Value::FncLoadData() { Value = data::saveStore().loadFloat(name(), 1); }
// The reset value is 1, not startValue: the designers' start values live in the typed pairs.
void SO_Value::FncResetData() { Value = 1; }

}  // namespace VelmorScripts
