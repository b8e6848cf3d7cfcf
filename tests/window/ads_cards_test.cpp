// The house-ads cards are really drawn in the window: an interstitial's panel over a shaded game,
// and a banner at its edge of the screen.
#include "content/content.h"
#include "engine/storage/storage.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "platform/ads_client.h"
#include "window_fixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using platform::AdsClient;

class AdsCardsWindow : public windowtest::WindowTest {
 protected:
  // A red screen under the ads, as the game below a card.
  void redGame() {
    auto& o = eng().createObject("Game");
    o.addComponent<engine::Canvas>();
    auto& bg = eng().createObject("Red", &o.transform());
    bg.addComponent<engine::UIRect>().set(Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0));
    bg.addComponent<engine::Image>().setColor(Vec4(1, 0, 0, 1));
  }
  engine::Rect rectOf(AdsClient& client, const char* path) {
    engine::Transform* t = client.transform().find(path);
    return t ? engine::uiScreenRect(t->object()) : engine::Rect{};
  }
};

TEST_F(AdsCardsWindow, AnInterstitialShadesTheGameUnderItsPanelAndABannerSitsAtItsEdge) {
  ASSERT_TRUE(content::registerContent(eng()));
  eng().service<engine::Storage>().prefs().setInt(AdsClient::kConsentKey,
                                                  static_cast<int>(platform::AdConsent::Allowed));
  redGame();
  auto& client = AdsClient::create(eng());
  auto settings = eng().assets().load<platform::AdsSettings>(AdsClient::kSettingsAsset);
  ASSERT_TRUE(settings);
  client.initialize(*settings, false, platform::StorePlatform::GooglePlay);
  platform::BannerView top(platform::BannerSize::Small, platform::BannerPosition::Top);
  client.showBanner(top, AdsClient::kMainMenuPlacement);
  frame(2);
  engine::Rect banner = rectOf(client, ("AdsCanvas/Banner" + std::to_string(top.id())).c_str());
  ASSERT_GT(banner.width, 0);
  EXPECT_NEAR(banner.yMax(), window().drawableHeight(), 1);  // at the top edge
  auto before = capture();
  const Vec3 panelColour(26, 33, 28);
  EXPECT_TRUE(windowtest::near(pixel(before, static_cast<int>(banner.x) + 2, static_cast<int>(banner.y) + 2),
                               panelColour, 10));
  EXPECT_TRUE(windowtest::near(pixel(before, 2, 2), Vec3(255, 0, 0)));  // no card: the game as it is

  client.loadInterstitial();
  client.showInterstitial(AdsClient::kDefaultPlacement);
  frame(2);
  engine::Rect panel = rectOf(client, "AdsCanvas/InterstitialCard/Panel");
  ASSERT_GT(panel.width, 0);
  auto shown = capture();
  EXPECT_TRUE(windowtest::near(pixel(shown, static_cast<int>(panel.x) + 3, static_cast<int>(panel.y) + 3),
                               panelColour, 10));
  Vec3 shaded = pixel(shown, 2, 2);
  EXPECT_GT(shaded.x, 40);  // the game, shaded
  EXPECT_LT(shaded.x, 110);
}

}  // namespace
