#pragma once
// A general value asset: a type tag says which of its typed pairs is meant. Only the decimal
// `Value` is saved (under the asset's own name) and reset; the typed pairs stay as they are.
#include <string>

#include "data/EnumValueTypes.h"
#include "data/SO_Float.h"
#include "engine/core/asset.h"

namespace VelmorScripts {

class SO_Value : public engine::DataAsset {
 public:
  EnumValueTypes EnmValueType = EnumValueTypes::None;
  float MinValue = 1;
  float MaxValue = 5;
  ValueRangeLimits ValueRange;
  float Value = 1;
  float startValue = 1;
  bool ValueBool = false;
  bool startValueBool = false;
  int ValueInt = 1;
  int startValueInt = 1;
  float ValueFloat = 1;
  float startValueFloat = 1;
  std::string ValueString;
  std::string startValueString;

  void fields(engine::Fields& f) override;
  // Saves Value as a decimal; a missing identifier loads 1; reset sets Value to 1.
  void FncSaveData();
  void FncLoadData();
  void FncResetData();

  bool IsValueTypeBool() const { return EnmValueType == EnumValueTypes::Bool; }
  bool IsValueTypeInt() const { return EnmValueType == EnumValueTypes::Int; }
  bool IsValueTypeFloat() const { return EnmValueType == EnumValueTypes::Float; }
  bool IsValueTypeString() const { return EnmValueType == EnumValueTypes::String; }
};

}  // namespace VelmorScripts
