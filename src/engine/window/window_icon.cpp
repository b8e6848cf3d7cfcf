/*
 * Computes the icon pixel by pixel from the distance to the centre, then hands SDL a 64 x 64
 * rendering of it.
 */
#include "engine/window/window_icon.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::vector<std::uint8_t> windowIconPixels(int size) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * size * 4, 0);
  // At size 64 the centre is 31.5, midway between the two middle pixels, and the radius is 32.
  const float c = (size - 1) * 0.5f, r = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = x - c, dy = y - c, d = std::sqrt(dx * dx + dy * dy);
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * size + x) * 4];
      // Edge coverage of the disc, so the outline is smooth at small sizes.
      float cover = std::clamp(r - d, 0.0f, 1.0f);
      if (cover <= 0) continue;
      // The added half pixel keeps the line visible at small sizes; at 64 it reaches about 2.8
      // pixels either side of radius 23.
      bool ring = std::abs(d - r * 0.72f) < size / 28.0f + 0.5f;
      bool cross = (std::abs(dx) < size / 40.0f + 0.5f || std::abs(dy) < size / 40.0f + 0.5f) &&
                   d < r * 0.9f && d > r * 0.18f;
      bool dot = d < size / 16.0f + 0.5f;
      std::uint8_t rgb[3] = {34, 58, 38};
      if (ring || cross) rgb[0] = 230, rgb[1] = 226, rgb[2] = 200;
      // Painted last, so the dot wins over the other colours.
      if (dot) rgb[0] = 220, rgb[1] = 40, rgb[2] = 30;
      std::copy(rgb, rgb + 3, p);
      p[3] = static_cast<std::uint8_t>(std::lround(cover * 255));
    }
  return px;
}

void setWindowIcon(SDL_Window* window) {
  constexpr int kSize = 64;
  std::vector<std::uint8_t> px = windowIconPixels(kSize);
  // The surface uses the vector's memory without copying it, so the pixels must outlive the
  // surface.
  SDL_Surface* icon =
      SDL_CreateRGBSurfaceWithFormatFrom(px.data(), kSize, kSize, 32, kSize * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;  // an icon is a nicety: the window works without one
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace engine
