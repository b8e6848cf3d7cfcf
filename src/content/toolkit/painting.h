#pragma once
// Procedural pictures: shapes painted into engine textures with smooth (anti-aliased) edges, noise
// and gradients. Coordinates are pixels from the top-left corner; colours RGBA 0..1, painted over
// what is there. Pictures are made at start-up, so simplicity wins over speed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace content::kit {

using engine::Vec2;
using engine::Vec4;

// A new texture of `width` x `height` (1..4096 each; a content error outside) filled with `fill`.
std::shared_ptr<engine::Texture> canvas(const std::string& name, int width, int height,
                                        const Vec4& fill = Vec4(0));

// A shape: the signed distance (pixels) from a point to its edge, negative inside, and the box
// that holds it (painting looks only there).
struct Shape {
  std::function<float(Vec2)> distance;
  Vec2 min{0}, max{0};
  float operator()(Vec2 p) const { return distance(p); }
};
Shape circle(Vec2 center, float radius);
Shape ellipse(Vec2 center, Vec2 radii);
Shape roundedBox(Vec2 center, Vec2 halfSize, float cornerRadius = 0);
Shape segment(Vec2 a, Vec2 b, float halfWidth);
Shape ring(Vec2 center, float radius, float halfWidth);
// A convex polygon, corners in either winding order (fewer than three: a content error). Outside
// the corners' wedges the distance is that to the nearest edge's line, close enough for edges.
Shape polygon(std::vector<Vec2> corners);
Shape unite(Shape a, Shape b);
Shape subtract(Shape from, Shape cut);

// Paints `shape` in `color`; edges are blended over one pixel.
void paint(engine::Texture& t, const Shape& shape, const Vec4& color);
// Replaces every pixel by f(x, y) (pixel centres, 0..1 across and down).
void fill(engine::Texture& t, const std::function<Vec4(float u, float v)>& f);
// Top-to-bottom gradient.
void verticalGradient(engine::Texture& t, const Vec4& top, const Vec4& bottom);
// Mottled noise between two colours; `cells` noise cells across the texture.
void noiseFill(engine::Texture& t, const Vec4& a, const Vec4& b, float cells, std::uint32_t seed);
// Darkens towards the edges: alpha of `color` rises from 0 inside `inner` to 1 at the corners
// (radii as fractions of the half-diagonal).
void vignette(engine::Texture& t, const Vec4& color, float inner);

}  // namespace content::kit
