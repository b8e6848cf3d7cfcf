#pragma once
// Simpler copies of smooth meshes by edge collapse: each step moves one vertex onto a neighbour,
// the one whose move changes the surface least (measured by the squared distances to the planes
// of the faces it has absorbed so far), as long as every vertex removed so far stays within the
// error allowed of the faces that replace it. Unlike merging on a grid, it keeps a curved surface round with
// few triangles: a sphere keeps its outline to a fraction of a pixel with a third of its triangles. Vertices
// on a seam (where two vertices share a place: a texture edge or a flat-shaded model's face edges) or an open
// edge never move, so the copy has no cracks; a mesh made only of seams is left as it is. Private to the GL
// backend.
#include "engine/render/mesh.h"

namespace engine::gl {

// The mesh with vertices collapsed while every removed vertex stays within `maxError` (in the
// mesh's units) of the simpler surface; nullptr when that would not remove at least a quarter of its
// triangles. Vertices that stay keep their attributes; faces with no area are dropped.
MeshPtr simplifiedMesh(const Mesh& mesh, float maxError);

// The mesh with the vertices that stand at one place with one normal and colour made one, whatever
// their texture coordinates (those of the first are kept): what a surface drawn without a texture
// looks like, with its texture seams and poles closed so that they can be simplified away. Faces
// that close up into a line go. nullptr when no two vertices are alike that way.
MeshPtr weldedMesh(const Mesh& mesh);

}  // namespace engine::gl
