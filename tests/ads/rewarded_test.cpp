// The rewarded-video button pays its wired reward only when the player watches the video to its end:
// closing it early, clicking with none available or leaving the scene pays nothing.
#include <gtest/gtest.h>

#include "ads/AdsCallHandler.h"
#include "ads/BtnRewardedAd.h"
#include "ads_fixture.h"

namespace {

using platform::AdEvent;
using platform::AdKind;
using platform::HouseAdCard;
using VelmorScripts::BtnRewardedAd;

class RewardedButton : public adstest::AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    client = &startAds();
    eng().createObject("Ads").addComponent<VelmorScripts::AdsCallHandler>();
    auto& o = eng().createObject("WatchAd");
    button = &o.addComponent<engine::Button>();
    btn = &o.addComponent<BtnRewardedAd>();
    btn->enmAdDisplayPoint = VelmorScripts::EnumAdDisplayPoints::LevelPass;
    btn->clickEvents.add([this] { order += "click "; });
    btn->rewardCompleteEvents.add([this] {
      order += "reward ";
      ++rewards;
    });
    step();  // the button starts and preloads a video
  }
  int count(AdEvent::Type type) const {
    int n = 0;
    for (const AdEvent& e : client->history()) n += e.type == type && e.kind == AdKind::Rewarded;
    return n;
  }
  platform::AdsClient* client = nullptr;
  engine::Button* button = nullptr;
  BtnRewardedAd* btn = nullptr;
  std::string order;
  int rewards = 0;
};

TEST_F(RewardedButton, PaysWhenTheVideoIsWatchedToItsEnd) {
  EXPECT_EQ(btn->myButton(), button);
  btn->EnableDisableDependingOnAdAvailability();
  EXPECT_TRUE(button->interactable());
  ASSERT_TRUE(button->click());
  EXPECT_EQ(order, "click ");
  EXPECT_EQ(logs().count(engine::log::Level::Error, "PerformAction().Reward Player: 500"), 1);
  ASSERT_NE(HouseAdCard::find(eng(), AdKind::Rewarded), nullptr);
  stepSeconds(4.9f);
  EXPECT_EQ(rewards, 0);
  stepSeconds(0.2f);
  EXPECT_EQ(order, "click reward ");
  EXPECT_EQ(count(AdEvent::Type::Completed), 1);
  EXPECT_EQ(logs().count(engine::log::Level::Error, "RewardAdCompleted().Reward Player: 500"), 1);
  step();
  EXPECT_EQ(HouseAdCard::find(eng(), AdKind::Rewarded), nullptr);
  // The video is used: the button goes grey until another is loaded, and a click then pays nothing.
  btn->EnableDisableDependingOnAdAvailability();
  EXPECT_FALSE(button->interactable());
  btn->PerformAction();
  stepSeconds(6);
  EXPECT_EQ(rewards, 1);
}

TEST_F(RewardedButton, ClosingEarlyPaysNothing) {
  ASSERT_TRUE(button->click());
  stepSeconds(2);
  HouseAdCard* card = HouseAdCard::find(eng(), AdKind::Rewarded);
  ASSERT_NE(card, nullptr);
  engine::Button* close = closeButton(*card);
  ASSERT_NE(close, nullptr);
  EXPECT_TRUE(close->click());  // a rewarded card may be left at any moment
  stepSeconds(6);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(order, "click ");
  EXPECT_EQ(count(AdEvent::Type::Completed), 0);
  EXPECT_EQ(count(AdEvent::Type::Closed), 1);
  EXPECT_FALSE(client->adShowing());
}

TEST_F(RewardedButton, LeavingTheSceneDuringTheVideoPaysNothingAndBreaksNothing) {
  ASSERT_TRUE(button->click());
  stepSeconds(1);
  eng().destroy(btn->object());
  stepSeconds(5);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(count(AdEvent::Type::Completed), 1);  // the video ran on; its reward had no one to pay
  EXPECT_EQ(logs().count(engine::log::Level::Warning), 0);
}

TEST_F(RewardedButton, WithoutAVideoTheClickPaysNothing) {
  restartEngine();
  ASSERT_TRUE(content::registerContent(eng()));
  auto& o = eng().createObject("WatchAd");
  auto& b = o.addComponent<engine::Button>();
  auto& r = o.addComponent<BtnRewardedAd>();
  int paid = 0;
  r.rewardCompleteEvents.add([&] { ++paid; });
  step();
  r.EnableDisableDependingOnAdAvailability();
  EXPECT_FALSE(b.interactable());
  r.PerformAction();  // no handler, no service
  stepSeconds(6);
  EXPECT_EQ(paid, 0);
}

}  // namespace
