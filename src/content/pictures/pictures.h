#pragma once
// The game's pictures, painted at start-up into the art library as textures with a sprite of the
// same name each: animal icons ("Icon/Deer", "Icon/Ibex", "Icon/Lion", "Icon/Bear", "Icon/Buffalo",
// "Icon/Fox", "Icon/Leopard", "Icon/Rhino", "Icon/Crocodile", and on an icy badge "Icon/SnowDeer",
// "Icon/SnowLion", "Icon/SnowFox"), rifle icons
// ("Icon/Weapon_R1".."Icon/Weapon_R6"), buttons ("Button/Normal", "Button/Pressed",
// "Button/Disabled"), panels ("Panel", "Panel/Dark"), overlays ("Overlay/Fade", "Overlay/Damage"),
// the X-ray button ("XRay/On", "XRay/Off"), house-ad cards ("HouseAd/1".."HouseAd/3"), scope
// reticles ("Reticle/Duplex", "Reticle/MilDot", "Reticle/Circle"), "Crosshair" and ground textures
// ("Texture/Noise", "Texture/Bark"); then the hunt display's pictures (hud_pictures.h).
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace content {

void addPictures(engine::Engine& engine);
const std::vector<std::string>& pictureNames();

}  // namespace content
