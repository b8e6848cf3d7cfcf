// Consent: asked once in a dialog, stored, changeable from a settings screen; "No ads" stops banners
// and interstitials but leaves rewarded cards, which the player asks for, available.
#include <gtest/gtest.h>

#include "ads_fixture.h"

namespace {

using platform::AdConsent;
using platform::AdEvent;
using platform::AdKind;
using platform::HouseAdCard;

class Consent : public adstest::AdsTest {
 protected:
  const AdEvent& last() { return platform::AdsClient::find(eng())->history().back(); }
};

TEST_F(Consent, IsAskedOnceAndKept) {
  auto& client = startAds(AdConsent::Unasked);
  ASSERT_TRUE(client.consentDialogShown());
  EXPECT_EQ(client.consent(), AdConsent::Unasked);
  // Nothing is assumed while the dialog waits.
  client.loadInterstitial();
  client.showInterstitial(platform::AdsClient::kDefaultPlacement);
  EXPECT_EQ(last().type, AdEvent::Type::Failed);
  EXPECT_EQ(last().reason, "no consent");
  EXPECT_EQ(HouseAdCard::find(eng(), AdKind::Interstitial), nullptr);

  engine::Button* no = button("AdsCanvas/ConsentDialog/Panel/NoAds");
  ASSERT_NE(no, nullptr);
  EXPECT_TRUE(no->click());
  step();
  EXPECT_FALSE(client.consentDialogShown());
  EXPECT_EQ(storedConsent(), static_cast<int>(AdConsent::NoAds));

  // The next run reads the answer and does not ask again.
  restartEngine();
  ASSERT_TRUE(content::registerContent(eng()));
  auto& again = startAds(AdConsent::Unasked);
  EXPECT_FALSE(again.consentDialogShown());
  EXPECT_EQ(again.consent(), AdConsent::NoAds);

  // The settings screen changes it, and can ask again.
  again.setConsent(AdConsent::Allowed);
  EXPECT_EQ(storedConsent(), static_cast<int>(AdConsent::Allowed));
  again.askConsent();
  ASSERT_TRUE(again.consentDialogShown());
  ASSERT_NE(button("AdsCanvas/ConsentDialog/Panel/AllowAds"), nullptr);
  EXPECT_TRUE(button("AdsCanvas/ConsentDialog/Panel/AllowAds")->click());
  step();
  EXPECT_FALSE(again.consentDialogShown());
  EXPECT_EQ(again.consent(), AdConsent::Allowed);
  again.loadInterstitial();
  again.showInterstitial(platform::AdsClient::kDefaultPlacement);
  EXPECT_EQ(last().type, AdEvent::Type::Shown);
}

TEST_F(Consent, NoAdsStopsInterstitialsAndBannersButNotRewardedCards) {
  auto& client = startAds(AdConsent::Allowed);
  platform::BannerView slot;
  client.showBanner(slot, platform::AdsClient::kMainMenuPlacement);
  ASSERT_TRUE(client.bannerShown(slot));
  client.setConsent(AdConsent::NoAds);
  step();
  EXPECT_FALSE(client.bannerShown(slot));  // a shown banner goes with the answer

  client.showBanner(slot, platform::AdsClient::kMainMenuPlacement);
  EXPECT_FALSE(client.bannerShown(slot));
  client.loadInterstitial();
  client.showInterstitial(platform::AdsClient::kDefaultPlacement);
  EXPECT_EQ(last().reason, "no consent");
  EXPECT_EQ(HouseAdCard::find(eng(), AdKind::Interstitial), nullptr);

  client.loadRewardedVideo();
  ASSERT_TRUE(client.isRewardedVideoAvailable(platform::AdsClient::kDefaultPlacement));
  bool paid = false;
  ASSERT_TRUE(client.showRewardedVideo(platform::AdsClient::kDefaultPlacement, [&] { paid = true; }));
  stepSeconds(5.1f);
  EXPECT_TRUE(paid);
}

}  // namespace
