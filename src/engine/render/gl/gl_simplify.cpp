#include "engine/render/gl/gl_simplify.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <queue>
#include <unordered_map>
#include <vector>

namespace engine::gl {

namespace {

// Counted after faces without area are dropped; a mesh with fewer than this yields no copy.
constexpr int kMinTriangles = 64;
// A collapse may turn a neighbouring face by at most this much (the cosine between its normals
// before and after), so that the copy never folds over itself.
constexpr double kMinTurnCosine = 0.5;

// The sum of squared distances to a set of planes, weighted by the faces' areas.
struct Quadric {
  // The ten distinct entries of a symmetric 4x4 matrix, plus the total weight that turns the sum
  // into a mean.
  double a2 = 0, ab = 0, ac = 0, ad = 0, b2 = 0, bc = 0, bd = 0, c2 = 0, cd = 0, d2 = 0, weight = 0;
  // The plane is n.p + d = 0 with n of unit length; the terms are those of w * (n.p + d)^2
  // multiplied out. With n = (0, 0, 1), d = -2 and w = 3, c2 is 3, cd is -6 and d2 is 12, so at z
  // = 5 the sum is 75 - 60 + 12 = 27, which is 3 times the squared distance 9.
  void addPlane(const glm::dvec3& n, double d, double w) {
    a2 += w * n.x * n.x, ab += w * n.x * n.y, ac += w * n.x * n.z, ad += w * n.x * d;
    b2 += w * n.y * n.y, bc += w * n.y * n.z, bd += w * n.y * d;
    c2 += w * n.z * n.z, cd += w * n.z * d, d2 += w * d * d;
    weight += w;
  }
  void add(const Quadric& o) {
    a2 += o.a2, ab += o.ab, ac += o.ac, ad += o.ad, b2 += o.b2, bc += o.bc, bd += o.bd;
    c2 += o.c2, cd += o.cd, d2 += o.d2, weight += o.weight;
  }
  // The weighted sum of squared distances from p to the planes.
  double at(const glm::dvec3& p) const {
    return a2 * p.x * p.x + 2 * ab * p.x * p.y + 2 * ac * p.x * p.z + 2 * ad * p.x + b2 * p.y * p.y +
           2 * bc * p.y * p.z + 2 * bd * p.y + c2 * p.z * p.z + 2 * cd * p.z + d2;
  }
};

// A proposed move of `from` onto `to`. The queue cannot update entries in place, so the stamps
// record the state the cost was computed for, and run() throws the entry away once either one has
// moved on.
struct Candidate {
  double cost;
  std::uint32_t from, to;
  unsigned fromStamp, toStamp;
  // std::greater uses this to put the lowest cost on top of the queue.
  bool operator>(const Candidate& o) const { return cost > o.cost; }
};

class Simplifier {
 public:
  // Needs at least one vertex, since the box starts from the first. The mesh is held by reference
  // and read again in build(), so it must outlive this object.
  explicit Simplifier(const Mesh& mesh) : mesh_(mesh), n_(mesh.vertices.size()) {
    points_.reserve(n_);
    for (const Vec3& v : mesh.vertices) points_.emplace_back(v);
    around_.resize(n_);
    quadrics_.resize(n_);
    removed_.assign(n_, false);
    locked_.assign(n_, false);
    stamps_.assign(n_, 0);
    AxisBox box{mesh.vertices[0], mesh.vertices[0]};
    for (const Vec3& v : mesh.vertices) box.encapsulate(v);
    const double extent = glm::length(glm::dvec3(box.size()));
    // Faces this small are rounding left-overs (a pole's corners a hair apart): no area.
    const double minArea2 = 1e-8 * extent * extent;
    absorbed_.resize(n_);
    std::unordered_map<std::uint64_t, int> edgeUses;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
      const std::array<std::uint32_t, 3> tri{mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
      // An index past the end would read outside the per-vertex arrays below, so such a face is
      // left out.
      if (tri[0] >= n_ || tri[1] >= n_ || tri[2] >= n_) continue;
      const glm::dvec3 cross = normalOf(tri);
      const double area2 = glm::length(cross);
      // area2 is twice the face's area. Written as a negation so that a NaN area is dropped too,
      // before the division by it.
      if (!(area2 > minArea2)) continue;
      const glm::dvec3 n = cross / area2;
      const int id = static_cast<int>(tris_.size());
      tris_.push_back(tri);
      alive_.push_back(true);
      for (int c = 0; c < 3; ++c) {
        around_[tri[c]].push_back(id);
        // The weight is the face's area, so a finely split flat region counts no more than the
        // same region in one face.
        quadrics_[tri[c]].addPlane(n, -glm::dot(n, points_[tri[c]]), area2 * 0.5);
        ++edgeUses[edgeKey(tri[c], tri[(c + 1) % 3])];
      }
    }
    // Copied before any collapse: canCollapse() measures new faces against these, so errors cannot
    // pile up from step to step.
    firstTris_ = tris_;
    firstAround_ = around_;
    // An edge with one face is open or on a seam: its ends stay.
    for (const auto& [key, uses] : edgeUses)
      if (uses != 2) locked_[key >> 32] = locked_[key & 0xffffffffu] = true;
  }

  // Works once per object, because it consumes the faces and the queue.
  MeshPtr run(float maxError) {
    const int before = static_cast<int>(tris_.size());
    if (before < kMinTriangles) return nullptr;
    maxError_ = maxError;
    // Costs are mean squared distances, so the limit is squared as well: an error of 0.1 gives
    // 0.01.
    const double limit = static_cast<double>(maxError) * maxError;
    for (std::size_t t = 0; t < tris_.size(); ++t)
      for (int c = 0; c < 3; ++c) {
        // Both directions are offered because they leave different vertices behind. An edge shared
        // by two faces is queued twice; the spare copies are discarded once an end is removed or
        // restamped.
        push(tris_[t][c], tris_[t][(c + 1) % 3]);
        push(tris_[t][(c + 1) % 3], tris_[t][c]);
      }
    int left = before;
    while (!queue_.empty()) {
      const Candidate c = queue_.top();
      queue_.pop();
      if (removed_[c.from] || removed_[c.to] || stamps_[c.from] != c.fromStamp || stamps_[c.to] != c.toStamp)
        continue;
      // The queue is ordered by cost, so everything behind this candidate costs at least as much.
      if (c.cost > limit) break;
      // A refused move is dropped; it returns to the queue only if a later collapse around one of
      // its ends pushes it again.
      if (!canCollapse(c.from, c.to)) continue;
      left -= collapse(c.from, c.to);
    }
    // With 100 faces at the start, 75 left is enough of a saving and 76 is not.
    if (left * 4 > before * 3) return nullptr;
    return build();
  }

 private:
  // The same key whichever way round the edge runs, so both its faces count towards one entry: (7,
  // 3) and (3, 7) both give 3 in the high half and 7 in the low half.
  static std::uint64_t edgeKey(std::uint32_t a, std::uint32_t b) {
    return (static_cast<std::uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
  }
  glm::dvec3 normalOf(const std::array<std::uint32_t, 3>& t) const {
    return glm::cross(points_[t[1]] - points_[t[0]], points_[t[2]] - points_[t[0]]);
  }
  // The mean squared distance that moving `from` onto `to` puts between the surface and the
  // planes both have absorbed.
  double cost(std::uint32_t from, std::uint32_t to) const {
    Quadric q = quadrics_[from];
    q.add(quadrics_[to]);
    // Rounding can bring the sum slightly below zero, hence the clamp.
    return q.weight > 0 ? std::max(q.at(points_[to]), 0.0) / q.weight : 0;
  }
  void push(std::uint32_t from, std::uint32_t to) {
    // Only `from` has to be free to move; a locked vertex may still be the one that others
    // collapse onto.
    if (locked_[from] || removed_[from] || removed_[to]) return;
    queue_.push({cost(from, to), from, to, stamps_[from], stamps_[to]});
  }
  // Sorted and without duplicates, as std::set_intersection in canCollapse() requires. Dead faces
  // still listed in around_ are skipped.
  std::vector<std::uint32_t> neighbours(std::uint32_t v) const {
    std::vector<std::uint32_t> out;
    for (int t : around_[v])
      if (alive_[t])
        for (std::uint32_t w : tris_[t])
          if (w != v) out.push_back(w);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  }
  // The collapse keeps the surface a manifold (the two ends share only the corners of the faces
  // on their edge) and turns no remaining face over.
  bool canCollapse(std::uint32_t from, std::uint32_t to) const {
    const std::vector<std::uint32_t> a = neighbours(from), b = neighbours(to);
    std::vector<std::uint32_t> common;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(common));
    int shared = 0;
    std::vector<std::array<std::uint32_t, 3>> fan;  // the faces around `to` once it is done
    for (int t : around_[from]) {
      if (!alive_[t]) continue;
      const auto& tri = tris_[t];
      if (tri[0] == to || tri[1] == to || tri[2] == to) {
        ++shared;
        continue;
      }
      std::array<std::uint32_t, 3> moved = tri;
      for (std::uint32_t& w : moved)
        if (w == from) w = to;
      const glm::dvec3 was = normalOf(tri), now = normalOf(moved);
      const double lengths = glm::length(was) * glm::length(now);
      // Comparing against the product of the lengths avoids normalising. The limit of 0.5 allows a
      // turn of up to 60 degrees, and a face that would shrink to no area is refused.
      if (lengths <= 0 || glm::dot(was, now) < kMinTurnCosine * lengths) return false;
      fan.push_back(moved);
    }
    // An ordinary inner edge has two faces and two common neighbours. A third common neighbour
    // would mean a ring of edges without a face, which the collapse would pinch into an edge with
    // too many faces.
    if (shared == 0 || static_cast<int>(common.size()) != shared) return false;
    // Every vertex that went into either end, and `from` itself, stays within the error of the
    // faces around `to` afterwards.
    for (int t : around_[to])
      if (alive_[t] && std::find(tris_[t].begin(), tris_[t].end(), from) == tris_[t].end())
        fan.push_back(tris_[t]);
    auto near = [&](std::uint32_t v) {
      for (const auto& f : fan)
        if (distanceTo(points_[v], f) <= maxError_) return true;
      return false;
    };
    if (!near(from)) return false;
    for (std::uint32_t v : absorbed_[from])
      if (!near(v)) return false;
    for (std::uint32_t v : absorbed_[to])
      if (!near(v)) return false;
    // And the other way: the middles of the new faces and of their edges stay within the error of
    // the original faces of every vertex involved.
    std::vector<int> original(firstAround_[from].begin(), firstAround_[from].end());
    original.insert(original.end(), firstAround_[to].begin(), firstAround_[to].end());
    for (const auto* list : {&absorbed_[from], &absorbed_[to]})
      for (std::uint32_t v : *list)
        original.insert(original.end(), firstAround_[v].begin(), firstAround_[v].end());
    std::sort(original.begin(), original.end());
    original.erase(std::unique(original.begin(), original.end()), original.end());
    auto onOriginal = [&](const glm::dvec3& p) {
      for (int t : original)
        if (distanceTo(p, firstTris_[t]) <= maxError_) return true;
      return false;
    };
    for (const auto& f : fan) {
      const glm::dvec3 a = points_[f[0]], b = points_[f[1]], c = points_[f[2]];
      // A sample of four points per face, not an exact bound: a removed vertex can lie close to
      // the new faces while a long new face still cuts across a hollow.
      for (const glm::dvec3& p : {(a + b + c) / 3.0, (a + b) * 0.5, (b + c) * 0.5, (a + c) * 0.5})
        if (!onOriginal(p)) return false;
    }
    return true;
  }
  double distanceTo(const glm::dvec3& p, const std::array<std::uint32_t, 3>& f) const {
    return glm::length(p - closestOnTriangle(p, points_[f[0]], points_[f[1]], points_[f[2]]));
  }
  // The point of triangle abc nearest p.
  static glm::dvec3 closestOnTriangle(const glm::dvec3& p, const glm::dvec3& a, const glm::dvec3& b,
                                      const glm::dvec3& c) {
    // The dot products tell which corner, edge or inside region p projects to. Corners and edges
    // return early; past them all, p projects inside and the barycentric weights give the point.
    const glm::dvec3 ab = b - a, ac = c - a, ap = p - a;
    const double d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const glm::dvec3 bp = p - b;
    const double d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const double vc = d1 * d4 - d3 * d2;
    // Nearest to edge ab, at the fraction d1 / (d1 - d3) along it. With ab 4 long and p beside a
    // point 1 from a, d1 is 4 and d3 is -12, which gives 4 / 16 = 0.25.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const glm::dvec3 cp = p - c;
    const double d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const double denom = 1 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
  }
  // Moves `from` onto `to`; returns how many faces went.
  int collapse(std::uint32_t from, std::uint32_t to) {
    int gone = 0;
    for (int t : around_[from]) {
      if (!alive_[t]) continue;
      auto& tri = tris_[t];
      if (tri[0] == to || tri[1] == to || tri[2] == to) {
        alive_[t] = false;
        ++gone;
        continue;
      }
      for (std::uint32_t& w : tri)
        if (w == from) w = to;
      around_[to].push_back(t);
    }
    around_[from].clear();
    removed_[from] = true;
    // The survivor keeps the planes of everything it replaced, so later moves are judged against
    // those as well.
    quadrics_[to].add(quadrics_[from]);
    absorbed_[to].push_back(from);
    absorbed_[to].insert(absorbed_[to].end(), absorbed_[from].begin(), absorbed_[from].end());
    absorbed_[from].clear();
    // Outdates the queued candidates that involve `to`, whose quadric has just changed. Pairs
    // among its neighbours keep their costs, so their stamps stay.
    ++stamps_[to];
    // Runs after the faces are rewritten, so it also finds the neighbours inherited from `from`.
    for (std::uint32_t w : neighbours(to)) {
      push(to, w);
      push(w, to);
    }
    return gone;
  }
  MeshPtr build() const {
    auto out = std::make_shared<Mesh>(mesh_.name() + " (simplified)");
    // An attribute array is carried over only if it has one entry per vertex.
    const bool hasNormals = mesh_.normals.size() == n_, hasUvs = mesh_.uvs.size() == n_,
               hasColors = mesh_.colors.size() == n_;
    std::vector<std::uint32_t> remap(n_, UINT32_MAX);
    for (std::size_t t = 0; t < tris_.size(); ++t) {
      if (!alive_[t]) continue;
      for (std::uint32_t v : tris_[t]) {
        // A vertex is copied at its first use by a living face, so removed and unused ones drop
        // out and shared ones stay shared.
        if (remap[v] == UINT32_MAX) {
          remap[v] = static_cast<std::uint32_t>(out->vertices.size());
          out->vertices.push_back(mesh_.vertices[v]);
          if (hasNormals) out->normals.push_back(mesh_.normals[v]);
          if (hasUvs) out->uvs.push_back(mesh_.uvs[v]);
          if (hasColors) out->colors.push_back(mesh_.colors[v]);
        }
        out->indices.push_back(remap[v]);
      }
    }
    if (out->indices.empty()) return nullptr;
    out->apply();
    return out;
  }

  const Mesh& mesh_;
  std::size_t n_;
  std::vector<glm::dvec3> points_;
  std::vector<std::array<std::uint32_t, 3>> tris_;
  std::vector<bool> alive_;
  // Faces by vertex; may still list dead ones, so readers check alive_.
  std::vector<std::vector<int>> around_;
  std::vector<Quadric> quadrics_;
  std::vector<bool> removed_, locked_;
  std::vector<unsigned> stamps_;
  std::vector<std::vector<std::uint32_t>> absorbed_;     // vertices collapsed into each one
  std::vector<std::array<std::uint32_t, 3>> firstTris_;  // the faces as they were
  std::vector<std::vector<int>> firstAround_;
  double maxError_ = 0;
  std::priority_queue<Candidate, std::vector<Candidate>, std::greater<>> queue_;
};

}  // namespace

MeshPtr weldedMesh(const Mesh& mesh) {
  const std::size_t n = mesh.vertices.size();
  if (n == 0) return nullptr;
  const bool hasNormals = mesh.normals.size() == n, hasColors = mesh.colors.size() == n;
  AxisBox box{mesh.vertices[0], mesh.vertices[0]};
  for (const Vec3& v : mesh.vertices) box.encapsulate(v);
  // Places closer than this are one (a pole's corners come out of the trigonometry a hair apart),
  // and so are normals and colours this close.
  const double step = std::max(1e-5 * static_cast<double>(glm::length(box.size())), 1e-9);
  auto q = [](double v, double unit) { return static_cast<std::int64_t>(std::llround(v / unit)); };
  std::map<std::array<std::int64_t, 10>, std::uint32_t> first;
  std::vector<std::uint32_t> remap(n);
  auto out = std::make_shared<Mesh>(mesh.name() + " (welded)");
  for (std::size_t i = 0; i < n; ++i) {
    const Vec3 p = mesh.vertices[i];
    const Vec3 nr = hasNormals ? mesh.normals[i] : Vec3(0);
    const Vec4 c = hasColors ? mesh.colors[i] : Vec4(1);
    const std::array<std::int64_t, 10> key{q(p.x, step),  q(p.y, step),  q(p.z, step), q(nr.x, 1e-3),
                                           q(nr.y, 1e-3), q(nr.z, 1e-3), q(c.x, 1e-3), q(c.y, 1e-3),
                                           q(c.z, 1e-3),  q(c.w, 1e-3)};
    auto [at, fresh] = first.emplace(key, static_cast<std::uint32_t>(out->vertices.size()));
    remap[i] = at->second;
    if (!fresh) continue;
    out->vertices.push_back(p);
    if (hasNormals) out->normals.push_back(nr);
    if (mesh.uvs.size() == n) out->uvs.push_back(mesh.uvs[i]);
    if (hasColors) out->colors.push_back(c);
  }
  if (out->vertices.size() == n) return nullptr;
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
    if (a >= n || b >= n || c >= n) continue;
    const std::uint32_t wa = remap[a], wb = remap[b], wc = remap[c];
    if (wa == wb || wb == wc || wa == wc) continue;  // closed up into a line
    out->indices.insert(out->indices.end(), {wa, wb, wc});
  }
  if (out->indices.empty()) return nullptr;
  out->apply();
  return out;
}

MeshPtr simplifiedMesh(const Mesh& mesh, float maxError) {
  // The negated test turns away NaN as well as zero and negative errors; the empty check protects
  // the constructor's read of the first vertex.
  if (!(maxError > 0) || mesh.vertices.empty()) return nullptr;
  return Simplifier(mesh).run(maxError);
}

}  // namespace engine::gl
