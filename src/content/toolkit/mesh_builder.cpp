/*
 * Builds closed triangle shapes from stacked rings of points and bakes them into one engine mesh.
 * Each shape method checks its sizes, computes its rings, then calls begin(), skinRings() and
 * finish() in that order: begin() opens an entry in `shapes_`, skinRings() fills its positions and
 * indices, and finish() spreads the colour and applies the pose. Boxes and extrusions take the
 * same path through loft(). Later calls to merge(), deform() and paint() work on the gathered
 * shapes, and build() reads them without changing them, computing normals only then.
 */
#include "content/toolkit/mesh_builder.h"

#include <array>
#include <cmath>

#include "engine/core/content_error.h"

namespace content::kit {
namespace {

constexpr float kPi = 3.14159265358979f;

// The finite test is there for infinity, which passes `v > 0`; NaN fails both tests.
void checkSize(float v, std::string_view shape, std::string_view field) {
  engine::contentCheck(std::isfinite(v) && v > 0,
                       fmt::format("{}: {} must be a finite size above 0, not {}", shape, field, v));
}

void checkSize(const Vec3& v, std::string_view shape, std::string_view field) {
  for (int i = 0; i < 3; ++i) checkSize(v[i], shape, field);
}

int clampSegments(int n) { return n < 3 ? 3 : n; }

// Shoelace sum, positive for counter-clockwise corners. The square (0,0), (1,0), (1,1), (0,1) sums
// to 0 + 1 + 1 + 0 = 2, so its area is 1; listed backwards it gives -1.
float signedArea(const Profile& p) {
  float a = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vec2& u = p[i];
    const Vec2& v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a * 0.5f;
}

// Twice the signed area of the triangle o, a, b: above 0 when b lies left of the line from o to a,
// 0 when the three are in line.
float cross2(const Vec2& o, const Vec2& a, const Vec2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Expects a, b, c counter-clockwise. Points on the border count as inside, so a corner that merely
// touches a candidate ear still blocks it.
bool insideTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
  return cross2(a, b, p) >= 0 && cross2(b, c, p) >= 0 && cross2(c, a, p) >= 0;
}

// Whether segments ab and cd cross (touching ends of neighbouring edges do not count).
bool segmentsCross(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d) {
  // Each segment must have its ends strictly on opposite sides of the other. A zero, meaning an
  // end on the other line, fails the strict comparisons, so touching and collinear segments are
  // not crossings.
  float d1 = cross2(c, d, a), d2 = cross2(c, d, b), d3 = cross2(a, b, c), d4 = cross2(a, b, d);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool selfCrossing(const Profile& p) {
  const std::size_t n = p.size();
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours across the wrap
      if (segmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
    }
  return false;
}

using Triangles = std::vector<std::array<int, 3>>;

// Ear clipping of a counter-clockwise simple polygon: n - 2 counter-clockwise triangles. A polygon
// that has no ear left (it crosses itself) is a content error.
Triangles triangulate(const Profile& p, std::string_view shape) {
  std::vector<int> left(p.size());
  for (std::size_t i = 0; i < p.size(); ++i) left[i] = static_cast<int>(i);
  Triangles out;
  // Each pass cuts off one corner, and the last three form the final triangle: 5 corners take 2
  // passes and give 3 triangles.
  while (left.size() > 3) {
    bool clipped = false;
    const std::size_t n = left.size();
    for (std::size_t i = 0; i < n && !clipped; ++i) {
      int a = left[(i + n - 1) % n], b = left[i], c = left[(i + 1) % n];
      if (cross2(p[a], p[b], p[c]) <= 0) continue;  // a reflex or flat corner is no ear
      bool empty = true;
      for (int k : left)
        if (k != a && k != b && k != c && insideTriangle(p[k], p[a], p[b], p[c])) empty = false;
      if (!empty) continue;
      out.push_back({a, b, c});
      // Erasing keeps the order of the remaining corners, so `left` stays a counter-clockwise
      // outline for the next pass.
      left.erase(left.begin() + static_cast<long>(i));
      clipped = true;
    }
    // A pass without an ear leaves `left` unchanged, so the loop could not end without this check.
    engine::contentCheck(clipped, fmt::format("{}: the profile crosses itself", shape));
  }
  out.push_back({left[0], left[1], left[2]});
  return out;
}

// A checked, counter-clockwise copy of a profile.
Profile checkedProfile(const Profile& profile, std::string_view shape) {
  engine::contentCheck(profile.size() >= 3,
                       fmt::format("{}: a profile needs at least 3 corners, not {}", shape, profile.size()));
  for (const Vec2& v : profile)
    engine::contentCheck(std::isfinite(v.x) && std::isfinite(v.y),
                         fmt::format("{}: the profile has a non-finite corner", shape));
  Profile p = profile;
  float area = signedArea(p);
  // The finite test matters although the corners are finite: their products can still overflow.
  // The lower bound rejects corners that lie in a line, which have no winding to read from the
  // sign.
  engine::contentCheck(std::isfinite(area) && std::fabs(area) > 1e-8f,
                       fmt::format("{}: the profile encloses no area", shape));
  engine::contentCheck(!selfCrossing(p), fmt::format("{}: the profile crosses itself", shape));
  // Reversing the corners flips the sign of the area. Both the ear test and the side winding in
  // skinRings() depend on this order.
  if (area < 0) std::reverse(p.begin(), p.end());
  return p;
}

// How a run of rings is closed at one end.
struct Cap {
  bool pole = false;  // a point (the rings narrow to it) rather than a flat polygon
  Vec3 point{0};
};

// Skins rings of equal size, each counter-clockwise around the axis that runs from the first ring to
// the last, and closes both ends. `capTriangles` triangulates a flat cap (counter-clockwise indices
// into a ring).
void skinRings(std::vector<Vec3>& pos, std::vector<std::uint32_t>& idx,
               const std::vector<std::vector<Vec3>>& rings, const Cap& start, const Cap& end,
               const Triangles& capTriangles) {
  // Needs at least one ring, and the size of the first stands for all of them.
  const auto n = static_cast<std::uint32_t>(rings.front().size());
  const auto base = static_cast<std::uint32_t>(pos.size());
  for (const auto& ring : rings) pos.insert(pos.end(), ring.begin(), ring.end());
  // Index of corner j in ring k. The modulo joins the last corner to the first, closing the seam.
  auto at = [&](std::size_t k, std::uint32_t j) { return base + static_cast<std::uint32_t>(k) * n + j % n; };
  // Written as `k + 1 <` so that a single ring, as in a cone, gives no side quads and leaves the
  // surface to the two caps.
  for (std::size_t k = 0; k + 1 < rings.size(); ++k)
    for (std::uint32_t j = 0; j < n; ++j) {
      // a and b lie on the lower ring, c and d above them, and both triangles turn the same way.
      // With n = 4, base 0, k = 0 and j = 3 the quad is 3, 0, 7, 4, giving triangles 3, 0, 7 and
      // 0, 4, 7.
      std::uint32_t a = at(k, j), b = at(k, j + 1), c = at(k + 1, j), d = at(k + 1, j + 1);
      idx.insert(idx.end(), {a, b, c, b, d, c});
    }
  // Counter-clockwise around the axis faces along the axis, which is outward at the last ring but
  // inward at the first. The start cap is therefore wound the other way round. A pole cap ignores
  // `capTriangles`, so callers with two poles may pass an empty list.
  auto close = [&](const Cap& cap, std::size_t k, bool outward) {
    if (cap.pole) {
      auto p = static_cast<std::uint32_t>(pos.size());
      pos.push_back(cap.point);
      for (std::uint32_t j = 0; j < n; ++j) {
        if (outward)
          idx.insert(idx.end(), {p, at(k, j), at(k, j + 1)});
        else
          idx.insert(idx.end(), {p, at(k, j + 1), at(k, j)});
      }
      return;
    }
    // A flat cap gets its own corners so that smooth shading keeps its edge sharp.
    auto capBase = static_cast<std::uint32_t>(pos.size());
    pos.insert(pos.end(), rings[k].begin(), rings[k].end());
    for (const auto& t : capTriangles) {
      auto v = [&](int i) { return capBase + static_cast<std::uint32_t>(i); };
      if (outward)
        idx.insert(idx.end(), {v(t[0]), v(t[1]), v(t[2])});
      else
        idx.insert(idx.end(), {v(t[0]), v(t[2]), v(t[1])});
    }
  };
  close(start, 0, false);
  close(end, rings.size() - 1, true);
}

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool finite(const Mat4& m) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (!std::isfinite(m[c][r])) return false;
  return true;
}

// A pose that mirrors turns faces inside out unless their winding is reversed.
void reverseIfMirrored(std::vector<std::uint32_t>& idx, const Mat4& at) {
  // A negative determinant means an odd number of mirrored axes: scale (-1, 1, 1) gives -1, while
  // (-1, -1, 1) gives 1 and is just a half turn. Swapping two corners of each triangle turns it
  // back outward.
  if (glm::determinant(Mat4(at)) >= 0) return;
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3) std::swap(idx[t + 1], idx[t + 2]);
}

}  // namespace

Mat4 pose(const Vec3& position, const Vec3& eulerDegrees, const Vec3& scale) {
  // Matrices act on a vertex from right to left, so the scale multiplied in last is the first to
  // be applied.
  Mat4 m = glm::translate(Mat4(1), position) * glm::mat4_cast(engine::quatFromEuler(eulerDegrees));
  return glm::scale(m, scale);
}

Profile circleProfile(float radius, int sides) {
  checkSize(radius, "circle profile", "radius");
  const int n = clampSegments(sides);
  Profile p;
  // Stops before the full turn, so the first corner is not repeated. Radius 1 with 4 sides gives
  // about (1,0), (0,1), (-1,0), (0,-1), already counter-clockwise.
  for (int i = 0; i < n; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    p.emplace_back(radius * std::cos(a), radius * std::sin(a));
  }
  return p;
}

// The reference points into `shapes_` and is valid only until that vector next grows, so a shape
// must be finished before another is begun.
MeshBuilder::Shape& MeshBuilder::begin(const Look& look) {
  Shape& s = shapes_.emplace_back();
  s.shading = look.shading;
  s.colors.push_back(look.color);  // the shape's colour until finish() spreads it
  return s;
}

void MeshBuilder::finish(Shape& s, const Mat4& at, std::string_view what) {
  // Copied out first, because the assign below overwrites the vector that holds it. Afterwards
  // there is one colour per position, which paint() and build() rely on.
  const Vec4 color = s.colors.front();
  s.colors.assign(s.positions.size(), color);
  if (!finite(at)) {
    // `s` is the last entry, so this drops exactly the unfinished shape; `s` must not be used
    // after it.
    shapes_.pop_back();
    engine::contentFail(fmt::format("{}: the pose is not finite", what));
  }
  for (Vec3& p : s.positions) p = Vec3(at * Vec4(p, 1));
  reverseIfMirrored(s.indices, at);
}

MeshBuilder& MeshBuilder::box(const Vec3& size, const Look& look, const Mat4& at) {
  checkSize(size, "box", "size");
  Vec2 h(size.x * 0.5f, size.y * 0.5f);
  // The cross-section goes through loft()'s profile checks too, so size.x * size.y must also be
  // above 1e-8.
  return loft({{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}}, {{-size.z * 0.5f}, {size.z * 0.5f}}, look,
              at);
}

MeshBuilder& MeshBuilder::ellipsoid(const Vec3& radii, int segments, int rings, const Look& look,
                                    const Mat4& at) {
  checkSize(radii, "ellipsoid", "radius");
  const int n = clampSegments(segments), r = clampSegments(rings);
  std::vector<std::vector<Vec3>> ringPoints;
  // Poles are left out, since a ring there would shrink to one point; skinRings() adds them as
  // single vertices. With 4 rings and 8 segments there are 3 rings of points, so 3 * 8 + 2 = 26
  // vertices and 32 + 16 = 48 triangles.
  for (int k = 1; k < r; ++k) {
    float phi = kPi * static_cast<float>(k) / static_cast<float>(r);  // 0 at the bottom pole
    auto& ring = ringPoints.emplace_back();
    for (int j = 0; j < n; ++j) {
      float theta = 2 * kPi * static_cast<float>(j) / static_cast<float>(n);
      // Sine goes to x and cosine to z so that the ring turns counter-clockwise about +y, the
      // direction in which the rings climb.
      ring.emplace_back(radii.x * std::sin(phi) * std::sin(theta), -radii.y * std::cos(phi),
                        radii.z * std::sin(phi) * std::cos(theta));
    }
  }
  Shape& s = begin(look);
  skinRings(s.positions, s.indices, ringPoints, {true, {0, -radii.y, 0}}, {true, {0, radii.y, 0}}, {});
  finish(s, at, "ellipsoid");
  return *this;
}

MeshBuilder& MeshBuilder::capsule(float radius, float height, int segments, const Look& look,
                                  const Mat4& at) {
  checkSize(radius, "capsule", "radius");
  checkSize(height, "capsule", "height");
  engine::contentCheck(height >= 2 * radius,
                       fmt::format("capsule: height {} is less than twice the radius {}", height, radius));
  // Rings per rounded end, growing with the segments: 16 segments give 4, and the smallest count,
  // 3, still gives 2.
  const int n = clampSegments(segments), quarter = std::max(2, n / 4);
  const float half = height * 0.5f - radius;  // half the straight part
  std::vector<std::vector<Vec3>> rings;
  auto addRing = [&](float y, float rr) {
    auto& ring = rings.emplace_back();
    for (int j = 0; j < n; ++j) {
      float theta = 2 * kPi * static_cast<float>(j) / static_cast<float>(n);
      ring.emplace_back(rr * std::sin(theta), y, rr * std::cos(theta));
    }
  };
  // Lower end, from just above the pole (k = 0 is left to the cap) up to the equator at y = -half.
  for (int k = 1; k <= quarter; ++k) {
    float phi = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(quarter);
    addRing(-half - radius * std::cos(phi), radius * std::sin(phi));
  }
  // Without a straight part the two equators are one ring.
  for (int k = half > 1e-6f ? 0 : 1; k < quarter; ++k) {
    // Here the angle is measured from the equator upwards, and the loop stops short of the pole.
    // Radius 0.5, height 2 and 16 segments make 4 + 4 rings; at height 1 the upper equator is
    // skipped, leaving 4 + 3.
    float phi = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(quarter);
    addRing(half + radius * std::sin(phi), radius * std::cos(phi));
  }
  Shape& s = begin(look);
  skinRings(s.positions, s.indices, rings, {true, {0, -half - radius, 0}}, {true, {0, half + radius, 0}}, {});
  finish(s, at, "capsule");
  return *this;
}

MeshBuilder& MeshBuilder::cylinder(float bottomRadius, float topRadius, float height, int segments,
                                   const Look& look, const Mat4& at) {
  checkSize(bottomRadius, "cylinder", "bottom radius");
  checkSize(height, "cylinder", "height");
  engine::contentCheck(std::isfinite(topRadius) && topRadius >= 0,
                       fmt::format("cylinder: top radius must be finite and at least 0, not {}", topRadius));
  // A unit circle that ring() scales to each radius. Ring corner i comes from profile corner i, so
  // triangles computed on the profile can index the flat caps directly.
  const Profile profile = circleProfile(1, segments);
  // The profile's x runs along z and its y along x, so that rings turn counter-clockwise about +y.
  auto ring = [&](float y, float r) {
    std::vector<Vec3> out;
    for (const Vec2& p : profile) out.emplace_back(p.y * r, y, p.x * r);
    return out;
  };
  std::vector<std::vector<Vec3>> rings{ring(0, bottomRadius)};
  // A cone keeps only the bottom ring and closes to this tip; a top radius above 0 adds a second
  // ring and replaces the tip with a flat cap.
  Cap top{true, {0, height, 0}};
  if (topRadius > 0) {
    rings.push_back(ring(height, topRadius));
    top = Cap{};
  }
  Shape& s = begin(look);
  skinRings(s.positions, s.indices, rings, Cap{}, top, triangulate(profile, "cylinder"));
  finish(s, at, "cylinder");
  return *this;
}

MeshBuilder& MeshBuilder::extrusion(const Profile& profile, float depth, const Look& look, const Mat4& at) {
  // A depth above 0 also satisfies loft()'s rule that sections must climb in z.
  checkSize(depth, "extrusion", "depth");
  return loft(profile, {{0}, {depth}}, look, at);
}

MeshBuilder& MeshBuilder::loft(const Profile& profile, const std::vector<Section>& sections, const Look& look,
                               const Mat4& at) {
  // Only this copy is used below, because the caller's profile may be clockwise.
  const Profile p = checkedProfile(profile, "loft");
  engine::contentCheck(sections.size() >= 2,
                       fmt::format("loft: needs at least 2 sections, not {}", sections.size()));
  std::vector<std::vector<Vec3>> rings;
  for (std::size_t k = 0; k < sections.size(); ++k) {
    const Section& sec = sections[k];
    engine::contentCheck(std::isfinite(sec.z) && std::isfinite(sec.offset.x) && std::isfinite(sec.offset.y),
                         fmt::format("loft: section {} is not finite", k));
    // A negative scale on one axis would mirror the ring and turn its sides inward.
    checkSize(sec.scale.x, "loft", "section scale");
    checkSize(sec.scale.y, "loft", "section scale");
    // The first section has no predecessor, and `k == 0` short-circuits before `sections[k - 1]`
    // is read.
    engine::contentCheck(k == 0 || sec.z > sections[k - 1].z,
                         fmt::format("loft: section {} does not lie beyond section {}", k, k - 1));
    auto& ring = rings.emplace_back();
    // The offset is added after scaling and is not scaled itself: corner (1, 2) with scale (2,
    // 0.5) and offset (3, 0) lands on (5, 1).
    for (const Vec2& c : p) ring.emplace_back(sec.offset + c * sec.scale, sec.z);
  }
  // One triangulation serves both ends, since positive scales and offsets keep the profile's
  // winding. It runs before begin() so that a failing profile adds no shape.
  const Triangles caps = triangulate(p, "loft");
  Shape& s = begin(look);
  skinRings(s.positions, s.indices, rings, Cap{}, Cap{}, caps);
  finish(s, at, "loft");
  return *this;
}

MeshBuilder& MeshBuilder::merge(const MeshBuilder& other, const Mat4& at) {
  engine::contentCheck(finite(at), "merge: the pose is not finite");
  std::vector<Shape> copies = other.shapes_;  // a copy first: `other` may be this builder
  // Copies remain separate shapes with their own colours and shading, so smoothing does not spread
  // between them.
  for (Shape& s : copies) {
    for (Vec3& p : s.positions) p = Vec3(at * Vec4(p, 1));
    reverseIfMirrored(s.indices, at);
  }
  shapes_.insert(shapes_.end(), copies.begin(), copies.end());
  return *this;
}

MeshBuilder& MeshBuilder::merge(const engine::Mesh& mesh, const Mat4& at, const Look& look) {
  engine::contentCheck(finite(at), fmt::format("merge of \"{}\": the pose is not finite", mesh.name()));
  // Built locally and appended only after the index check, so a bad mesh adds nothing. The mesh's
  // own normals are not taken; build() computes new ones from the shading in `look`.
  Shape s;
  s.shading = look.shading;
  s.positions = mesh.vertices;
  s.indices = mesh.indices;
  for (std::uint32_t i : s.indices)
    engine::contentCheck(i < s.positions.size(),
                         fmt::format("merge of \"{}\": index {} is past its vertices", mesh.name(), i));
  // Drops a trailing incomplete triangle: 8 indices become 6.
  s.indices.resize(s.indices.size() / 3 * 3);
  s.colors = mesh.colors.size() == mesh.vertices.size() ? mesh.colors
                                                        : std::vector<Vec4>(mesh.vertices.size(), look.color);
  for (Vec3& p : s.positions) p = Vec3(at * Vec4(p, 1));
  reverseIfMirrored(s.indices, at);
  shapes_.push_back(std::move(s));
  return *this;
}

// Flat caps hold their own copies of the ring's points, so `f` must give equal results for equal
// inputs or a gap opens at the rim. The winding is not redone, so an `f` that mirrors turns faces
// inward.
MeshBuilder& MeshBuilder::deform(const std::function<Vec3(const Vec3&)>& f) {
  for (Shape& s : shapes_)
    for (Vec3& p : s.positions) {
      p = f(p);
      engine::contentCheck(finite(p), "deform: a vertex moved to a non-finite place");
    }
  return *this;
}

MeshBuilder& MeshBuilder::paint(const std::function<Vec4(const Vec3&, const Vec4&)>& f) {
  // Positions are those after the pose and any earlier deform().
  for (Shape& s : shapes_)
    for (std::size_t i = 0; i < s.positions.size(); ++i) s.colors[i] = f(s.positions[i], s.colors[i]);
  return *this;
}

int MeshBuilder::triangleCount() const {
  std::size_t n = 0;
  for (const Shape& s : shapes_) n += s.indices.size() / 3;
  return static_cast<int>(n);
}

engine::MeshPtr MeshBuilder::build(std::string name) const {
  auto mesh = std::make_shared<engine::Mesh>(std::move(name));
  // Appends to all four vertex arrays together, keeping them the same length, and returns the new
  // vertex's index.
  auto put = [&](const Vec3& p, const Vec3& n, const Vec4& c) {
    mesh->vertices.push_back(p);
    mesh->normals.push_back(n);
    mesh->colors.push_back(c);
    mesh->uvs.emplace_back(p.x, p.z);
    return static_cast<std::uint32_t>(mesh->vertices.size() - 1);
  };
  auto faceNormal = [](const Vec3& a, const Vec3& b, const Vec3& c) {
    Vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    // A triangle with no area has no direction, so it gets the up vector instead of a division by
    // zero.
    return len > 1e-12f ? n / len : engine::kUp;
  };
  for (const Shape& s : shapes_) {
    if (s.shading == Shading::Flat) {
      // Every triangle gets three vertices of its own, as a shared vertex could hold only one
      // normal. A flat box has 12 triangles and so 36 vertices.
      for (std::size_t t = 0; t + 2 < s.indices.size(); t += 3) {
        std::uint32_t i[3] = {s.indices[t], s.indices[t + 1], s.indices[t + 2]};
        Vec3 n = faceNormal(s.positions[i[0]], s.positions[i[1]], s.positions[i[2]]);
        for (std::uint32_t k : i) mesh->indices.push_back(put(s.positions[k], n, s.colors[k]));
      }
      continue;
    }
    std::vector<Vec3> normals(s.positions.size(), Vec3(0));
    for (std::size_t t = 0; t + 2 < s.indices.size(); t += 3) {
      const Vec3 &a = s.positions[s.indices[t]], &b = s.positions[s.indices[t + 1]],
                 &c = s.positions[s.indices[t + 2]];
      // The cross product's length is twice the triangle's area, so leaving it unnormalised lets
      // large faces weigh more in the shared normal.
      Vec3 area = glm::cross(b - a, c - a);  // area-weighted
      for (std::size_t k = 0; k < 3; ++k) normals[s.indices[t + k]] += area;
    }
    // Taken before this shape's vertices are added, so that its local indices can be shifted past
    // those of earlier shapes.
    const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
    for (std::size_t v = 0; v < s.positions.size(); ++v) {
      float len = glm::length(normals[v]);
      put(s.positions[v], len > 1e-12f ? normals[v] / len : engine::kUp, s.colors[v]);
    }
    for (std::uint32_t i : s.indices) mesh->indices.push_back(base + i);
  }
  mesh->apply();
  return mesh;
}

}  // namespace content::kit
