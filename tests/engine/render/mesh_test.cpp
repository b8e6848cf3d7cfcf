// Mesh builders (closed, outward-facing, correct bounds) and mesh checks.
#include <gtest/gtest.h>

#include "engine/core/content_error.h"
#include "engine/render/mesh.h"

namespace {

using namespace engine;

// Checks mesh geometry by arithmetic on the public arrays, with no engine running. Each three
// indices name the corners of a triangle, and normals and uvs, when present, run parallel to
// vertices. The builders must deliver arrays that fit together, while hand-made arrays are checked
// when apply() or recalculateNormals() is called.
TEST(MeshTest, BuildersFaceOutwardAndFitTheirBounds) {
  struct Case {
    const char* what;
    MeshPtr mesh;
    Vec3 size;
  };
  const Case cases[] = {
      {"box", Mesh::box(Vec3(2, 4, 6)), Vec3(2, 4, 6)},
      {"plane", Mesh::plane(10, 20, 4), Vec3(10, 0, 20)},
      {"sphere", Mesh::sphere(1.5f, 12, 8), Vec3(3, 3, 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Mesh& m = *c.mesh;
    ASSERT_GT(m.triangleCount(), 0);
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    ASSERT_EQ(m.uvs.size(), m.vertices.size());
    EXPECT_NEAR(glm::length(m.bounds().size() - c.size), 0, 1e-4f);
    EXPECT_NEAR(glm::length(m.bounds().center()), 0, 1e-4f);
    // Every non-degenerate triangle winds toward its vertices' normals.
    for (int t = 0; t < m.triangleCount(); ++t) {
      Vec3 a = m.vertices[m.indices[t * 3]], b = m.vertices[m.indices[t * 3 + 1]],
           cc = m.vertices[m.indices[t * 3 + 2]];
      // The cross product points to the side from which the corners run counter-clockwise, so a
      // flipped triangle gives a negative dot product below.
      Vec3 n = glm::cross(b - a, cc - a);
      // Triangles without area, such as those that shrink to a line at a sphere's pole, have no
      // direction to compare.
      if (glm::length(n) < 1e-6f) continue;
      EXPECT_GT(glm::dot(n, m.normals[m.indices[t * 3]]), 0) << "triangle " << t;
    }
  }
}

TEST(MeshTest, RecalculatedNormalsMatchTheBuiltOnes) {
  MeshPtr sphere = Mesh::sphere(1, 16, 12);
  // A copy, because recalculateNormals() overwrites the array.
  std::vector<Vec3> built = sphere->normals;
  sphere->recalculateNormals();
  // Away from the seam and poles the smooth normal is the radial direction.
  int checked = 0;
  for (std::size_t i = 0; i < built.size(); ++i) {
    float y = sphere->vertices[i].y;
    if (std::abs(y) > 0.9f) continue;
    EXPECT_GT(glm::dot(built[i], sphere->normals[i]), 0.95f);
    ++checked;
  }
  // Fails if the filter above skipped nearly everything and the loop proved nothing.
  EXPECT_GT(checked, 50);
}

TEST(MeshTest, BrokenArraysAreContentErrors) {
  Mesh m("Broken");
  m.vertices = {Vec3(0), Vec3(1, 0, 0), Vec3(0, 1, 0)};
  // Three vertices allow indices 0 to 2, so 3 is the first bad one.
  m.indices = {0, 1, 3};
  EXPECT_THROW(m.apply(), ContentError);
  m.indices = {0, 1};
  EXPECT_THROW(m.apply(), ContentError);
  m.indices = {0, 1, 2};
  // The indices are valid again, so the single normal for three vertices is the one error left.
  m.normals = {kUp};
  EXPECT_THROW(m.apply(), ContentError);
  m.normals.clear();
  EXPECT_NO_THROW(m.apply());
  EXPECT_EQ(m.bounds().max, Vec3(1, 1, 0));
  m.indices = {0, 1, 7};
  EXPECT_THROW(m.recalculateNormals(), ContentError);
}

}  // namespace
