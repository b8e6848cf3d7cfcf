#pragma once
// The first generation's persistent ad wrapper: the first one started in a run initialises the ad
// service on its next frame and owns three banner slots for the rest of the run; one that a later
// scene brings does nothing. Every operation does nothing when the game has no ad service.
// All operations are complete.
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "platform/ads_client.h"

namespace ads {

class BannerAdsHandler : public engine::Component {
 public:
  // The one live handler (empty until the first one starts).
  static inline engine::Ref<BannerAdsHandler> Instance;

  // Slot 1 the small banner, slot 2 the rectangle banner, slot 3 the second rectangle banner.
  platform::BannerView adsBannerView{platform::BannerSize::Small, platform::BannerPosition::Top};
  platform::BannerView adsBannerView2{platform::BannerSize::Rectangle, platform::BannerPosition::BottomLeft};
  platform::BannerView adsBannerView3{platform::BannerSize::Rectangle, platform::BannerPosition::BottomRight};

  // Slot 1 / slot 2 (each logging "SHOW BANNER") / slot 3 at the main-menu placement.
  void SmallBanner();
  void RectangleBanner();
  void RectangleBanner2();
  void HideSmallBanner();
  void HideRectangleBanner();
  void HideRectangleBanner2();
  // Hides slot 1, then slot 2 (slot 3 stays).
  void HideBanner();
  // Initialises the ad service with the app key of the "AdsSettings" asset, test mode off, for the
  // Google Play store; consent is the player's stored answer (asked when there is none).
  void initAds();

  void onStart() override;
  void fields(engine::Fields& f) override;

 private:
  engine::Routine initOnNextFrame();
  void show(const platform::BannerView& view);
  void hide(const platform::BannerView& view);
};

}  // namespace ads
