#pragma once
// Textures (RGBA8 pixels kept in memory, uploaded by the window renderer when one exists) and
// sprites (a rectangle of a texture used as a picture by UI images and the overlay).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Texture : public std::enable_shared_from_this<Texture> {
 public:
  Texture(std::string name, int width, int height);
  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // RGBA8, row-major, top row first; width * height * 4 bytes.
  std::vector<std::uint8_t>& pixels() { return pixels_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Out-of-range coordinates are ignored (set) or read as transparent black (get).
  void setPixel(int x, int y, const Vec4& rgba);
  Vec4 pixel(int x, int y) const;
  void fill(const Vec4& rgba);
  // Bumped whenever the pixels change through this API (the renderer re-uploads).
  unsigned version() const { return version_; }
  void touch() { ++version_; }
  std::weak_ptr<Texture> weakSelf() { return weak_from_this(); }

 private:
  std::string name_;
  int width_, height_;
  std::vector<std::uint8_t> pixels_;
  unsigned version_ = 0;
};

class Sprite : public std::enable_shared_from_this<Sprite> {
 public:
  // `rect` in texture pixels (x, y, width, height); the whole texture when width or height is 0.
  Sprite(std::string name, std::shared_ptr<Texture> texture, Vec4 rect = Vec4(0));
  const std::string& name() const { return name_; }
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  Vec4 rect() const { return rect_; }
  std::weak_ptr<Sprite> weakSelf() { return weak_from_this(); }

 private:
  std::string name_;
  std::shared_ptr<Texture> texture_;
  Vec4 rect_;
};

}  // namespace engine
