#pragma once
// A shared decimal bounded by a range (volumes in decibels, aiming sensitivity), saved in the save
// store under the asset's own name.
#include "engine/core/asset.h"

namespace VelmorScripts {

// The lower and upper limit of a decimal value (shared by SO_Float and SO_Value).
struct ValueRangeLimits {
  float LowerLimit = -90;
  float UpperLimit = 90;
  void fields(engine::Fields& f);
};

class SO_Float : public engine::DataAsset {
 public:
  float Value = 1;
  ValueRangeLimits ValueRange;

  void fields(engine::Fields& f) override;
  // A missing identifier loads startValue; reset restores startValue. Neither clamps.
  void FncSaveData();
  void FncLoadData();
  void FncResetData();
  // Value = val clamped to [ValueRange.LowerLimit, ValueRange.UpperLimit].
  void ChangeValue(float val);

  float getStartValue() const { return startValue; }

 private:
  float startValue = 1;
};

}  // namespace VelmorScripts
