#pragma once
// A shared text with a designer-set start value, saved in the save store under the asset's own name.
#include <string>

#include "engine/core/asset.h"

namespace VelmorScripts {

class SO_String : public engine::DataAsset {
 public:
  std::string Value;

  void fields(engine::Fields& f) override;
  // A missing identifier loads the empty text; reset restores startValue.
  void FncSaveData();
  void FncLoadData();
  void FncResetData();

  const std::string& getStartValue() const { return startValue; }

 private:
  std::string startValue;
};

}  // namespace VelmorScripts
