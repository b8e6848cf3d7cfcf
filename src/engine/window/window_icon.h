#pragma once
// Private to this folder: the window's icon, drawn in code (a scope reticle on a dark green disc).
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine {

// `size` x `size` RGBA8 pixels, top row first.
std::vector<std::uint8_t> windowIconPixels(int size);
void setWindowIcon(SDL_Window* window);

}  // namespace engine
