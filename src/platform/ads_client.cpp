/*
 * Stands between the game and an ad provider: it checks each request, passes it on and reports the
 * outcome as an event. The client is created once, then initialize starts the provider; until that
 * succeeds, requests fail with a reason. Interstitials and rewarded videos are loaded first, then
 * presented, and the ad counts as showing until adEnded is called for its kind. Each event goes to
 * a short history, to analytics if present and to the subscribers. A provider that throws is
 * treated as failed, and the game carries on without ads.
 */
#include "platform/ads_client.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <exception>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/storage.h"
#include "platform/ad_cards.h"
#include "platform/analytics_client.h"
#include "platform/house_ads.h"

namespace platform {

namespace {
constexpr std::size_t kHistoryLength = 256;

const char* eventName(AdEvent::Type t) {
  switch (t) {
    case AdEvent::Type::Loaded: return "ad_loaded";
    case AdEvent::Type::Shown: return "ad_shown";
    case AdEvent::Type::LoadFailed: return "ad_load_failed";
    case AdEvent::Type::Failed: return "ad_failed";
    case AdEvent::Type::Completed: return "ad_completed";
    case AdEvent::Type::Closed: return "ad_closed";
  }
  return "ad_event";
}
}  // namespace

const char* adKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Banner: return "banner";
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Rewarded: return "rewarded";
  }
  return "ad";
}

// Ids count up from 1 across the whole program. The client matches views by id, so a stored copy
// still stands for the view it was made from.
BannerView::BannerView(BannerSize size, BannerPosition position) : size_(size), position_(position) {
  static std::atomic<unsigned> next{1};
  id_ = next++;
}

void AdPromotion::fields(engine::Fields& f) {
  ENGINE_FIELD(f, title);
  ENGINE_FIELD(f, text);
}

void AdsSettings::fields(engine::Fields& f) {
  ENGINE_FIELD(f, appKey);
  ENGINE_FIELD(f, placements);
  ENGINE_FIELD(f, promotions);
  ENGINE_FIELD(f, closeAfterSeconds);
  ENGINE_FIELD(f, rewardedSeconds);
}

// Accepts exactly 32 digits or lower-case letters a to f; an empty key or one with capitals is
// refused.
bool AdsSettings::validAppKey() const {
  return appKey.size() == 32 && std::all_of(appKey.begin(), appKey.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

AdsClient* AdsClient::find(engine::Engine& engine) { return engine.findFirst<AdsClient>(); }

// Returns the existing client if there is one, in which case the provider passed in is dropped
// unused.
AdsClient& AdsClient::create(engine::Engine& engine, std::unique_ptr<AdProvider> provider) {
  // A start-up scene built again finds the run's client kept from before.
  AdsClient* client = find(engine);
  if (client) return *client;
  engine.build([&] {
    auto& o = engine.createObject(kObjectName);
    engine.keepOnLoad(o);
    client = &o.addComponent<AdsClient>();
    client->provider_ = std::move(provider);
  });
  return *client;
}

void AdsClient::initialize(const AdsSettings& settings, bool testMode, StorePlatform store) {
  if (started_) return;
  // Set before the provider starts, so a start that fails is not tried again by a later call.
  started_ = true;
  testMode_ = testMode;
  store_ = store;
  placements_ = settings.placements;
  // A provider given to create is kept; the house ads are the fallback.
  if (!provider_) provider_ = std::make_unique<HouseAdsProvider>();
  std::string reason;
  bool ok = false;
  // A throw and a false return end alike: the reason is logged and failed_ blocks later requests.
  try {
    ok = provider_->start(*this, settings, reason);
  } catch (const std::exception& e) {
    reason = e.what();
  }
  if (!ok) {
    failed_ = true;
    engine::log::warning("ads: the {} provider did not start ({}); the game goes on without ads",
                         provider_->name(), reason);
    return;
  }
  engine::log::info("ads: {} provider started{}", provider_->name(), testMode ? " in test mode" : "");
  // Reached only with a running provider, so a player is not asked about ads that cannot be shown.
  if (consent() == AdConsent::Unasked) askConsent();
}

// --- consent ---

AdConsent AdsClient::consent() const {
  int v = engine().service<engine::Storage>().prefs().getInt(kConsentKey, 0);
  // setConsent stores the enumerator's number, so Allowed must stay 1 and NoAds 2 for a saved
  // answer to read back. Any other stored number counts as not asked yet.
  return v == 1 ? AdConsent::Allowed : v == 2 ? AdConsent::NoAds : AdConsent::Unasked;
}

void AdsClient::setConsent(AdConsent consent) {
  engine().service<engine::Storage>().prefs().setInt(kConsentKey, static_cast<int>(consent));
  closeConsentDialog(*this);
  // Withdrawing consent takes down the banners already up. The provider is called only while it is
  // running, but the list is emptied either way.
  if (consent != AdConsent::Allowed && provider_ && started_ && !failed_)
    for (const BannerView& v : banners_) provider_->hideBanner(v);
  if (consent != AdConsent::Allowed) banners_.clear();
}

void AdsClient::askConsent() { openConsentDialog(*this); }

bool AdsClient::consentDialogShown() const { return consentDialogOpen(*this); }

// --- requests ---

bool AdsClient::knownPlacement(std::string_view placement) const {
  return std::find(placements_.begin(), placements_.end(), placement) != placements_.end();
}

// The checks run in order and the first that fails gives the reason. Rewarded videos skip the
// consent check because the player asks for them, so they pass even after "No ads". Banners skip
// the last check, since they can stay up beside a full-screen ad.
bool AdsClient::canServe(AdKind kind, std::string_view placement, std::string& reason) const {
  if (!started_)
    reason = "not initialised";
  else if (failed_)
    reason = "provider did not start";
  else if (kind != AdKind::Rewarded && consent() != AdConsent::Allowed)
    reason = "no consent";
  else if (!knownPlacement(placement))
    reason = "unknown placement";
  else if (kind != AdKind::Banner && showing_ != Showing::None)
    reason = "another ad is showing";
  else
    return true;
  return false;
}

void AdsClient::providerThrew(const std::exception& e) {
  // Only the first failure is logged. Once failed_ is set, canServe and load refuse before
  // reaching the provider.
  if (!failed_)
    engine::log::warning("ads: the {} provider failed ({}); the game goes on without ads", provider_->name(),
                         e.what());
  failed_ = true;
}

// Runs one provider call and turns both kinds of failure into a failed event. A false return fails
// this request alone, while a throw also marks the provider as failed.
bool AdsClient::callProvider(AdKind kind, std::string_view placement,
                             const std::function<bool(std::string&)>& call) {
  std::string reason;
  bool ok = false;
  try {
    ok = call(reason);
  } catch (const std::exception& e) {
    providerThrew(e);
    reason = e.what();
  }
  if (!ok) fail(kind, placement, reason);
  return ok;
}

void AdsClient::showBanner(const BannerView& view, std::string_view placement) {
  std::string reason;
  if (!canServe(AdKind::Banner, placement, reason)) return fail(AdKind::Banner, placement, reason);
  bool ok = callProvider(AdKind::Banner, placement, [&](std::string&) {
    provider_->showBanner(view, placement);
    return true;
  });
  if (!ok) return;
  // Showing a view again does not list it twice, though it still sends a Shown event.
  if (std::none_of(banners_.begin(), banners_.end(),
                   [&](const BannerView& b) { return b.id() == view.id(); }))
    banners_.push_back(view);
  emit({AdEvent::Type::Shown, AdKind::Banner, std::string(placement), {}});
}

void AdsClient::hideBanner(const BannerView& view) {
  // Forgotten first, so the view leaves the list even when the provider is not running.
  std::erase_if(banners_, [&](const BannerView& b) { return b.id() == view.id(); });
  if (!started_ || failed_) return;
  callProvider(AdKind::Banner, {}, [&](std::string&) {
    provider_->hideBanner(view);
    return true;
  });
}

bool AdsClient::bannerShown(const BannerView& view) const {
  return started_ && !failed_ && provider_->bannerShown(view);
}

// Each kind has room for one loaded ad, tracked by `ready`. Consent and placement are not checked
// here but when the ad is shown. Provider errors are handled in place rather than through
// callProvider, because they must be reported as LoadFailed.
void AdsClient::load(AdKind kind, bool& ready) {
  constexpr auto kLoadFailed = AdEvent::Type::LoadFailed;
  if (!started_ || failed_)
    return fail(kind, {}, started_ ? "provider did not start" : "not initialised", kLoadFailed);
  // An ad is already waiting, so a repeated load does nothing and sends no event.
  if (ready) return;
  std::string reason;
  bool ok = false;
  try {
    ok = provider_->load(kind, reason);
  } catch (const std::exception& e) {
    providerThrew(e);
    reason = e.what();
  }
  if (!ok) return fail(kind, {}, std::move(reason), kLoadFailed);
  ready = true;
  emit({AdEvent::Type::Loaded, kind, {}, {}});
}

void AdsClient::loadInterstitial() { load(AdKind::Interstitial, interstitialReady_); }

void AdsClient::loadRewardedVideo() { load(AdKind::Rewarded, rewardedReady_); }

bool AdsClient::present(AdKind kind, std::string_view placement, bool& ready) {
  std::string reason;
  if (!canServe(kind, placement, reason)) return fail(kind, placement, reason), false;
  if (!ready) return fail(kind, placement, "none loaded"), false;
  auto call = [&](std::string& why) { return provider_->present(kind, placement, why); };
  if (!callProvider(kind, placement, call)) return false;
  // Used up only after the provider accepted the ad; a refused request leaves the loaded ad for
  // the next try.
  ready = false;
  // Set before the event goes out, so a listener that asks for another full-screen ad on Shown is
  // refused.
  showing_ = kind == AdKind::Rewarded ? Showing::Rewarded : Showing::Interstitial;
  emit({AdEvent::Type::Shown, kind, std::string(placement), {}});
  return true;
}

void AdsClient::showInterstitial(std::string_view placement) {
  present(AdKind::Interstitial, placement, interstitialReady_);
}

bool AdsClient::isRewardedVideoAvailable(std::string_view placement) const {
  return started_ && !failed_ && rewardedReady_ && knownPlacement(placement);
}

bool AdsClient::showRewardedVideo(std::string_view placement, std::function<void()> onCompleted) {
  if (!present(AdKind::Rewarded, placement, rewardedReady_)) return false;
  rewardedDone_ = std::move(onCompleted);
  showingPlacement_ = std::string(placement);
  return true;
}

void AdsClient::adEnded(AdKind kind, bool watchedToEnd) {
  Showing expected = kind == AdKind::Rewarded ? Showing::Rewarded : Showing::Interstitial;
  // An end that does not match the ad being shown is ignored, so a repeated call cannot pay a
  // reward twice.
  if (showing_ != expected) return;
  showing_ = Showing::None;
  // The state is moved into locals before any event is sent, because a listener or the reward
  // callback may start the next video, which fills these members again.
  std::string placement = std::move(showingPlacement_);
  showingPlacement_.clear();
  auto done = std::move(rewardedDone_);
  rewardedDone_ = nullptr;
  // The order is Completed, the reward callback, then Closed. A video stopped early sends Closed
  // alone and its callback is dropped.
  if (kind == AdKind::Rewarded && watchedToEnd) {
    emit({AdEvent::Type::Completed, kind, placement, {}});
    if (done) engine().guard(this, "rewarded video completed", done);
  }
  emit({AdEvent::Type::Closed, kind, placement, {}});
}

// --- events ---

int AdsClient::subscribe(engine::Component& owner, std::function<void(const AdEvent&)> fn) {
  // The owner is held weakly, so a subscription does not keep its component alive.
  subscribers_.push_back({nextSubscriber_, owner.weakSelf(), std::move(fn)});
  return nextSubscriber_++;
}

void AdsClient::unsubscribe(int id) {
  std::erase_if(subscribers_, [id](const Subscriber& s) { return s.id == id; });
}

void AdsClient::fail(AdKind kind, std::string_view placement, std::string reason, AdEvent::Type type) {
  engine::log::debug("ads: {} at '{}' failed: {}", adKindName(kind), placement, reason);
  emit({type, kind, std::string(placement), std::move(reason)});
}

void AdsClient::emit(AdEvent event) {
  // A listener that answers each failure with new requests would otherwise recurse without end: one
  // outermost event and what it sets off deliver at most kMaxNestedEvents.
  if (eventDepth_ == 0) nestedEvents_ = 0;
  // A dropped event reaches neither the history, analytics nor the listeners.
  if (++nestedEvents_ > kMaxNestedEvents) {
    engine::log::warningOnce("ads.nestedEvents", "ads: ad events nested too deep; the innermost are dropped");
    return;
  }
  // The destructor lowers the depth on every way out, including a throw, so the next outermost
  // event starts a fresh count.
  struct Depth {
    int& d;
    explicit Depth(int& depth) : d(depth) { ++d; }
    ~Depth() { --d; }
  } depth(eventDepth_);
  // The oldest entry makes room: the 257th event pushes out the first.
  if (history_.size() >= kHistoryLength) history_.erase(history_.begin());
  history_.push_back(event);
  if (auto* analytics = engine().findService<AnalyticsClient>())
    analytics->logEvent(
        eventName(event.type),
        {{"kind", adKindName(event.kind)}, {"placement", event.placement}, {"reason", event.reason}});
  // Clears out subscribers whose component went away without unsubscribing.
  std::erase_if(subscribers_, [](const Subscriber& s) { return s.owner.expired(); });
  // Listeners may subscribe or unsubscribe while they are called, which would upset a loop over
  // the list itself. One added during delivery gets later events only.
  auto copy = subscribers_;
  for (const Subscriber& s : copy) {
    // The lock keeps the component in memory during its call. It can be marked destroyed while
    // still held elsewhere, hence the second test.
    auto owner = s.owner.lock();
    if (!owner || owner->destroyed()) continue;
    engine().guard(owner.get(), "ad event", [&] { s.fn(event); });
  }
}

void AdsClient::onDestroy() {
  // Releases the stored callbacks and whatever they captured as soon as the client is destroyed.
  subscribers_.clear();
  rewardedDone_ = nullptr;
}

void AdsClient::fields(engine::Fields& f) {
  f("initialized", started_);
  f("failed", failed_);
  f("testMode", testMode_);
  f("placements", placements_);
}

}  // namespace platform
