#pragma once
// The ads fixture: the game's content registered, the shipped ad settings, and an ad service
// (house-ads provider unless a test brings its own) on a fresh data folder.
#include <memory>
#include <string>

#include "content/content.h"
#include "engine/core/engine.h"
#include "engine/storage/storage.h"
#include "engine/ui/controls.h"
#include "platform/ads_client.h"
#include "platform/house_ads.h"
#include "support/engine_test.h"

namespace adstest {

class AdsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(content::registerContent(eng()));
  }
  std::shared_ptr<platform::AdsSettings> settings() {
    return eng().assets().load<platform::AdsSettings>(platform::AdsClient::kSettingsAsset).weak().lock();
  }
  // The ad service, initialised with the shipped settings; `consent` stored first unless Unasked.
  platform::AdsClient& startAds(platform::AdConsent consent = platform::AdConsent::Allowed,
                                std::unique_ptr<platform::AdProvider> provider = nullptr) {
    if (consent != platform::AdConsent::Unasked)
      eng().service<engine::Storage>().prefs().setInt(platform::AdsClient::kConsentKey,
                                                      static_cast<int>(consent));
    auto& client = platform::AdsClient::create(eng(), std::move(provider));
    client.initialize(*settings(), false, platform::StorePlatform::GooglePlay);
    return client;
  }
  // A button of the ad canvas by its path under the client's object.
  engine::Button* button(const std::string& path) {
    auto* client = platform::AdsClient::find(eng());
    engine::Transform* t = client ? client->transform().find(path) : nullptr;
    return t ? t->object().getComponent<engine::Button>() : nullptr;
  }
  engine::Button* closeButton(platform::HouseAdCard& card) {
    engine::Transform* t = card.transform().find("Panel/Close");
    if (!t) t = card.transform().find("Close");
    return t ? t->object().getComponent<engine::Button>() : nullptr;
  }
  int storedConsent() {
    return eng().service<engine::Storage>().prefs().getInt(platform::AdsClient::kConsentKey, -1);
  }
};

}  // namespace adstest
