#pragma once
// PNG files in and out for textures (screenshots to share, pictures a player or test supplies).
#include <memory>
#include <string>

#include "engine/render/texture.h"

namespace engine {

// Reads a PNG (or any picture stb reads) as RGBA8; nullptr with one logged warning when it cannot
// be read. The texture is named `name`.
std::shared_ptr<Texture> readTexturePng(const std::string& path, std::string name);
// Reads a picture file to draw with: when it cannot be read, one logged error and an 8 x 8 magenta
// placeholder named `name` stand in, so the game goes on and the missing picture shows.
std::shared_ptr<Texture> loadTexture(const std::string& path, std::string name);
// Writes the texture's pixels as RGBA or RGB (alpha dropped) PNG, overwriting; false with one
// logged error when it cannot be written.
bool writeTexturePng(const Texture& texture, const std::string& path, bool keepAlpha = true);

}  // namespace engine
