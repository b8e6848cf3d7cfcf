// Private to this folder
#pragma once
// The hunt's heads-up display on the "HUD Canvas": the target panel (the level's animal, a count of
// those still to kill), the countdown panel, the zoom slider with the rifle family's track, and the
// touch buttons' pictures (fire, scope, breath, reload, jump, zoom steps, the move stick's rim and
// pause), which show only while the touch-controls rig shows and sit on the rig's own areas.
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"

namespace content::hunt {

// The pictures of the display, as the level table and the hunt controller take them.
struct Hud {
  engine::SceneObject* root = nullptr;  // "HUD": its UI group is what pause and the results fade
  engine::Label* remaining = nullptr;
  engine::Label* timerText = nullptr;
  engine::SceneObject *timer = nullptr, *fire1 = nullptr, *fire2 = nullptr, *deerImg = nullptr;
  engine::Image *deerIcon = nullptr, *lionIcon = nullptr, *scope = nullptr, *slider = nullptr;
  engine::Slider* zoom = nullptr;
  engine::SceneObject* indicator = nullptr;
};

Hud buildHud(engine::Engine& engine);

// The art library's sprite `name`, or an empty sprite of that name when the library has none.
std::shared_ptr<engine::Sprite> huntSprite(engine::Engine& engine, const std::string& name);

}  // namespace content::hunt
