#pragma once
// The second generation's ad wrapper of a scene: one banner slot, interstitials and rewarded videos
// over the ad service (platform::AdsClient). Every operation does nothing (or answers false) when the
// game has no ad service. The index arguments are not read. All operations are complete.
#include <functional>

#include "ads/EnumAdDisplayPoints.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "platform/ads_client.h"

namespace VelmorScripts {

class AdsCallHandler : public engine::Component {
 public:
  // The handler created last (empty once it is destroyed).
  static inline engine::Ref<AdsCallHandler> instance;
  static AdsCallHandler* Instance() { return instance.get(); }

  bool loadRewardAdAtStart = false;  // not read
  int sceneIndex = 0;                // not read
  // A small banner at the bottom of the screen.
  platform::BannerView adsBannerView{platform::BannerSize::Small, platform::BannerPosition::Bottom};

  // Logs "SHOW BANNER" and shows the banner at the main-menu placement.
  void ShowBanner(EnumAdDisplayPoints index);
  void HideBanner();
  // Shows an interstitial at the default placement.
  void ShowInterstitial(EnumAdDisplayPoints index);
  bool IsRewardedVideoAdAvailable(EnumAdDisplayPoints index) const;
  // Asks the service to load a rewarded video when none is available; the callback is not kept.
  void LoadRewardedVideoAd(EnumAdDisplayPoints index,
                           const std::function<void()>& onRewardedAdCompleteMethod);
  // Shows a rewarded video at the default placement when one is available (else nothing) and returns
  // whether it did. `onWatchedToEnd` runs only if the player watches that video to its end.
  bool ShowRewardedVideoAd(EnumAdDisplayPoints index, std::function<void()> onWatchedToEnd = {});
  // No effect.
  void OnRewardedVideoCompleted() {}

  void onCreate() override;
  void fields(engine::Fields& f) override;

 private:
  platform::AdsClient* client() const;
};

}  // namespace VelmorScripts
