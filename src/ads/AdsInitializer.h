#pragma once
// A start-up step: one second (game time) after its scene starts it runs InitializeStep, which does
// nothing (the ad service is initialised by BannerAdsHandler alone). initializationDelay is kept
// for the designers and not read.
#include "engine/core/object.h"

namespace ads {

class AdsInitializer : public engine::Component {
 public:
  float initializationDelay = 0;

  void InitializeStep() {}
  void onStart() override;
  void fields(engine::Fields& f) override;
  const engine::MessageTableBase* messageTable() const override;
};

}  // namespace ads
