/*
 * Enters each class in the engine's tables so that it can be made from its name; it has to run
 * before anything asks for one of these by name.
 */
#include "ads/register_components.h"

#include "ads/AdsBootstrap.h"
#include "ads/AdsCallHandler.h"
#include "ads/AdsInitializer.h"
#include "ads/BannerAdsHandler.h"
#include "ads/BtnRewardedAd.h"
#include "ads/InitializeAnalytics.h"
#include "engine/core/asset.h"
#include "engine/core/registry.h"
#include "platform/ads_client.h"

namespace ads {

void registerComponentClasses() {
  using engine::ComponentClasses;
  ComponentClasses::registerClass<BannerAdsHandler>();
  ComponentClasses::registerClass<VelmorScripts::AdsCallHandler>();
  ComponentClasses::registerClass<VelmorScripts::BtnRewardedAd>();
  ComponentClasses::registerClass<InitializeAnalytics>();
  ComponentClasses::registerClass<AdsBootstrap>();
  ComponentClasses::registerClass<AdsInitializer>();
  ComponentClasses::registerClass<platform::AdsClient>();
  // This one is an asset, not a component, so it goes to the asset store, through which
  // BannerAdsHandler::initAds loads it.
  engine::AssetStore::registerClass<platform::AdsSettings>();
}

}  // namespace ads
