/*
 * Makes the first handler that starts persistent and lets it initialise the ad service one frame
 * later. The show and hide calls look the service up each time and differ only in which of the
 * three banner views they pass.
 */
#include "ads/BannerAdsHandler.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace ads {

void BannerAdsHandler::onStart() {
  if (Instance) return;  // the run's handler is already live: this one stays idle
  engine::log::debug("{}", object().name());
  // The object must survive scene loads, since Instance keeps naming it for the guard above in
  // later scenes.
  engine().keepOnLoad(object());
  Instance = engine::Ref<BannerAdsHandler>(this);
  startRoutine(initOnNextFrame());
}

engine::Routine BannerAdsHandler::initOnNextFrame() {
  // The routine waits here first, so initAds runs on a later frame than onStart.
  co_await engine::nextFrame();
  initAds();
}

void BannerAdsHandler::initAds() {
  platform::AdsClient* client = platform::AdsClient::find(engine());
  // Leaving before the load keeps a game without an ad service from loading, or logging as
  // missing, a settings asset it has no use for.
  if (!client) return;
  // A missing settings asset is logged by the load; without it there is no app key to start with.
  auto settings = engine().assets().load<platform::AdsSettings>(platform::AdsClient::kSettingsAsset);
  if (!settings) return;
  client->initialize(*settings, false, platform::StorePlatform::GooglePlay);
}

void BannerAdsHandler::show(const platform::BannerView& view) {
  if (auto* client = platform::AdsClient::find(engine()))
    client->showBanner(view, platform::AdsClient::kMainMenuPlacement);
}

void BannerAdsHandler::hide(const platform::BannerView& view) {
  if (auto* client = platform::AdsClient::find(engine())) client->hideBanner(view);
}

void BannerAdsHandler::SmallBanner() {
  engine::log::info("SHOW BANNER");
  show(adsBannerView);
}

void BannerAdsHandler::RectangleBanner() {
  engine::log::info("SHOW BANNER");
  show(adsBannerView2);
}

void BannerAdsHandler::RectangleBanner2() { show(adsBannerView3); }
void BannerAdsHandler::HideSmallBanner() { hide(adsBannerView); }
void BannerAdsHandler::HideRectangleBanner() { hide(adsBannerView2); }
void BannerAdsHandler::HideRectangleBanner2() { hide(adsBannerView3); }

void BannerAdsHandler::HideBanner() {
  hide(adsBannerView);
  hide(adsBannerView2);
}

void BannerAdsHandler::fields(engine::Fields&) {}

}  // namespace ads
