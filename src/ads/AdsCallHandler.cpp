/*
 * Forwards banner, interstitial and rewarded-video requests to the ad service. client() looks the
 * service up on every call, so no pointer to it is kept here, and a null result turns the request
 * into a no-op or a false answer.
 */
#include "ads/AdsCallHandler.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace VelmorScripts {

using platform::AdsClient;

void AdsCallHandler::onCreate() { instance = engine::Ref<AdsCallHandler>(this); }

AdsClient* AdsCallHandler::client() const { return AdsClient::find(engine()); }

void AdsCallHandler::ShowBanner(EnumAdDisplayPoints) {
  engine::log::info("SHOW BANNER");
  if (auto* c = client()) c->showBanner(adsBannerView, AdsClient::kMainMenuPlacement);
}

void AdsCallHandler::HideBanner() {
  if (auto* c = client()) c->hideBanner(adsBannerView);
}

void AdsCallHandler::ShowInterstitial(EnumAdDisplayPoints) {
  if (auto* c = client()) c->showInterstitial(AdsClient::kDefaultPlacement);
}

bool AdsCallHandler::IsRewardedVideoAdAvailable(EnumAdDisplayPoints) const {
  auto* c = client();
  return c && c->isRewardedVideoAvailable(AdsClient::kDefaultPlacement);
}

void AdsCallHandler::LoadRewardedVideoAd(EnumAdDisplayPoints index, const std::function<void()>&) {
  auto* c = client();
  // With a video already available no new load is requested, so callers may repeat this freely.
  if (c && !IsRewardedVideoAdAvailable(index)) c->loadRewardedVideo();
}

bool AdsCallHandler::ShowRewardedVideoAd(EnumAdDisplayPoints index, std::function<void()> onWatchedToEnd) {
  auto* c = client();
  if (!c || !IsRewardedVideoAdAvailable(index)) return false;
  // The callback moves on to the service here and the service's own answer is returned; on the
  // early return above it is dropped unrun.
  return c->showRewardedVideo(AdsClient::kDefaultPlacement, std::move(onWatchedToEnd));
}

void AdsCallHandler::fields(engine::Fields& f) {
  ENGINE_FIELD(f, loadRewardAdAtStart);
  ENGINE_FIELD(f, sceneIndex);
}

}  // namespace VelmorScripts
