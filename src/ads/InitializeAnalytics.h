#pragma once
// Starts the local analytics client when its scene starts: asks it to check its dependencies and,
// when every one is available, keeps its default application handle; any other answer is one
// error-level line with the status, and the game runs on without analytics.
#include <memory>

#include "engine/core/object.h"
#include "platform/analytics_client.h"

namespace ads {

class InitializeAnalytics : public engine::Component {
 public:
  std::shared_ptr<platform::AnalyticsApp> app;

  void onStart() override;
};

}  // namespace ads
