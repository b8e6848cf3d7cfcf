/*
 * Stores pixels as four bytes each, converts them from and to float colours, and counts changes in
 * version_. Because pixels() hands out the vector itself, its length may differ from what the
 * dimensions imply, and single-pixel access checks both.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

std::uint8_t toByte(float v) {
  float c = std::clamp(v, 0.0f, 1.0f);
  return static_cast<std::uint8_t>(std::lround(c * 255.0f));
}

}  // namespace

// Dimensions below 1 become 1, so a new texture has at least one pixel, and it starts as
// transparent black.
Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)), width_(std::max(width, 1)), height_(std::max(height, 1)) {
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
}

void Texture::setPixel(int x, int y, const Vec4& rgba) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // In a texture 4 pixels wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x) * 4;
  if (i + 4 > pixels_.size()) return;  // pixels() was resized by a caller
  for (int c = 0; c < 4; ++c) pixels_[i + c] = toByte(rgba[c]);
  ++version_;
}

Vec4 Texture::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Vec4(0);
  std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x) * 4;
  if (i + 4 > pixels_.size()) return Vec4(0);
  return Vec4(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]) / 255.0f;
}

void Texture::fill(const Vec4& rgba) {
  // Restores the full length in case a caller resized the vector; the loop below writes four bytes
  // at a time and needs a multiple of four.
  pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
  std::uint8_t b[4] = {toByte(rgba.x), toByte(rgba.y), toByte(rgba.z), toByte(rgba.w)};
  for (std::size_t i = 0; i < pixels_.size(); i += 4)
    for (int c = 0; c < 4; ++c) pixels_[i + c] = b[c];
  ++version_;
}

Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture, Vec4 rect)
    : name_(std::move(name)), texture_(std::move(texture)), rect_(rect) {
  // Without a texture there is no size to take, so an empty rectangle stays as given.
  if ((rect_.z <= 0 || rect_.w <= 0) && texture_)
    rect_ = Vec4(0, 0, static_cast<float>(texture_->width()), static_cast<float>(texture_->height()));
}

}  // namespace engine
