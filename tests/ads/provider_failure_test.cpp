// A provider that cannot start, or that fails while serving, is one warning; every ad point then
// does nothing and the game goes on.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ads/AdsCallHandler.h"
#include "ads/BannerAdsHandler.h"
#include "ads_fixture.h"

namespace {

using platform::AdEvent;
using platform::AdKind;
using platform::AdsClient;
using VelmorScripts::EnumAdDisplayPoints;

// Starts, then throws from every call that serves an ad.
class BrokenProvider : public platform::AdProvider {
 public:
  // This name turns up in the client's warning, "the broken provider failed".
  std::string name() const override { return "broken"; }
  bool start(AdsClient&, const platform::AdsSettings&, std::string&) override { return true; }
  bool load(AdKind, std::string&) override { return true; }
  bool present(AdKind, std::string_view, std::string&) override { throw std::runtime_error("network gone"); }
  // A banner is the first thing playEveryPoint asks for, so this throw comes before present() has
  // a chance to.
  void showBanner(const platform::BannerView&, std::string_view) override {
    throw std::runtime_error("network gone");
  }
  void hideBanner(const platform::BannerView&) override {}
  bool bannerShown(const platform::BannerView&) const override { return false; }
};

class ProviderFailure : public adstest::AdsTest {
 protected:
  // Every ad point of both wrappers, then a few seconds of play.
  void playEveryPoint() {
    auto& o = eng().createObject("Ads");
    auto& b = o.addComponent<ads::BannerAdsHandler>();
    auto& c = o.addComponent<VelmorScripts::AdsCallHandler>();
    const auto P = EnumAdDisplayPoints::LevelFail;
    b.SmallBanner(), b.RectangleBanner(), b.RectangleBanner2(), b.HideBanner();
    c.ShowBanner(P), c.HideBanner();
    // A client must exist before playEveryPoint is called, since the result of find() is used
    // directly.
    AdsClient::find(eng())->loadInterstitial();
    c.ShowInterstitial(P);
    c.LoadRewardedVideoAd(P, {});
    c.ShowRewardedVideoAd(P, [] { ADD_FAILURE() << "paid without a video"; });
    // A rewarded card pays after about 5 s, so six seconds give a wrongly pending reward time to
    // reach the failing callback.
    stepSeconds(6);
  }
};

TEST_F(ProviderFailure, AProviderThatCannotStartIsOneWarning) {
  // A copy is changed, because settings() hands out the shared asset and others that hold it would
  // see the new key.
  auto bad = std::make_shared<platform::AdsSettings>(*settings());
  bad->appKey = "not-a-key";
  auto& client = AdsClient::create(eng());
  client.initialize(*bad, false, platform::StorePlatform::GooglePlay);
  EXPECT_TRUE(client.failed());
  // No consent was stored, so a working provider would have led to the dialog. After a failed
  // start there is nothing to ask about.
  EXPECT_FALSE(client.consentDialogShown());
  playEveryPoint();
  // One warning covers the initialisation and all the calls after it: the failure is reported
  // once, not at each ad point.
  EXPECT_EQ(logs().count(engine::log::Level::Warning), 1);
  EXPECT_TRUE(logs().contains("the house-ads provider did not start"));
  EXPECT_EQ(logs().count(engine::log::Level::Error), 0);
  for (const AdEvent& e : client.history()) EXPECT_NE(e.type, AdEvent::Type::Shown);
  EXPECT_FALSE(client.adShowing());
}

TEST_F(ProviderFailure, AListenerThatRetriesEveryFailureCannotLoop) {
  auto bad = std::make_shared<platform::AdsSettings>(*settings());
  bad->appKey.clear();
  auto& client = AdsClient::create(eng());
  client.initialize(*bad, false, platform::StorePlatform::GooglePlay);
  auto& o = eng().createObject("Hunt");
  auto& owner = o.addComponent<engine::UIRect>();
  int retries = 0;
  // The hunt's rule, "after an interstitial was shown or failed, load the next one", taken too far.
  client.subscribe(owner, [&](const AdEvent& e) {
    // Each failure asks for another load and show, which fail in turn and call this listener again
    // from inside itself, so the calls nest until the client cuts them off.
    if (e.type == AdEvent::Type::Failed || e.type == AdEvent::Type::LoadFailed) {
      ++retries;
      client.loadInterstitial();
      client.showInterstitial(AdsClient::kDefaultPlacement);
    }
  });
  client.showInterstitial(AdsClient::kDefaultPlacement);
  EXPECT_GT(retries, 0);
  // The limit is checked against the total number of retries, not only their depth, although each
  // failure makes two further requests.
  EXPECT_LE(retries, AdsClient::kMaxNestedEvents);
  // The extra frames show that neither the loop nor its warning comes back later.
  step(3);
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "nested too deep"), 1);
}

TEST_F(ProviderFailure, AProviderThatThrowsWhileServingIsOneWarning) {
  auto& client = startAds(platform::AdConsent::Allowed, std::make_unique<BrokenProvider>());
  // start() returned true, so the failed state checked below can only come from serving. One throw
  // is enough to set it, and the later calls add no warning.
  EXPECT_FALSE(client.failed());
  playEveryPoint();
  EXPECT_TRUE(client.failed());
  EXPECT_EQ(logs().count(engine::log::Level::Warning), 1);
  EXPECT_TRUE(logs().contains("the broken provider failed (network gone)"));
  EXPECT_EQ(logs().count(engine::log::Level::Error), 0);
}

}  // namespace
