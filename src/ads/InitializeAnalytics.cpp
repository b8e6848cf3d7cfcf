#include "ads/InitializeAnalytics.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace ads {

void InitializeAnalytics::onStart() {
  auto& analytics = engine().service<platform::AnalyticsClient>();
  // The answer comes on a later frame, and only while this component lives.
  analytics.checkAndFixDependenciesAsync(*this, [this](platform::DependencyStatus status) {
    if (status == platform::DependencyStatus::Available)
      app = engine().service<platform::AnalyticsClient>().defaultInstance();
    else
      engine::log::error("Could not resolve all analytics dependencies: {}", static_cast<int>(status));
  });
}

}  // namespace ads
