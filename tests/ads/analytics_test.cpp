// The local analytics: after its dependency check it writes event lines to its file in the data
// folder; switched off by the player it writes nothing; a link planted in the file's place is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/InitializeAnalytics.h"
#include "ads_fixture.h"
#include "platform/analytics_client.h"

namespace {

namespace fs = std::filesystem;
using platform::AnalyticsClient;

class Analytics : public adstest::AdsTest {
 protected:
  ads::InitializeAnalytics& startAnalytics() {
    auto& init = eng().createObject("Analytics").addComponent<ads::InitializeAnalytics>();
    step(2);  // it starts and asks; the answer comes at the next frame's start
    return init;
  }
  std::vector<nlohmann::json> lines() {
    std::vector<nlohmann::json> out;
    std::ifstream in(dataDir() / AnalyticsClient::kFileName);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
};

TEST_F(Analytics, WritesEventLinesInTheDataFolder) {
  auto& init = startAnalytics();
  ASSERT_NE(init.app, nullptr);
  EXPECT_EQ(fs::path(eng().service<AnalyticsClient>().filePath()), dataDir() / AnalyticsClient::kFileName);
  auto& client = startAds();
  client.loadInterstitial();
  client.showInterstitial(platform::AdsClient::kDefaultPlacement);
  auto l = lines();
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0]["event"], "session_start");
  EXPECT_EQ(l[1]["event"], "ad_loaded");
  EXPECT_EQ(l[2]["event"], "ad_shown");
  EXPECT_EQ(l[2]["params"]["kind"], "interstitial");
  EXPECT_EQ(l[2]["params"]["placement"], "DefaultPlacement");
  EXPECT_EQ(l[2]["time"].get<std::string>().size(), 20u);  // 2026-01-02T03:04:05Z
}

TEST_F(Analytics, SwitchedOffItWritesNothing) {
  auto& init = startAnalytics();
  ASSERT_NE(init.app, nullptr);
  auto& analytics = eng().service<AnalyticsClient>();
  analytics.setEnabled(false);
  analytics.logEvent("level_start");
  EXPECT_EQ(lines().size(), 1u);  // only the session start of before

  // The choice is kept: the next run's check says so, once, and nothing is written.
  restartEngine();
  ASSERT_TRUE(content::registerContent(eng()));
  auto& again = startAnalytics();
  EXPECT_EQ(again.app, nullptr);
  EXPECT_EQ(logs().count(engine::log::Level::Error, "Could not resolve all analytics dependencies: 1"), 1);
  eng().service<AnalyticsClient>().logEvent("level_start");
  EXPECT_EQ(lines().size(), 1u);

  // Switched on again, it writes from then on.
  eng().service<AnalyticsClient>().setEnabled(true);
  EXPECT_TRUE(eng().service<AnalyticsClient>().enabled());
  eng().service<AnalyticsClient>().logEvent("level_start");
  auto l = lines();
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[1]["event"], "session_start");
  EXPECT_EQ(l[2]["event"], "level_start");
}

TEST_F(Analytics, ALinkInTheFilesPlaceIsRefused) {
  testsupport::TempFolder elsewhere;
  const fs::path target = elsewhere.path() / "stolen.log";
  fs::create_symlink(target, dataDir() / AnalyticsClient::kFileName);
  auto& init = startAnalytics();
  EXPECT_EQ(init.app, nullptr);
  EXPECT_EQ(logs().count(engine::log::Level::Error, "Could not resolve all analytics dependencies: 2"), 1);
  eng().service<AnalyticsClient>().logEvent("level_start");
  EXPECT_FALSE(fs::exists(target));
}

}  // namespace
