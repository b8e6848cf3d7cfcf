// Private to this folder
#pragma once
// Small builders for the hunt's and the menu stand-in's screens: canvases, anchored rectangles,
// labels, plain panels and buttons. Positions and sizes are canvas units of a 1280 x 720 layout.
#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"

namespace engine {
class Button;
}

namespace content::hunt {

using engine::Vec2;
using engine::Vec4;

// A root canvas scaled from a 1280 x 720 layout.
engine::SceneObject& canvas(engine::Engine& engine, const std::string& name, int sortOrder);

// A child placed by anchors (fractions of the parent), a position from the anchors and a size.
engine::SceneObject& rect(engine::SceneObject& parent, const std::string& name, Vec2 anchorMin,
                          Vec2 anchorMax, Vec2 position = Vec2(0), Vec2 size = Vec2(0));

engine::Label& label(engine::SceneObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                     int fontSize, engine::TextAlign align, const std::string& text = {});

// A full-screen panel in `color`, switched off.
engine::SceneObject& panel(engine::SceneObject& parent, const std::string& name, Vec4 color);

// A button of `size` at `position` from the parent's centre, with a caption, on the "Button/Normal"
// picture (a plain orange face where the art library has none).
engine::Button& button(engine::SceneObject& parent, const std::string& name, const std::string& caption,
                       Vec2 position, Vec2 size, std::function<void()> onClick);

}  // namespace content::hunt
