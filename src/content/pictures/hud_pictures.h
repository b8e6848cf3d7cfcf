// Private to this folder
#pragma once
// The hunt display's pictures: the touch buttons ("Button/Fire", "Button/Scope1".."Button/Scope4"
// rimmed in each rifle family's colour, "Button/Reload", "Button/Breath", "Button/Pause",
// "Button/ZoomIn", "Button/ZoomOut", "Button/Jump"), the move stick's rim ("Touch/Stick"), the
// tutorial's pointing hand ("Hand/Point"), the zoom slider's tracks ("Hud/ZoomTrack1".."4") and
// knob ("Hud/ZoomHandle"; the tracks' ticks in the families' colours), and the target and countdown panels
// ("Hud/TargetPanel", "Hud/TimerPanel"), and the scope's round field ("Scope/Mask", black beyond the glass).
// Cream glyphs on dark see-through discs, so they read on forest and snow.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace content {

std::vector<std::shared_ptr<engine::Texture>> paintHudPictures();
const std::vector<std::string>& hudPictureNames();

}  // namespace content
