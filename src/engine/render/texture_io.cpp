/*
 * Decodes picture files into textures and encodes textures as PNG, using stb for both. The two
 * readers share decode() and differ in what a failure gives the caller: a null pointer or a
 * visible placeholder. The writer checks the pixel buffer's length first, since stb gets only a
 * pointer and the dimensions and cannot notice a short buffer.
 */
#include "engine/render/texture_io.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/log.h"

namespace engine {

namespace {

// nullptr, logging nothing, when the file cannot be read as a picture.
std::shared_ptr<Texture> decode(const std::string& path, std::string& name) {
  int w = 0, h = 0, comp = 0;
  // Asking for 4 channels makes stb convert every picture to RGBA, whatever the file holds; comp
  // receives the file's own channel count and is not needed.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &comp, 4);
  if (!data) return nullptr;
  // The name is moved from only once decoding has succeeded. After a failure the caller's string
  // is intact, and loadTexture() uses it for the placeholder.
  auto tex = std::make_shared<Texture>(std::move(name), w, h);
  tex->pixels().assign(data, data + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(data);
  // Writing through pixels() does not change the version, so it is bumped here.
  tex->touch();
  return tex;
}

}  // namespace

std::shared_ptr<Texture> readTexturePng(const std::string& path, std::string name) {
  auto tex = decode(path, name);
  if (!tex) log::warning("Cannot read the picture \"{}\"", path);
  return tex;
}

std::shared_ptr<Texture> loadTexture(const std::string& path, std::string name) {
  if (auto tex = decode(path, name)) return tex;
  const char* why = stbi_failure_reason();
  log::error("Cannot read the picture \"{}\" ({}); a magenta placeholder stands in", path,
             why ? why : "unknown");
  auto placeholder = std::make_shared<Texture>(std::move(name), 8, 8);
  placeholder->fill({1, 0, 1, 1});
  return placeholder;
}

bool writeTexturePng(const Texture& texture, const std::string& path, bool keepAlpha) {
  const int w = texture.width(), h = texture.height();
  const auto& px = texture.pixels();
  if (px.size() != static_cast<std::size_t>(w) * h * 4) {
    log::error("Cannot write \"{}\": texture \"{}\" has {} bytes for {}x{}", path, texture.name(), px.size(),
               w, h);
    return false;
  }
  int ok = 0;
  if (keepAlpha) {
    ok = stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4);
  } else {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
    // The two indices step by source and target pixel size: the second pixel is read from byte 4
    // and written at byte 3.
    for (std::size_t i = 0, j = 0; i < px.size(); i += 4, j += 3) {
      rgb[j] = px[i];
      rgb[j + 1] = px[i + 1];
      rgb[j + 2] = px[i + 2];
    }
    ok = stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3);
  }
  if (!ok) log::error("Cannot write the picture \"{}\"", path);
  return ok != 0;
}

}  // namespace engine
