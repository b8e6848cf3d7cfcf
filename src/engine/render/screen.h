#pragma once
// The screen (window or headless frame) size in pixels. Headless it is 1280 x 720 unless set.
#include "engine/core/engine.h"

namespace engine {

class Screen : public Service {
 public:
  explicit Screen(Engine&) {}
  int width() const { return width_; }
  int height() const { return height_; }
  // The largest side a screen (and so a frame capture) can have.
  static constexpr int kMaxSide = 16384;
  // Each side is clamped to [1, kMaxSide].
  void setSize(int width, int height) {
    width_ = width < 1 ? 1 : width > kMaxSide ? kMaxSide : width;
    height_ = height < 1 ? 1 : height > kMaxSide ? kMaxSide : height;
  }
  float aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }

 private:
  int width_ = 1280;
  int height_ = 720;
};

}  // namespace engine
