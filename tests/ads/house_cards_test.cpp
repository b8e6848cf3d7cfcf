// The house cards: banners and interstitials can be closed only once they have been up for 3 s (real
// time, also while the game is paused); unknown placements are refused; one ad shows at a time.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "engine/ui/graphic.h"

namespace {

using platform::AdEvent;
using platform::AdKind;
using platform::AdsClient;
using platform::HouseAdCard;

class HouseCards : public adstest::AdsTest {};

TEST_F(HouseCards, BannersAndInterstitialsCloseOnlyAfterThreeSeconds) {
  for (AdKind kind : {AdKind::Interstitial, AdKind::Banner}) {
    SCOPED_TRACE(platform::adKindName(kind));
    // A new engine for each kind keeps the paused time scale and the events of the first pass out
    // of the second.
    restartEngine();
    ASSERT_TRUE(content::registerContent(eng()));
    auto& client = startAds();
    platform::BannerView slot(platform::BannerSize::Rectangle, platform::BannerPosition::BottomLeft);
    if (kind == AdKind::Banner) {
      // A banner is shown without a load before it, while an interstitial has to be loaded first.
      client.showBanner(slot, AdsClient::kMainMenuPlacement);
    } else {
      client.loadInterstitial();
      client.showInterstitial(AdsClient::kDefaultPlacement);
    }
    eng().time().setScale(0);  // a paused game: the card's clock is real time
    HouseAdCard* card = HouseAdCard::find(eng(), kind);
    ASSERT_NE(card, nullptr);
    // The banner card holds its title directly, the interstitial inside a Panel child; closeButton
    // tries both places in the same way.
    auto* title = card->transform().find(kind == AdKind::Banner ? "Title" : "Panel/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->object().getComponent<engine::Label>()->text().empty());  // it promotes something
    engine::Button* close = closeButton(*card);
    ASSERT_NE(close, nullptr);
    // 2.9 s lies just under the limit and 2.9 + 0.15 = 3.05 s just over it, so the two rounds of
    // checks bracket the 3 s mark with room for frame lengths.
    stepSeconds(2.9f);
    EXPECT_FALSE(close->isInteractable());
    EXPECT_FALSE(close->click());
    // The card's own close() obeys the same limit as its button, so code cannot close a card early
    // either.
    EXPECT_FALSE(card->close());
    EXPECT_EQ(HouseAdCard::find(eng(), kind), card);
    stepSeconds(0.15f);
    EXPECT_TRUE(close->isInteractable());
    EXPECT_TRUE(close->click());
    step();
    EXPECT_EQ(HouseAdCard::find(eng(), kind), nullptr);
    EXPECT_FALSE(client.adShowing());
    if (kind == AdKind::Banner) {
      EXPECT_FALSE(client.bannerShown(slot));
    } else {
      EXPECT_EQ(client.history().back().type, AdEvent::Type::Closed);
    }
  }
}

TEST_F(HouseCards, OneAdAtATimeAndOnlyAtKnownPlacements) {
  auto& client = startAds();
  client.loadInterstitial();
  // A refused placement must not use up the loaded interstitial: the next show succeeds without
  // another load.
  client.showInterstitial("Nowhere");
  EXPECT_EQ(client.history().back().reason, "unknown placement");
  client.showInterstitial("0");  // the placement number 0 is a known placement
  EXPECT_EQ(client.history().back().type, AdEvent::Type::Shown);
  client.loadRewardedVideo();
  // The interstitial shown above is still up, and that alone blocks the video.
  EXPECT_FALSE(client.showRewardedVideo(AdsClient::kDefaultPlacement));
  EXPECT_EQ(client.history().back().reason, "another ad is showing");
  EXPECT_TRUE(client.isRewardedVideoAvailable(AdsClient::kDefaultPlacement));  // kept for later
}

TEST_F(HouseCards, SubscribersHearEventsWhileTheyLive) {
  auto& client = startAds();
  auto& listener = eng().createObject("Listener");
  // The UIRect is here only to own the subscription, which ends with it.
  auto& owner = listener.addComponent<engine::UIRect>();
  std::vector<AdEvent::Type> heard;
  client.subscribe(owner, [&](const AdEvent& e) { heard.push_back(e.type); });
  client.loadInterstitial();
  client.showInterstitial(AdsClient::kDefaultPlacement);
  EXPECT_EQ(heard, (std::vector<AdEvent::Type>{AdEvent::Type::Loaded, AdEvent::Type::Shown}));
  eng().destroy(listener);
  stepSeconds(3.1f);
  // After 3.1 s the card may close, which makes a Closed event. The count staying at 2 shows that
  // the subscription went with its owner.
  HouseAdCard::find(eng(), AdKind::Interstitial)->close();
  EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
