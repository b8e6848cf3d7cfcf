#include "data/SO_Float.h"

#include <algorithm>

#include "data/value_store.h"

namespace VelmorScripts {

void ValueRangeLimits::fields(engine::Fields& f) {
  ENGINE_FIELD(f, LowerLimit);
  ENGINE_FIELD(f, UpperLimit);
}

void SO_Float::fields(engine::Fields& f) {
  ENGINE_FIELD(f, Value);
  ENGINE_FIELD(f, ValueRange);
  ENGINE_FIELD(f, startValue);
}

void SO_Float::FncSaveData() { data::saveStore().saveFloat(name(), Value); }
void SO_Float::FncLoadData() { Value = data::saveStore().loadFloat(name(), startValue); }
void SO_Float::FncResetData() { Value = startValue; }

void SO_Float::ChangeValue(float val) {
  // max then min (not std::clamp): a designer range with the limits swapped must not be undefined.
  Value = std::min(std::max(val, ValueRange.LowerLimit), ValueRange.UpperLimit);
}

}  // namespace VelmorScripts
