// The ad points: what each wrapper operation asks of the ad service, that they do nothing without
// one, that the run keeps one BannerAdsHandler, and that the start-up scene brings the service up.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "ads/AdsCallHandler.h"
#include "ads/BannerAdsHandler.h"
#include "ads/EnumAdDisplayPoints.h"
#include "ads_fixture.h"

namespace {

using platform::AdEvent;
using platform::AdKind;
using platform::AdsClient;
using VelmorScripts::AdsCallHandler;
using VelmorScripts::EnumAdDisplayPoints;

// Both wrappers are added with no ad service present, so each test decides whether and when one
// exists. They have not started yet when a test begins; that takes a step().
class AdPoints : public adstest::AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    auto& o = eng().createObject("Ads");
    banners = &o.addComponent<ads::BannerAdsHandler>();
    calls = &o.addComponent<AdsCallHandler>();
  }
  ads::BannerAdsHandler* banners = nullptr;
  AdsCallHandler* calls = nullptr;
};

// One row of the table. The event fields are compared with the last entry of the client's history,
// so a row that causes several events states only the final one.
struct PointCase {
  const char* name;
  std::function<void(ads::BannerAdsHandler&, AdsCallHandler&)> act;
  AdEvent::Type type;
  AdKind kind;
  const char* placement;
  // Banner slots shown afterwards: BannerAdsHandler's 1, 2, 3 and AdsCallHandler's.
  std::vector<bool> shown;
  const char* logged;  // an info line the operation writes, or nullptr
};

TEST_F(AdPoints, EachPointAsksForItsAd) {
  const auto P = EnumAdDisplayPoints::GamePause;
  const std::vector<PointCase> cases = {
      {"SmallBanner",
       [](auto& b, auto&) { b.SmallBanner(); },
       AdEvent::Type::Shown,
       AdKind::Banner,
       "MainMenu",
       {true, false, false, false},
       "SHOW BANNER"},
      {"RectangleBanner",
       [](auto& b, auto&) { b.RectangleBanner(); },
       AdEvent::Type::Shown,
       AdKind::Banner,
       "MainMenu",
       {false, true, false, false},
       "SHOW BANNER"},
      {"RectangleBanner2",
       [](auto& b, auto&) { b.RectangleBanner2(); },
       AdEvent::Type::Shown,
       AdKind::Banner,
       "MainMenu",
       {false, false, true, false},
       nullptr},
      {"HideBanner keeps slot 3",
       [](auto& b, auto&) {
         // All three slots are filled first, so the expected flags show which ones HideBanner
         // clears: 1 and 2, but not 3. The history still ends with the third banner's Shown, as
         // hiding adds no event after it.
         b.SmallBanner(), b.RectangleBanner(), b.RectangleBanner2();
         b.HideBanner();
       },
       AdEvent::Type::Shown,
       AdKind::Banner,
       "MainMenu",
       {false, false, true, false},
       nullptr},
      {"HideRectangleBanner2",
       [](auto& b, auto&) {
         b.RectangleBanner2();
         b.HideRectangleBanner2();
       },
       AdEvent::Type::Shown,
       AdKind::Banner,
       "MainMenu",
       {false, false, false, false},
       nullptr},
      {"AdsCallHandler banner",
       [P](auto&, auto& c) { c.ShowBanner(P); },
       AdEvent::Type::Shown,
       AdKind::Banner,
       "MainMenu",
       {false, false, false, true},
       "SHOW BANNER"},
      {"AdsCallHandler interstitial",
       [P](auto&, auto& c) {
         // The wrapper does not load an interstitial on demand, so the client is asked directly.
         // The next row leaves this call out and gets Failed.
         AdsClient::find(c.engine())->loadInterstitial();
         c.ShowInterstitial(P);
       },
       AdEvent::Type::Shown,
       AdKind::Interstitial,
       "DefaultPlacement",
       {false, false, false, false},
       nullptr},
      {"interstitial with none loaded",
       [P](auto&, auto& c) { c.ShowInterstitial(P); },
       AdEvent::Type::Failed,
       AdKind::Interstitial,
       "DefaultPlacement",
       {false, false, false, false},
       nullptr},
      {"AdsCallHandler rewarded video",
       [P](auto&, auto& c) {
         // The load completes within the call, so the video can be asked about and shown with no
         // frame in between.
         c.LoadRewardedVideoAd(P, {});
         EXPECT_TRUE(c.IsRewardedVideoAdAvailable(P));
         EXPECT_TRUE(c.ShowRewardedVideoAd(P));
       },
       AdEvent::Type::Shown,
       AdKind::Rewarded,
       "DefaultPlacement",
       {false, false, false, false},
       nullptr},
      {"rewarded video loads once",
       [P](auto&, auto& c) {
         c.LoadRewardedVideoAd(P, {});
         c.LoadRewardedVideoAd(P, {});
       },
       AdEvent::Type::Loaded,
       AdKind::Rewarded,
       "",
       {false, false, false, false},
       nullptr},
  };
  for (const PointCase& pc : cases) {
    SCOPED_TRACE(pc.name);
    // Each row restarts the engine, which is why content is registered again and the wrappers are
    // added anew instead of being taken from banners and calls.
    restartEngine();
    ASSERT_TRUE(content::registerContent(eng()));
    auto& client = startAds();
    auto& o = eng().createObject("Ads");
    auto& b = o.addComponent<ads::BannerAdsHandler>();
    auto& c = o.addComponent<AdsCallHandler>();
    // Cleared after the setup, so that pc.logged can match only a line written by the operation
    // itself.
    logs().clear();
    pc.act(b, c);
    // This has to be an ASSERT: back() on an empty history is undefined, so the test must stop
    // here.
    ASSERT_FALSE(client.history().empty());
    const AdEvent& last = client.history().back();
    EXPECT_EQ(last.type, pc.type);
    EXPECT_EQ(last.kind, pc.kind);
    EXPECT_EQ(last.placement, pc.placement);
    // All four slots are compared at once, so a banner that appears in the wrong slot fails as
    // surely as one that is missing.
    std::vector<bool> shown = {client.bannerShown(b.adsBannerView), client.bannerShown(b.adsBannerView2),
                               client.bannerShown(b.adsBannerView3), client.bannerShown(c.adsBannerView)};
    EXPECT_EQ(shown, pc.shown);
    // A nullptr makes no claim about the log; it does not mean that the operation logs nothing.
    if (pc.logged) {
      EXPECT_TRUE(logs().contains(pc.logged));
    }
    // A load while one is ready asks the provider for nothing more.
    EXPECT_LE(std::count_if(client.history().begin(), client.history().end(),
                            [](const AdEvent& e) { return e.type == AdEvent::Type::Loaded; }),
              1);
  }
}

TEST_F(AdPoints, WithoutTheServiceEveryPointDoesNothing) {
  const auto P = EnumAdDisplayPoints::LevelPass;
  banners->SmallBanner(), banners->RectangleBanner(), banners->RectangleBanner2(), banners->HideBanner();
  banners->initAds();
  calls->ShowBanner(P), calls->HideBanner(), calls->ShowInterstitial(P);
  calls->LoadRewardedVideoAd(P, {});
  EXPECT_FALSE(calls->IsRewardedVideoAdAvailable(P));
  // The callback itself fails the test, so a reward paid later, during the ten steps below, is
  // caught as well as one paid inside the call.
  EXPECT_FALSE(calls->ShowRewardedVideoAd(P, [] { ADD_FAILURE() << "paid without a video"; }));
  step(10);
  // Neither initAds nor the frames that followed may create a service on their own.
  EXPECT_EQ(AdsClient::find(eng()), nullptr);
  EXPECT_EQ(logs().count(engine::log::Level::Warning), 0);
  EXPECT_EQ(logs().count(engine::log::Level::Error), 0);
}

TEST_F(AdPoints, TheFirstHandlerOfTheRunInitialisesTheServiceOnItsNextFrame) {
  // The client is created before the first step, so it is already there when the handler starts.
  auto& client = AdsClient::create(eng());
  step();  // the handler starts
  EXPECT_EQ(ads::BannerAdsHandler::Instance.get(), banners);
  // Instance is set in the handler's first frame, but initialisation waits for the next one. Code
  // that runs in that first frame finds a client that is not ready.
  EXPECT_FALSE(client.initialized());
  step();
  EXPECT_TRUE(client.initialized());
  EXPECT_FALSE(client.failed());
  EXPECT_FALSE(client.testMode());
  EXPECT_EQ(client.store(), platform::StorePlatform::GooglePlay);

  // A handler that a later scene brings stays idle and the run keeps the first.
  eng().registerScene(
      "Next", 7, [](engine::Engine& e) { e.createObject("Ads2").addComponent<ads::BannerAdsHandler>(); });
  ASSERT_TRUE(eng().loadScene("Next"));
  step(3);
  auto all = eng().findAll<ads::BannerAdsHandler>();
  // Two handlers cover both halves of the rule: the first outlived the scene load, and the second
  // was not removed as a duplicate.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(ads::BannerAdsHandler::Instance.get(), banners);
  EXPECT_FALSE(eng().find("Ads2")->destroyed());
  EXPECT_EQ(AdsClient::find(eng()), &client);  // the service is kept across the load
  EXPECT_EQ(logs().count(engine::log::Level::Warning), 0);
}

TEST_F(AdPoints, AdsCallHandlerPublishesTheLastOneCreated) {
  EXPECT_EQ(AdsCallHandler::Instance(), calls);
  // No step lies between destroy and the check, so Instance() has to stop returning the handler at
  // once, not at the end of the frame.
  eng().destroy(calls->object());
  EXPECT_EQ(AdsCallHandler::Instance(), nullptr);
}

TEST_F(AdPoints, TheStartupSceneBringsTheServiceUpAndAsksForConsent) {
  ASSERT_TRUE(eng().loadScene(0));
  // Three frames are enough for a handler that starts in one frame and initialises the service in
  // the next.
  step(3);
  AdsClient* client = AdsClient::find(eng());
  ASSERT_NE(client, nullptr);
  EXPECT_TRUE(client->initialized());
  EXPECT_FALSE(client->failed());
  // No consent is stored here, because this test does not go through startAds, which writes
  // Allowed first by default. With an answer stored the dialog would stay away.
  EXPECT_TRUE(client->consentDialogShown());
  EXPECT_EQ(logs().count(engine::log::Level::Warning), 0);
  EXPECT_EQ(logs().count(engine::log::Level::Error), 0);
  // Building the start-up scene again keeps the one service of the run.
  ASSERT_TRUE(eng().loadScene(0));
  step(3);
  EXPECT_EQ(eng().findAll<AdsClient>().size(), 1u);
}

}  // namespace
