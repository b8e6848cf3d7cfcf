#pragma once
// Private to this folder: the cards the ad service draws on its own canvas (house ads and the
// consent dialog), made of the engine's UI so the pointer presses their buttons. Sizes are canvas
// units of a 1280 x 720 reference screen.
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"

namespace platform {

class AdsClient;

// The ad service's canvas object ("AdsCanvas" under the client's object, drawn over everything),
// made on first use.
engine::SceneObject& adsCanvas(AdsClient& client);

struct CardLook {
  engine::Vec2 size{760, 440};
  engine::Vec2 anchor{0.5f};  // where on the screen, also the panel's pivot
  engine::Vec2 offset{0};
  bool dim = true;  // a full-screen shade under the panel that takes every click
};

struct Card {
  engine::SceneObject* root = nullptr;   // destroy this to remove the card
  engine::SceneObject* panel = nullptr;  // buttons go here
  engine::Label* title = nullptr;
  engine::Label* text = nullptr;
  engine::Label* footer = nullptr;  // countdowns
};

// A panel under `canvas` with a title, a text and a footer line, above the cards made before it.
Card buildCard(engine::SceneObject& canvas, const std::string& name, const CardLook& look);
// A button on a card's panel at `anchor` (also its pivot), with a label; `onClick` runs on a click.
engine::Button& addCardButton(engine::SceneObject& panel, const std::string& name, const std::string& text,
                              engine::Vec2 anchor, engine::Vec2 size, std::function<void()> onClick);
// The label of a button made by addCardButton.
engine::Label* cardButtonLabel(engine::Button& button);

// Removes a card at the end of this frame (outside a frame, at the start of the next), never at once:
// the card's own button may be the caller, still inside its click.
void removeCard(engine::SceneObject& root);

// The consent dialog: "Show ads" / "No ads", stored through AdsClient::setConsent.
void openConsentDialog(AdsClient& client);
void closeConsentDialog(AdsClient& client);
bool consentDialogOpen(const AdsClient& client);

}  // namespace platform
