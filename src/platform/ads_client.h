#pragma once
// The ad mediation client: one interface for banners, interstitials and rewarded videos, whatever
// provider fills them, and the player's ad consent. It lives as a component on a persistent scene
// object (AdsClient::create); a game without that object has no ad service, and every ad point then
// does nothing (AdsClient::find returns nullptr).
//
// Flow: initialize() starts the provider with the settings' app key (a provider that cannot start is
// one warning; every later request then fails quietly with a Failed event and the game goes on).
// Interstitials and rewarded videos are loaded, then shown at a placement; the client reports each
// step as an AdEvent (Loaded or LoadFailed, Shown or Failed to show, Completed, Closed); a listener
// that answers a failure with another request cannot loop (past kMaxNestedEvents events set off by one
// event, the rest are dropped with one warning). A rewarded video is Completed only
// when it was watched to its end; closing it earlier is Closed without Completed.
//
// Consent: asked once, in a dialog the client shows at initialize() while the stored answer is
// Unasked, and kept in the preference store (kConsentKey). Until the player answers, and after
// "No ads", banners and interstitials are refused (Failed, reason "no consent"); rewarded videos stay
// available, since the player asks for each one. setConsent() is what a settings screen calls.
//
// Times count real seconds, so ads run while the game is paused (time scale 0). Headless runs keep
// every card, timer and event; nothing is seen.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/object.h"

namespace engine {
class Engine;
}

namespace platform {

enum class AdKind { Banner, Interstitial, Rewarded };
enum class AdConsent { Unasked = 0, Allowed = 1, NoAds = 2 };
enum class StorePlatform { GooglePlay = 0, AppStore = 1, Desktop = 2 };
enum class BannerSize { Small, Rectangle };  // 320 x 50 and 300 x 250 canvas units
enum class BannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

const char* adKindName(AdKind kind);  // "banner", "interstitial", "rewarded"

// A banner slot: the size and position of one banner. Copies name the same slot.
class BannerView {
 public:
  BannerView(BannerSize size = BannerSize::Small, BannerPosition position = BannerPosition::Bottom);
  BannerSize size() const { return size_; }
  BannerPosition position() const { return position_; }
  // Unique within the program run.
  unsigned id() const { return id_; }

 private:
  BannerSize size_;
  BannerPosition position_;
  unsigned id_;
};

struct AdEvent {
  // Failed: a show (or banner) that did not happen; LoadFailed: a load that did not.
  enum class Type { Loaded, LoadFailed, Shown, Failed, Completed, Closed };
  Type type;
  AdKind kind;
  std::string placement;  // empty for loads
  std::string reason;     // Failed, LoadFailed: why, in a few words
};

// One card of the house-ads provider: what it promotes.
struct AdPromotion {
  std::string title;
  std::string text;
  void fields(engine::Fields& f);
};

// The ad settings (data asset "AdsSettings", class "AdsSettings"): the app key the provider is started
// with (32 lowercase hexadecimal characters), the placements it serves, the house cards and their
// times in seconds.
class AdsSettings : public engine::DataAsset {
 public:
  std::string appKey;
  std::vector<std::string> placements;
  std::vector<AdPromotion> promotions;
  float closeAfterSeconds = 3;  // banners and interstitials can be closed after this long
  float rewardedSeconds = 5;    // a rewarded card's length
  void fields(engine::Fields& f) override;
  // Whether appKey has the form a provider accepts.
  bool validAppKey() const;
};

class AdsClient;

// What fills and presents ads behind the client. The client checks consent, placements and load
// state; the provider only draws and times its ads.
class AdProvider {
 public:
  virtual ~AdProvider() = default;
  virtual std::string name() const = 0;
  // Starts serving; false with a reason when it cannot.
  virtual bool start(AdsClient& client, const AdsSettings& settings, std::string& reason) = 0;
  // Fills one interstitial or rewarded ad for a later show; false with a reason when it has none.
  virtual bool load(AdKind kind, std::string& reason) = 0;
  // Presents a loaded interstitial or rewarded ad. It reports the end once, through
  // AdsClient::adEnded (watchedToEnd for a rewarded ad watched to its end). False with a reason
  // when it cannot present it.
  virtual bool present(AdKind kind, std::string_view placement, std::string& reason) = 0;
  virtual void showBanner(const BannerView& view, std::string_view placement) = 0;
  virtual void hideBanner(const BannerView& view) = 0;
  // The player closed the banner or it was hidden: whether its slot shows now.
  virtual bool bannerShown(const BannerView& view) const = 0;
};

class AdsClient : public engine::Component {
 public:
  static constexpr const char* kObjectName = "AdsMediation";
  static constexpr const char* kSettingsAsset = "AdsSettings";
  static constexpr const char* kConsentKey = "AdsConsent";  // preference: AdConsent as a whole number
  static constexpr const char* kDefaultPlacement = "DefaultPlacement";
  static constexpr const char* kMainMenuPlacement = "MainMenu";
  static constexpr int kMaxNestedEvents = 32;

  // The live client of the running game, or nullptr when there is no ad service.
  static AdsClient* find(engine::Engine& engine);
  // Builds the ad service object (kept across scene loads) with the house-ads provider, or with
  // `provider` when given; returns the live client instead when there is one.
  static AdsClient& create(engine::Engine& engine, std::unique_ptr<AdProvider> provider = nullptr);

  // Starts the provider with the settings (their app key and placements). Once per client; later
  // calls do nothing. Asks for consent when the provider started and the stored answer is Unasked.
  void initialize(const AdsSettings& settings, bool testMode, StorePlatform store);
  bool initialized() const { return started_; }
  // Initialised, but the provider could not start.
  bool failed() const { return failed_; }
  bool testMode() const { return testMode_; }
  StorePlatform store() const { return store_; }

  // --- consent ---
  AdConsent consent() const;
  // Stores the answer and closes the consent dialog when it is open.
  void setConsent(AdConsent consent);
  // Shows the consent dialog (again, from a settings screen); it stays until answered.
  void askConsent();
  bool consentDialogShown() const;

  // --- banners ---
  void showBanner(const BannerView& view, std::string_view placement);
  void hideBanner(const BannerView& view);
  bool bannerShown(const BannerView& view) const;

  // --- interstitials ---
  void loadInterstitial();
  bool isInterstitialReady() const { return interstitialReady_; }
  // Shows the loaded interstitial (Shown), or reports Failed (none loaded, no consent, unknown
  // placement, provider failed). The next one is not loaded by itself.
  void showInterstitial(std::string_view placement);

  // --- rewarded videos ---
  void loadRewardedVideo();
  bool isRewardedVideoAvailable(std::string_view placement) const;
  // Shows the loaded rewarded video; false (with a Failed event) when there is none to show.
  // `onCompleted`, when given, runs once if this video is watched to its end.
  bool showRewardedVideo(std::string_view placement, std::function<void()> onCompleted = {});
  // Whether an interstitial or rewarded ad is on screen now.
  bool adShowing() const { return showing_ != Showing::None; }

  // --- events ---
  // Calls `fn` for every event while `owner` lives (dropped once it is destroyed). Returns an id
  // for unsubscribe.
  int subscribe(engine::Component& owner, std::function<void(const AdEvent&)> fn);
  void unsubscribe(int id);
  // Every event so far, oldest first (the last 256; for tests, autoplay and the overlay).
  const std::vector<AdEvent>& history() const { return history_; }

  // --- provider side ---
  // The shown interstitial or rewarded ad ended (closed, or a rewarded video watched to its end).
  void adEnded(AdKind kind, bool watchedToEnd);
  AdProvider* provider() const { return provider_.get(); }

  void onDestroy() override;
  void fields(engine::Fields& f) override;

 private:
  enum class Showing { None, Interstitial, Rewarded };
  struct Subscriber {
    int id;
    std::weak_ptr<engine::Component> owner;
    std::function<void(const AdEvent&)> fn;
  };
  bool canServe(AdKind kind, std::string_view placement, std::string& reason) const;
  bool knownPlacement(std::string_view placement) const;
  // Runs a provider call; a provider that throws is one warning and serves nothing more.
  void providerThrew(const std::exception& e);
  bool callProvider(AdKind kind, std::string_view placement, const std::function<bool(std::string&)>& call);
  void load(AdKind kind, bool& ready);
  bool present(AdKind kind, std::string_view placement, bool& ready);
  void emit(AdEvent event);
  void fail(AdKind kind, std::string_view placement, std::string reason,
            AdEvent::Type type = AdEvent::Type::Failed);

  std::unique_ptr<AdProvider> provider_;
  std::vector<std::string> placements_;
  std::vector<BannerView> banners_;  // slots asked for and not hidden since
  std::vector<Subscriber> subscribers_;
  std::vector<AdEvent> history_;
  std::function<void()> rewardedDone_;
  std::string showingPlacement_;
  Showing showing_ = Showing::None;
  StorePlatform store_ = StorePlatform::GooglePlay;
  int nextSubscriber_ = 1;
  int eventDepth_ = 0;
  int nestedEvents_ = 0;
  bool started_ = false;
  bool failed_ = false;
  bool testMode_ = false;
  bool interstitialReady_ = false;
  bool rewardedReady_ = false;
};

}  // namespace platform
