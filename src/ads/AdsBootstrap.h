#pragma once
// A start-up step: waits initializationDelay real seconds when that is positive, and does nothing
// further (the ad service is initialised by BannerAdsHandler alone).
#include "engine/core/object.h"

namespace ads {

class AdsBootstrap : public engine::Component {
 public:
  float initializationDelay = 0;  // real seconds

  // Whether the wait is still running.
  bool waiting() const { return waiting_; }
  void onStart() override;
  void fields(engine::Fields& f) override;

 private:
  engine::Routine wait();
  bool waiting_ = false;
};

}  // namespace ads
