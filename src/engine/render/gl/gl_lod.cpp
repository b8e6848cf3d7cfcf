#include "engine/render/gl/gl_lod.h"

#include "engine/render/gl/gl_simplify.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace engine::gl {

namespace {

// A mesh whose version changed this often is animated: merging it again each time costs more
// than it saves.
constexpr int kMaxRebuilds = 3;
constexpr int kMinTriangles = 64;

// What merged vertices share: their cell, and roughly their normal (so that the faces of a
// flat-shaded model keep their own normals instead of being smoothed together).
using GroupKey = std::tuple<std::int64_t, int>;

int normalBucket(const Vec3& n) {
  const glm::ivec3 q = glm::ivec3(glm::round(glm::clamp(n, Vec3(-1), Vec3(1)) * 2.0f)) + 2;
  return q.x + 5 * (q.y + 5 * q.z);
}

struct Group {
  Vec3 normal{0};
  Vec2 uv{0};
  Vec4 color{0};
  int count = 0;
  std::uint32_t index = 0;
};

// How far a simpler copy's surface may stray, in pixels at the largest size its level is drawn at.
constexpr float kSimplifyErrorPixels = 1;
// Larger meshes are only merged on the grid: collapsing them would stall the frame that needs them.
constexpr int kMaxSimplifiedTriangles = 20000;

// The copy for a level: the collapsed mesh when it is smaller than the grid-merged one (a smooth
// surface), else the grid-merged one (a flat-shaded model, whose every vertex is on a seam).
MeshPtr simplerCopy(const Mesh& mesh, int level) {
  MeshPtr merged = clusteredMesh(mesh, 4 << level);
  const Vec3 size = mesh.bounds().size();
  const float pixels = kLodPixels / 4 * static_cast<float>(1 << level);
  MeshPtr collapsed =
      simplifiedMesh(mesh, kSimplifyErrorPixels * std::max({size.x, size.y, size.z}) / pixels);
  if (collapsed && (!merged || collapsed->triangleCount() < merged->triangleCount())) return collapsed;
  return merged;
}

}  // namespace

MeshPtr clusteredMesh(const Mesh& mesh, int cells) {
  const std::size_t n = mesh.vertices.size();
  if (n == 0 || mesh.triangleCount() < kMinTriangles || cells < 1) return nullptr;
  AxisBox box{mesh.vertices[0], mesh.vertices[0]};
  for (const Vec3& v : mesh.vertices) box.encapsulate(v);
  const Vec3 size = box.size();
  const float cell = std::max({size.x, size.y, size.z}) / static_cast<float>(cells);
  if (!(cell > 0)) return nullptr;
  const glm::ivec3 dims = glm::max(glm::ivec3(glm::ceil(size / cell)), glm::ivec3(1));
  auto cellOf = [&](const Vec3& p) {
    const glm::ivec3 c = glm::clamp(glm::ivec3((p - box.min) / cell), glm::ivec3(0), dims - 1);
    return static_cast<std::int64_t>(c.x) + dims.x * (static_cast<std::int64_t>(c.y) + dims.y * c.z);
  };
  // Each cell's vertices meet at their mean position.
  std::map<std::int64_t, std::pair<Vec3, int>> cellSum;
  std::vector<std::int64_t> cellOfVertex(n);
  for (std::size_t i = 0; i < n; ++i) {
    cellOfVertex[i] = cellOf(mesh.vertices[i]);
    auto& [sum, count] = cellSum[cellOfVertex[i]];
    sum += mesh.vertices[i];
    ++count;
  }
  const bool hasNormals = mesh.normals.size() == n, hasUvs = mesh.uvs.size() == n,
             hasColors = mesh.colors.size() == n;
  std::map<GroupKey, Group> groups;
  std::vector<Group*> groupOfVertex(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Vec3 normal = hasNormals ? mesh.normals[i] : Vec3(0, 1, 0);
    Group& g = groups[{cellOfVertex[i], normalBucket(normal)}];
    g.normal += normal;
    g.uv += hasUvs ? mesh.uvs[i] : Vec2(0);
    g.color += hasColors ? mesh.colors[i] : Vec4(1);
    ++g.count;
    groupOfVertex[i] = &g;
  }
  auto out = std::make_shared<Mesh>(mesh.name() + " (merged)");
  for (auto& [key, g] : groups) {
    const auto& [sum, count] = cellSum[std::get<0>(key)];
    g.index = static_cast<std::uint32_t>(out->vertices.size());
    out->vertices.push_back(sum / static_cast<float>(count));
    const float len = glm::length(g.normal);
    out->normals.push_back(len > 1e-6f ? g.normal / len : Vec3(0, 1, 0));
    out->uvs.push_back(g.uv / static_cast<float>(g.count));
    out->colors.push_back(g.color / static_cast<float>(g.count));
  }
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
    if (a >= n || b >= n || c >= n) continue;
    // A triangle whose corners fell into fewer than three cells has shrunk to nothing.
    if (cellOfVertex[a] == cellOfVertex[b] || cellOfVertex[b] == cellOfVertex[c] ||
        cellOfVertex[a] == cellOfVertex[c])
      continue;
    out->indices.insert(out->indices.end(),
                        {groupOfVertex[a]->index, groupOfVertex[b]->index, groupOfVertex[c]->index});
  }
  if (out->triangleCount() == 0 || out->triangleCount() * 4 > mesh.triangleCount() * 3) return nullptr;
  out->apply();
  return out;
}

Mesh* LodCache::pick(Mesh& mesh, float pixels, bool textured) {
  if (!(pixels < kLodPixels) || mesh.triangleCount() < kMinTriangles || mesh.weakSelf().expired())
    return &mesh;
  // Cells of at most four pixels: 4, 8 or 16 along the longest side.
  int level = pixels < kLodPixels / 4 ? 0 : pixels < kLodPixels / 2 ? 1 : 2;
  Entry& e = entries_[textured ? 1 : 0][&mesh];
  // A new mesh at a freed one's address starts afresh; a changed one is merged again.
  const bool same = e.source.lock().get() == &mesh;
  if (!same || e.version != mesh.version()) {
    const int rebuilds = same ? e.rebuilds + 1 : 0;
    e = Entry{};
    e.source = mesh.weakSelf();
    e.version = mesh.version();
    e.rebuilds = rebuilds;
    // Without a texture, texture seams are no edges: the surface is simplified across them.
    if (!textured) e.welded = weldedMesh(mesh);
  }
  if (e.rebuilds > kMaxRebuilds) return &mesh;
  const Mesh& source = e.welded ? *e.welded : mesh;
  // A level that merges nothing away falls back to the next finer one that does.
  for (int l = level; l < kLevels; ++l) {
    if (!e.built[l]) {
      e.copies[l] = simplerCopy(source, l);
      e.built[l] = true;
    }
    if (e.copies[l]) return e.copies[l].get();
  }
  return &mesh;
}

void LodCache::sweep() {
  for (auto& entries : entries_)
    std::erase_if(entries, [](const auto& kv) { return kv.second.source.expired(); });
}

}  // namespace engine::gl
