#pragma once
// A shared whole number with a designer-set start value, saved in the save store under the asset's
// own name (the graphics quality level, reward defaults).
#include "engine/core/asset.h"

namespace VelmorScripts {

class SO_Int : public engine::DataAsset {
 public:
  int Value = 1;

  void fields(engine::Fields& f) override;
  // A missing identifier loads 1, whatever startValue is; reset restores startValue.
  void FncSaveData();
  void FncLoadData();
  void FncResetData();

  int getStartValue() const { return startValue; }

 private:
  int startValue = 1;
};

}  // namespace VelmorScripts
