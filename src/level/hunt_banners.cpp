/*
 * Hides three kinds of banner through the shared handler, and does nothing without that handler or
 * an ad client.
 */
#include "level/hunt_banners.h"

#include "ads/BannerAdsHandler.h"
#include "platform/ads_client.h"

namespace level {

void hideHuntBanners(engine::Engine& engine) {
  auto* banners = ads::BannerAdsHandler::Instance.get();
  if (!banners || !platform::AdsClient::find(engine)) return;
  banners->HideSmallBanner();
  banners->HideRectangleBanner();
  banners->HideBanner();
}

}  // namespace level
