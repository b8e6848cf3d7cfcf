#pragma once
// Simpler stand-ins for meshes that cover few pixels: a renderer whose bounds span under
// kLodPixels pixels on screen is drawn with a simpler copy of its mesh, whichever has fewer
// triangles of: the mesh collapsed edge by edge until its surface would stray a pixel
// (gl_simplify: smooth surfaces), and its vertices merged on a grid (vertex clustering) fine
// enough that no cell is wider than four pixels (flat-shaded models, whose every vertex sits on
// a seam). (The scene counts
// the pixels of what stands in fog in proportion to how much of it shows through.) Copies
// are made on first use and kept while the mesh lives and keeps its version; a mesh that keeps
// changing, or that merging would not make at least a quarter smaller, is always drawn whole.
// Private to the GL backend.
#include <memory>
#include <unordered_map>

#include "engine/render/mesh.h"

namespace engine::gl {

// Bounds spanning this many pixels or more are drawn with the whole mesh.
inline constexpr float kLodPixels = 64;

// The mesh merged on a grid of `cells` cells along its longest side; nullptr when that would
// not remove at least a quarter of its triangles (or it has too few to bother).
MeshPtr clusteredMesh(const Mesh& mesh, int cells);

class LodCache {
 public:
  // The mesh to draw for bounds spanning `pixels` on screen: `mesh` itself or a simpler copy.
  // `textured`: drawn with a texture, so its texture coordinates must be kept.
  Mesh* pick(Mesh& mesh, float pixels, bool textured);
  // Forgets copies of meshes that are gone.
  void sweep();

 private:
  static constexpr int kLevels = 3;  // grids of 4, 8 and 16 cells
  struct Entry {
    std::weak_ptr<Mesh> source;
    unsigned version = 0;
    int rebuilds = 0;
    bool built[kLevels] = {};
    MeshPtr copies[kLevels];
    MeshPtr welded;  // untextured: the mesh with its texture seams closed, when it has any
  };
  std::unordered_map<const Mesh*, Entry> entries_[2];  // untextured, textured
};

}  // namespace engine::gl
