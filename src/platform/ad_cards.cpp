/*
 * Builds the ad service's cards as trees of UI objects under one canvas that hangs from the
 * client's own object. A card is a named root holding a panel, the panel holds three labels, and
 * buttons are added to it afterwards. The consent dialog is such a card with two buttons that pass
 * the answer to the client. No pointer to the canvas or the dialog is stored: both are found again
 * by name, so the names used to create and to find them must match.
 */
#include "platform/ad_cards.h"

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "platform/ads_client.h"

namespace platform {

using engine::Vec2;
using engine::Vec4;

namespace {
constexpr const char* kCanvasName = "AdsCanvas";
constexpr const char* kConsentName = "ConsentDialog";
constexpr int kCanvasOrder = 1000;
const Vec4 kPanel{0.10f, 0.13f, 0.11f, 0.96f};
const Vec4 kAccent{0.93f, 0.62f, 0.18f, 1};

engine::SceneObject& child(engine::SceneObject& parent, const std::string& name) {
  return parent.engine().createObject(name, &parent.transform());
}

// Anchors give the share of the parent the label covers, and the size is added to that span: -24
// leaves 12 units free at the left and right. Labels take no pointer hits, so a click on a
// button's caption reaches the button beneath it.
engine::Label& addLabel(engine::SceneObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                        int fontSize, engine::TextAlign align) {
  auto& o = child(parent, name);
  o.addComponent<engine::UIRect>().set(anchorMin, anchorMax, Vec2(0.5f), Vec2(0), Vec2(-24, 0));
  auto& label = o.addComponent<engine::Label>();
  label.setFontSize(fontSize);
  label.setAlignment(align);
  label.setRaycastTarget(false);
  return label;
}
}  // namespace

// The canvas is a child of the client, so later calls find the first one and it shares the
// client's lifetime.
engine::SceneObject& adsCanvas(AdsClient& client) {
  if (engine::Transform* t = client.transform().find(kCanvasName)) return t->object();
  auto& o = child(client.object(), kCanvasName);
  auto& canvas = o.addComponent<engine::Canvas>();
  canvas.setSortOrder(kCanvasOrder);
  canvas.setReferenceResolution(Vec2(1280, 720));
  return o;
}

Card buildCard(engine::SceneObject& canvas, const std::string& name, const CardLook& look) {
  Card card;
  engine::Engine& e = canvas.engine();
  e.build([&] {
    card.root = &child(canvas, name);
    // With a shade, root is the full-screen shade and the panel its child; without one they are
    // the same object. Destroying root removes the whole card in both cases.
    if (look.dim) {
      card.root->addComponent<engine::UIRect>().set(Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0));
      card.root->addComponent<engine::Image>().setColor(Vec4(0, 0, 0, 0.7f));
      card.panel = &child(*card.root, "Panel");
    } else {
      card.panel = card.root;
    }
    // The anchor doubles as pivot, which keeps the panel on screen at an edge: with anchor (0.5,
    // 0) its bottom edge sits on the bottom of the screen, shifted by the offset.
    card.panel->addComponent<engine::UIRect>().set(look.anchor, look.anchor, look.anchor, look.offset,
                                                   look.size);
    card.panel->addComponent<engine::Image>().setColor(kPanel);
    // A one-line banner shows its title alone; a rectangle banner gets smaller type than a full card.
    bool line = look.size.y < 100;
    // A 760 x 400 card gets a title of size 40, a 300 x 250 one gets 20, and a strip 50 high gets
    // a left-aligned title of 20 over its full height.
    bool wide = look.size.x >= 600;
    card.title = &addLabel(*card.panel, "Title", Vec2(0, line ? 0 : 0.72f), Vec2(1),
                           line   ? 20
                           : wide ? 40
                                  : 20,
                           line ? engine::TextAlign::MiddleLeft : engine::TextAlign::MiddleCenter);
    card.title->setColor(kAccent);
    card.text = &addLabel(*card.panel, "Text", Vec2(0, 0.22f), Vec2(1, 0.72f), wide ? 22 : 16,
                          engine::TextAlign::MiddleCenter);
    card.footer = &addLabel(*card.panel, "Footer", Vec2(0), Vec2(1, 0.2f), wide ? 18 : 13,
                            engine::TextAlign::MiddleCenter);
    // Hidden rather than left out, so text and footer in the returned Card are never null.
    if (line) card.text->object().setActive(false), card.footer->object().setActive(false);
  });
  return card;
}

engine::Button& addCardButton(engine::SceneObject& panel, const std::string& name, const std::string& text,
                              Vec2 anchor, Vec2 size, std::function<void()> onClick) {
  engine::Button* button = nullptr;
  panel.engine().build([&] {
    auto& o = child(panel, name);
    // Pushes the button 12 units away from the panel edge its anchor is nearer to; a centred
    // anchor gets no push on that axis.
    Vec2 inset(anchor.x < 0.5f   ? 12
               : anchor.x > 0.5f ? -12
                                 : 0,
               anchor.y < 0.5f   ? 12
               : anchor.y > 0.5f ? -12
                                 : 0);
    // Snaps the pivot to an edge or the middle. Anchor (0.25, 0) gives pivot (0.5, 0), so on a 760
    // wide panel the button is centred at 190 + 12 = 202 and stands 12 above the bottom.
    auto edge = [](float a) { return a <= 0 ? 0.0f : a >= 1 ? 1.0f : 0.5f; };
    o.addComponent<engine::UIRect>().set(anchor, anchor, Vec2(edge(anchor.x), edge(anchor.y)), inset, size);
    o.addComponent<engine::Image>().setColor(kAccent);
    button = &o.addComponent<engine::Button>();
    button->onClick.add(std::move(onClick));
    // cardButtonLabel looks this child up by the name "Text", so the two must change together.
    auto& label =
        addLabel(o, "Text", Vec2(0), Vec2(1), size.y < 48 ? 16 : 22, engine::TextAlign::MiddleCenter);
    label.setColor(Vec4(0.08f, 0.08f, 0.08f, 1));
    label.setText(text);
  });
  return *button;
}

engine::Label* cardButtonLabel(engine::Button& button) {
  engine::Transform* t = button.transform().find("Text");
  return t ? t->object().getComponent<engine::Label>() : nullptr;
}

void removeCard(engine::SceneObject& root) {
  // Inside a callback the engine defers destruction; a click driven from outside a frame is not one.
  root.engine().guard(nullptr, "ad card removal", [&root] { root.engine().destroy(root); });
}

void openConsentDialog(AdsClient& client) {
  // A second request while the dialog is up keeps the existing one.
  if (consentDialogOpen(client)) return;
  engine::SceneObject& canvas = adsCanvas(client);
  Card card = buildCard(canvas, kConsentName, CardLook{Vec2(760, 400), Vec2(0.5f), Vec2(0), true});
  card.title->setText("Ads in Longshot");
  card.text->setText(
      "Longshot can show its own cards between hunts: banners and short breaks that promote its hunting "
      "modes and rifles. Nothing about you leaves this device. Rewarded cards are only ever shown when you "
      "ask for one. You can change this later in the settings.");
  // The buttons hold a Ref, not a plain pointer, and check it on the click because the client may
  // be gone by then.
  engine::Ref<AdsClient> ref(&client);
  // Makes the click handler for one answer. It need not close the dialog, as setConsent does that.
  auto answer = [ref](AdConsent c) {
    return [ref, c] {
      if (AdsClient* cl = ref.get()) cl->setConsent(c);
    };
  };
  addCardButton(*card.panel, "AllowAds", "Show ads", Vec2(0.25f, 0), Vec2(220, 56),
                answer(AdConsent::Allowed));
  addCardButton(*card.panel, "NoAds", "No ads", Vec2(0.75f, 0), Vec2(220, 56), answer(AdConsent::NoAds));
}

void closeConsentDialog(AdsClient& client) {
  if (engine::Transform* t = client.transform().find(std::string(kCanvasName) + "/" + kConsentName))
    removeCard(t->object());
}

bool consentDialogOpen(const AdsClient& client) {
  engine::Transform* t = client.transform().find(std::string(kCanvasName) + "/" + kConsentName);
  // A removed dialog can still be found until its deferred destruction happens, so one marked
  // destroyed counts as closed.
  return t && !t->object().destroyed();
}

}  // namespace platform
