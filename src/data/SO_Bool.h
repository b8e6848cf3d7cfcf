#pragma once
// A shared truth value with a designer-set start value, saved in the save store under the asset's
// own name.
#include "engine/core/asset.h"

namespace VelmorScripts {

class SO_Bool : public engine::DataAsset {
 public:
  bool Value = false;

  void fields(engine::Fields& f) override;
  // Writes Value under the asset's name; a missing identifier loads false; reset restores startValue.
  void FncSaveData();
  void FncLoadData();
  void FncResetData();

  bool getStartValue() const { return startValue; }

 private:
  bool startValue = false;
};

}  // namespace VelmorScripts
