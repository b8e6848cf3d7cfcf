#pragma once
// The house-ads provider: offline ads that promote the game's own modes and rifles (the settings'
// promotions, in turn), drawn as cards on the ad service's canvas. Banners and interstitials carry a
// close button that works once they have been up for the settings' closeAfterSeconds (3 s); a
// rewarded "video" is a card counting down the settings' rewardedSeconds (5 s) that completes only
// when it runs to its end, and that the player may close at any moment for no reward. Times are
// real seconds (ads run while the game is paused). It starts only with a well-formed app key.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "platform/ads_client.h"

namespace engine {
class Engine;
}

namespace platform {

// One card on screen; destroyed with its object when it closes.
class HouseAdCard : public engine::Component {
 public:
  // The live card of `kind` (banners: the first), or nullptr.
  static HouseAdCard* find(engine::Engine& engine, AdKind kind);
  // The live banner card of a slot, or nullptr.
  static HouseAdCard* findBanner(engine::Engine& engine, const BannerView& view);

  AdKind kind() const { return kind_; }
  unsigned bannerId() const { return bannerId_; }
  // Real seconds since the card went up.
  float elapsed() const { return elapsed_; }
  bool canClose() const;
  // What its close button does: closes the card, or does nothing (false) while it may not close yet.
  bool close();
  // Whether it is closing (a close or the end of a rewarded card was seen).
  bool closing() const { return closing_; }

  void onFrame() override;
  void fields(engine::Fields& f) override;

 private:
  friend class HouseAdsProvider;
  void end(bool watchedToEnd);
  void refresh();

  engine::Ref<AdsClient> client_;
  engine::Ref<engine::Component> closeButton_;  // the close button (engine::Button)
  engine::Ref<engine::Component> footer_;       // the countdown line (engine::Label), when there is one
  AdKind kind_ = AdKind::Interstitial;
  unsigned bannerId_ = 0;
  float elapsed_ = 0;
  float closeAfter_ = 3;
  float length_ = 5;
  bool closing_ = false;
};

class HouseAdsProvider : public AdProvider {
 public:
  std::string name() const override { return "house-ads"; }
  bool start(AdsClient& client, const AdsSettings& settings, std::string& reason) override;
  bool load(AdKind kind, std::string& reason) override;
  bool present(AdKind kind, std::string_view placement, std::string& reason) override;
  void showBanner(const BannerView& view, std::string_view placement) override;
  void hideBanner(const BannerView& view) override;
  bool bannerShown(const BannerView& view) const override;

 private:
  const AdPromotion& nextPromotion();
  HouseAdCard& makeCard(AdKind kind, const std::string& name, engine::Vec2 size, engine::Vec2 anchor,
                        bool dim);

  AdsClient* client_ = nullptr;  // the client that owns this provider
  std::vector<AdPromotion> promotions_;
  std::size_t next_ = 0;
  float closeAfter_ = 3;
  float length_ = 5;
};

}  // namespace platform
