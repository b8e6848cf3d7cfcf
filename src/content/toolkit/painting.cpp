/*
 * Paints pictures by evaluating functions per pixel. Shapes carry a distance function and a
 * bounding box; unite() and subtract() wrap the functions of other shapes, and paint() walks the
 * box, turns each distance into coverage and blends the colour over the existing pixel. The
 * gradient, noise and vignette functions go through fill() instead, which replaces every pixel,
 * alpha included, so they belong before any painted shapes.
 */
#include "content/toolkit/painting.h"

#include <algorithm>
#include <cmath>

#include "content/toolkit/noise.h"
#include "engine/core/content_error.h"

namespace content::kit {

std::shared_ptr<engine::Texture> canvas(const std::string& name, int width, int height,
                                        const Vec4& fillColor) {
  engine::contentCheck(width >= 1 && height >= 1 && width <= 4096 && height <= 4096,
                       fmt::format("picture \"{}\": {} x {} is outside 1..4096", name, width, height));
  auto t = std::make_shared<engine::Texture>(name, width, height);
  t->fill(fillColor);
  return t;
}

Shape circle(Vec2 c, float r) {
  return {[=](Vec2 p) { return glm::distance(p, c) - r; }, c - Vec2(r), c + Vec2(r)};
}

Shape ellipse(Vec2 c, Vec2 radii) {
  // Distance in the stretched space, scaled back by the smaller radius: close enough for edges.
  const float k = std::min(radii.x, radii.y);
  return {[=](Vec2 p) { return (glm::length((p - c) / radii) - 1) * k; }, c - radii, c + radii};
}

Shape roundedBox(Vec2 c, Vec2 half, float r) {
  return {[=](Vec2 p) {
            // Measured from the box shrunk by r, which rounds the corners. With half (10, 5) and r
            // = 2, the point 10 to the right of the centre gives q = (2, -3) and distance 2 + 0 -
            // 2 = 0, on the edge.
            const Vec2 q = glm::abs(p - c) - half + Vec2(r);
            return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
          },
          c - half, c + half};
}

Shape segment(Vec2 a, Vec2 b, float halfWidth) {
  return {[=](Vec2 p) {
            const Vec2 ab = b - a;
            const float len2 = glm::dot(ab, ab);
            // Clamping to the ends makes them round; a segment of no length becomes a disc around
            // a.
            const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
            return glm::distance(p, a + ab * t) - halfWidth;
          },
          glm::min(a, b) - Vec2(halfWidth), glm::max(a, b) + Vec2(halfWidth)};
}

Shape ring(Vec2 c, float r, float halfWidth) {
  return {[=](Vec2 p) { return std::fabs(glm::distance(p, c) - r) - halfWidth; }, c - Vec2(r + halfWidth),
          c + Vec2(r + halfWidth)};
}

Shape polygon(std::vector<Vec2> corners) {
  engine::contentCheck(corners.size() >= 3, fmt::format("a polygon of {} corners", corners.size()));
  Vec2 centre(0), lo = corners[0], hi = corners[0];
  for (Vec2 c : corners) {
    centre += c / static_cast<float>(corners.size());
    lo = glm::min(lo, c), hi = glm::max(hi, c);
  }
  // Each edge as a point on it and its outward unit normal.
  std::vector<std::pair<Vec2, Vec2>> edges;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Vec2 a = corners[i], b = corners[(i + 1) % corners.size()];
    Vec2 n(b.y - a.y, a.x - b.x);
    const float len = glm::length(n);
    // Repeated corners make an edge without a direction, which would divide by zero.
    if (len <= 0) continue;
    n /= len;
    // The average of the corners lies inside a convex polygon, so a normal pointing towards it is
    // flipped. This is why either winding works.
    if (glm::dot(centre - a, n) > 0) n = -n;
    edges.emplace_back(a, n);
  }
  return {[edges = std::move(edges)](Vec2 p) {
            float d = -1e9f;
            for (const auto& [a, n] : edges) d = std::max(d, glm::dot(p - a, n));
            return d;
          },
          lo, hi};
}

Shape unite(Shape a, Shape b) {
  return {[=](Vec2 p) { return std::min(a(p), b(p)); }, glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

Shape subtract(Shape from, Shape cut) {
  // Cutting cannot enlarge a shape, so the box of `from` still holds the result.
  return {[=](Vec2 p) { return std::max(from(p), -cut(p)); }, from.min, from.max};
}

namespace {

Vec4 over(const Vec4& dst, const Vec4& src, float coverage) {
  const float a = src.w * coverage;
  const float outA = a + dst.w * (1 - a);
  if (outA <= 1e-6f) return Vec4(0);
  // Colours are stored without their alpha multiplied in, hence the division by the resulting
  // alpha; the early return keeps that from being a division by zero.
  const Vec4 rgb = (Vec4(src.x, src.y, src.z, 0) * a + Vec4(dst.x, dst.y, dst.z, 0) * dst.w * (1 - a)) / outA;
  return {rgb.x, rgb.y, rgb.z, outA};
}

}  // namespace

void paint(engine::Texture& t, const Shape& shape, const Vec4& color) {
  // One pixel beyond the box catches the soft edge.
  const int x0 = std::max(0, static_cast<int>(std::floor(shape.min.x)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(shape.min.y)) - 1);
  const int x1 = std::min(t.width(), static_cast<int>(std::ceil(shape.max.x)) + 2);
  const int y1 = std::min(t.height(), static_cast<int>(std::ceil(shape.max.y)) + 2);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const float d = shape(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
      // A pixel centre on the edge (d = 0) is half covered, one 0.5 inside fully, and one 0.5
      // outside not at all.
      const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (coverage > 0) t.setPixel(x, y, over(t.pixel(x, y), color, coverage));
    }
}

void fill(engine::Texture& t, const std::function<Vec4(float, float)>& f) {
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x)
      t.setPixel(x, y,
                 f((static_cast<float>(x) + 0.5f) / static_cast<float>(t.width()),
                   (static_cast<float>(y) + 0.5f) / static_cast<float>(t.height())));
}

void verticalGradient(engine::Texture& t, const Vec4& top, const Vec4& bottom) {
  fill(t, [&](float, float v) { return glm::mix(top, bottom, v); });
}

void noiseFill(engine::Texture& t, const Vec4& a, const Vec4& b, float cells, std::uint32_t seed) {
  fill(t, [&](float u, float v) { return glm::mix(a, b, fractalNoise(u * cells, v * cells, 3, seed)); });
}

void vignette(engine::Texture& t, const Vec4& color, float inner) {
  fill(t, [&](float u, float v) {
    const float r = glm::length(Vec2(u - 0.5f, v - 0.5f)) / 0.7071f;
    // With inner = 0.5, a point at r = 0.75 gives k = 0.5 and, squared, a quarter of the alpha.
    // The lower limit on the divisor guards against inner = 1.
    const float k = std::clamp((r - inner) / std::max(1e-3f, 1 - inner), 0.0f, 1.0f);
    return Vec4(color.x, color.y, color.z, color.w * k * k);
  });
}

}  // namespace content::kit
