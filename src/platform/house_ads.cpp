/*
 * Offline ads drawn as cards. The provider keeps what start accepts, and makeCard turns one
 * promotion into a card for present or showBanner. From then on the card runs itself: onFrame adds
 * up real time and refreshes the button and footer. A press of the button, the end of a rewarded
 * countdown and hideBanner all lead to end, which removes the card and reports every kind but
 * banners to the client. The provider keeps no list of its cards; they are looked up in the engine
 * when needed.
 */
#include "platform/house_ads.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "platform/ad_cards.h"

namespace platform {

using engine::Vec2;

namespace {
// Anchors are fractions of the canvas with y = 1 at the top. A value outside the enum falls back
// to bottom centre.
Vec2 anchorOf(BannerPosition p) {
  switch (p) {
    case BannerPosition::Top: return {0.5f, 1};
    case BannerPosition::Bottom: return {0.5f, 0};
    case BannerPosition::TopLeft: return {0, 1};
    case BannerPosition::TopRight: return {1, 1};
    case BannerPosition::BottomLeft: return {0, 0};
    case BannerPosition::BottomRight: return {1, 0};
    case BannerPosition::Center: return {0.5f, 0.5f};
  }
  return {0.5f, 0};
}

Vec2 sizeOf(BannerSize s) { return s == BannerSize::Small ? Vec2(320, 50) : Vec2(300, 250); }

// A card that is closing can still turn up in findAll before its removal is done. Skipping it lets
// a new banner for the same slot go up without waiting.
bool live(const HouseAdCard& c) { return !c.destroyed() && !c.object().destroyed() && !c.closing(); }

// Rounds up, so the count reaches 0 only when the time is really over: 3 s in total with 0.2 s
// gone leaves 2.8 and shows 3. Time past the total shows 0, not a negative number.
int secondsLeft(float total, float elapsed) {
  return static_cast<int>(std::ceil(std::max(0.0f, total - elapsed)));
}
}  // namespace

// --- the card ---

HouseAdCard* HouseAdCard::find(engine::Engine& engine, AdKind kind) {
  for (HouseAdCard* c : engine.findAll<HouseAdCard>())
    if (c->kind_ == kind && live(*c)) return c;
  return nullptr;
}

HouseAdCard* HouseAdCard::findBanner(engine::Engine& engine, const BannerView& view) {
  for (HouseAdCard* c : engine.findAll<HouseAdCard>())
    if (c->kind_ == AdKind::Banner && c->bannerId_ == view.id() && live(*c)) return c;
  return nullptr;
}

bool HouseAdCard::canClose() const {
  // A rewarded card may be left at any moment; it then pays nothing.
  return !closing_ && (kind_ == AdKind::Rewarded || elapsed_ >= closeAfter_);
}

bool HouseAdCard::close() {
  if (!canClose()) return false;
  end(false);
  return true;
}

// Expects a card that is not closing yet, which each caller ensures: close through canClose,
// onFrame by its first test and hideBanner by finding live cards only. That keeps the report to
// the client to one per card.
void HouseAdCard::end(bool watchedToEnd) {
  closing_ = true;
  // Outside a frame the removal destroys this card at once: keep what the report needs first.
  const AdKind kind = kind_;
  engine::Ref<AdsClient> client = client_;
  removeCard(object());
  if (kind != AdKind::Banner)
    if (AdsClient* c = client.get()) c->adEnded(kind, watchedToEnd);
}

void HouseAdCard::onFrame() {
  if (closing_) return;
  elapsed_ += engine().time().realDelta();
  // Returns without refresh, because end has already started to take the card down.
  if (kind_ == AdKind::Rewarded && elapsed_ >= length_) return end(true);
  refresh();
}

void HouseAdCard::refresh() {
  auto* button = dynamic_cast<engine::Button*>(closeButton_.get());
  if (button) {
    button->setInteractable(canClose());
    if (engine::Label* label = cardButtonLabel(*button)) {
      if (kind_ == AdKind::Rewarded)
        label->setText("Close (no reward)");
      else if (kind_ == AdKind::Banner)
        label->setText(canClose() ? "x" : std::to_string(secondsLeft(closeAfter_, elapsed_)));
      else
        label->setText(canClose() ? "Close"
                                  : "Close in " + std::to_string(secondsLeft(closeAfter_, elapsed_)));
    }
  }
  // The cast also yields null for a missing footer, and then no countdown text is written.
  if (auto* footer = dynamic_cast<engine::Label*>(footer_.get())) {
    if (kind_ == AdKind::Rewarded)
      footer->setText("Reward in " + std::to_string(secondsLeft(length_, elapsed_)) +
                      " s - watch to the end");
    else
      footer->setText("A message from Longshot");
  }
}

void HouseAdCard::fields(engine::Fields& f) {
  f("elapsed", elapsed_);
  f("closeAfter", closeAfter_);
  f("length", length_);
}

// --- the provider ---

bool HouseAdsProvider::start(AdsClient& client, const AdsSettings& settings, std::string& reason) {
  // A rejected key leaves client_ null and promotions_ empty, the state the other methods test
  // for.
  if (!settings.validAppKey())
    return reason = "the app key is not 32 lowercase hexadecimal characters", false;
  client_ = &client;
  promotions_ = settings.promotions;
  // A value that is not finite takes the default, and a negative one becomes 0: -2 gives a card
  // that can be closed at once.
  closeAfter_ = std::isfinite(settings.closeAfterSeconds) ? std::max(0.0f, settings.closeAfterSeconds) : 3;
  length_ = std::isfinite(settings.rewardedSeconds) ? std::max(0.0f, settings.rewardedSeconds) : 5;
  return true;
}

bool HouseAdsProvider::load(AdKind, std::string& reason) {
  if (promotions_.empty()) return reason = "no house cards in the settings", false;
  return true;
}

// Deals the promotions in turn: three of them give 0, 1, 2, 0. All ad kinds share the counter. The
// list must not be empty, or the remainder divides by zero; present and showBanner check this
// first.
const AdPromotion& HouseAdsProvider::nextPromotion() { return promotions_[next_++ % promotions_.size()]; }

HouseAdCard& HouseAdsProvider::makeCard(AdKind kind, const std::string& name, Vec2 size, Vec2 anchor,
                                        bool dim) {
  Card card = buildCard(adsCanvas(*client_), name, CardLook{size, anchor, Vec2(0), dim});
  const AdPromotion& promo = nextPromotion();
  card.title->setText(promo.title);
  card.text->setText(promo.text);
  HouseAdCard* c = nullptr;
  client_->engine().build([&] { c = &card.root->addComponent<HouseAdCard>(); });
  c->client_ = engine::Ref<AdsClient>(client_);
  c->kind_ = kind;
  c->closeAfter_ = closeAfter_;
  c->length_ = length_;
  c->footer_ = engine::Ref<engine::Component>(card.footer);
  bool banner = kind == AdKind::Banner;
  // Only the 320 x 50 banner is under 100 high; its button sits at the middle of the right edge
  // instead of the top corner.
  bool line = banner && size.y < 100;
  // The handler holds a Ref and not a pointer, so a press that arrives after the card is gone does
  // nothing.
  engine::Ref<HouseAdCard> ref(c);
  auto& button = addCardButton(*card.panel, "Close", "", line ? Vec2(1, 0.5f) : Vec2(1, 1),
                               banner ? Vec2(36, 32) : Vec2(220, 48), [ref] {
                                 if (HouseAdCard* card = ref.get()) card->close();
                               });
  c->closeButton_ = engine::Ref<engine::Component>(&button);
  // Replaces the initial "Close" caption at once, so the card does not wait for its first frame to
  // show the right text.
  c->refresh();
  return *c;
}

bool HouseAdsProvider::present(AdKind kind, std::string_view, std::string& reason) {
  if (promotions_.empty()) return reason = "no house cards in the settings", false;
  makeCard(kind, kind == AdKind::Rewarded ? "RewardedCard" : "InterstitialCard", Vec2(760, 440), Vec2(0.5f),
           true);
  return true;
}

void HouseAdsProvider::showBanner(const BannerView& view, std::string_view) {
  // Showing a banner that is already up changes nothing, and its elapsed time runs on. Promotions
  // are present only after start, which has set client_ as well.
  if (promotions_.empty() || HouseAdCard::findBanner(client_->engine(), view)) return;
  HouseAdCard& card = makeCard(AdKind::Banner, "Banner" + std::to_string(view.id()), sizeOf(view.size()),
                               anchorOf(view.position()), false);
  card.bannerId_ = view.id();
}

void HouseAdsProvider::hideBanner(const BannerView& view) {
  if (!client_) return;
  // Calls end and not close, so the game can hide a banner before closeAfter_ has passed; that
  // wait binds only the player.
  if (HouseAdCard* card = HouseAdCard::findBanner(client_->engine(), view)) card->end(false);
}

bool HouseAdsProvider::bannerShown(const BannerView& view) const {
  return client_ && HouseAdCard::findBanner(client_->engine(), view) != nullptr;
}

}  // namespace platform
