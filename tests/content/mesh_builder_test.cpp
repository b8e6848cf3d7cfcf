/*
 * Builds meshes from primitive shapes and checks the finished geometry rather than the calls that
 * made it. Each entry of a shape table goes through a new builder, and the mesh is then measured
 * for gaps, doubled edges, inward normals and signed volume. Further tests cover vertex sharing
 * under the two shadings, the order in which deforming and painting apply, and the messages for
 * refused parameters. Sizes are chosen so that expected volumes and heights can be worked out by
 * hand.
 */
#include "content/toolkit/mesh_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include "engine/core/content_error.h"

namespace kit = content::kit;
using engine::Vec3;

namespace {

// Positions welded on a millimetre grid, so that shapes that repeat a corner close up.
using Key = std::tuple<long, long, long>;
// Shading can give one corner several vertices, so edges are matched by place and not by index.
// For example 0.2496 and 0.2503 both become 250, while 0.2504 and 0.2506 part into 250 and 251.
// Test shapes therefore need details well above a millimetre.
Key weld(const Vec3& p) {
  return {std::lround(p.x * 1000), std::lround(p.y * 1000), std::lround(p.z * 1000)};
}

// A closed, outward-facing mesh has zero in all three counts and a positive volume.
struct Closure {
  int unmatchedEdges = 0;  // directed edges with no opposite edge
  int repeatedEdges = 0;   // directed edges used by more than one triangle
  int inwardNormals = 0;   // stored normals that face away from their triangle's front
  float volume = 0;        // signed: positive when the faces point out
};

// In a closed surface two neighbouring triangles run along their shared edge in opposite
// directions, so each directed edge occurs once and its reverse once. Taking one triangle out of
// such a mesh leaves three unmatched edges.
Closure inspect(const engine::Mesh& m) {
  Closure c;
  std::map<std::pair<Key, Key>, int> edges;
  for (int t = 0; t < m.triangleCount(); ++t) {
    const Vec3& a = m.vertices[m.indices[3 * t]];
    const Vec3& b = m.vertices[m.indices[3 * t + 1]];
    const Vec3& d = m.vertices[m.indices[3 * t + 2]];
    // The signed volume of the tetrahedron between the origin and the triangle. Corners (1,0,0),
    // (0,1,0), (0,0,1) give 1/6. Over a closed mesh the parts outside the shape cancel, so the
    // shape need not contain the origin.
    c.volume += glm::dot(a, glm::cross(b, d)) / 6.0f;
    // Left at its raw length, since only the sign of the dot product is used.
    Vec3 face = glm::cross(b - a, d - a);
    for (int k = 0; k < 3; ++k)
      if (glm::dot(face, m.normals[m.indices[3 * t + k]]) < 0) ++c.inwardNormals;
    Key ka = weld(a), kb = weld(b), kd = weld(d);
    if (ka == kb || kb == kd || kd == ka) continue;  // a sliver at a pole adds no edge
    ++edges[{ka, kb}];
    ++edges[{kb, kd}];
    ++edges[{kd, ka}];
  }
  for (const auto& [e, n] : edges) {
    if (n > 1) ++c.repeatedEdges;
    if (!edges.count({e.second, e.first})) ++c.unmatchedEdges;
  }
  return c;
}

// The area is a 2 by 1 foot plus a 1 by 2 upright. The corners run counter-clockwise, so the
// reversed copy in the table is the clockwise case.
const kit::Profile kEll = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};  // concave, area 4

// `add` puts the shape into an empty builder, and `name` serves as mesh name and failure trace.
struct ShapeCase {
  const char* name;
  std::function<void(kit::MeshBuilder&)> add;
  float volume;  // expected, or < 0 to check only the sign
};

// Volumes follow from the sizes: 1 x 2 x 3 = 6 for the box, and area 4 times depth 0.5 = 2 for the
// extrusion. The unit sphere's 4.18879 is lowered by 5% because flat facets cut inside the true
// surface.
const ShapeCase kShapes[] = {
    {"box",
     [](kit::MeshBuilder& b) {
       b.box({1, 2, 3});
     },
     6},
    {"box smooth",
     [](kit::MeshBuilder& b) {
       b.box({1, 2, 3}, {{1, 1, 1, 1}, kit::Shading::Smooth});
     },
     6},
    {"ellipsoid",
     [](kit::MeshBuilder& b) {
       b.ellipsoid({1, 0.5f, 2}, 12, 8);
     },
     -1},
    {"ellipsoid smooth",
     [](kit::MeshBuilder& b) {
       b.ellipsoid({1, 1, 1}, 24, 16, {{1, 1, 1, 1}, kit::Shading::Smooth});
     },
     4.18879f * 0.95f},
    {"capsule", [](kit::MeshBuilder& b) { b.capsule(0.3f, 2, 10); }, -1},
    {"capsule without a straight part", [](kit::MeshBuilder& b) { b.capsule(0.5f, 1, 8); }, -1},
    {"cylinder", [](kit::MeshBuilder& b) { b.cylinder(0.5f, 0.3f, 2, 7); }, -1},
    {"cone", [](kit::MeshBuilder& b) { b.cylinder(1, 0, 2, 9); }, -1},
    {"concave extrusion", [](kit::MeshBuilder& b) { b.extrusion(kEll, 0.5f); }, 2},
    {"clockwise profile turned round",
     [](kit::MeshBuilder& b) { b.extrusion(kit::Profile(kEll.rbegin(), kEll.rend()), 1); }, 4},
    {"loft",
     [](kit::MeshBuilder& b) {
       b.loft(kit::circleProfile(0.4f, 8),
              {{0, {0, 0}, {1, 1}}, {1, {0, 0.2f}, {1.5f, 0.8f}}, {2, {0, 0.3f}, {0.5f, 0.5f}}});
     },
     -1},
    {"merged under a mirroring pose",
     [](kit::MeshBuilder& b) {
       // A scale of -1 on one axis turns triangles inside out unless their winding is reversed
       // too, which the volume and normal checks would reveal. The parts are set apart because
       // welding would treat coinciding edges as repeated.
       kit::MeshBuilder leg;
       leg.extrusion(kEll, 1).cylinder(0.2f, 0.2f, 1, 6, {}, kit::pose({3, 0, 0}));
       b.merge(leg, kit::pose({0, 0, 0}, {0, 0, 0}, {-1, 1, 1})).merge(leg, kit::pose({0, 5, 0}, {0, 90, 0}));
     },
     -1},
    {"merged finished mesh, scaled",
     [](kit::MeshBuilder& b) {
       // Rotation keeps the volume and doubling each side multiplies it by 2 x 2 x 2, so a unit
       // box gives 8.
       kit::MeshBuilder box;
       box.box({1, 1, 1});
       b.merge(*box.build("unit"), kit::pose({1, 0, 0}, {30, 0, 0}, {2, 2, 2}));
     },
     8},
};

}  // namespace

TEST(MeshBuilder, ShapesAreClosedAndFaceOutward) {
  for (const ShapeCase& c : kShapes) {
    SCOPED_TRACE(c.name);
    kit::MeshBuilder b;
    c.add(b);
    auto mesh = b.build(c.name);
    ASSERT_GT(mesh->triangleCount(), 0);
    ASSERT_EQ(mesh->colors.size(), mesh->vertices.size());
    Closure r = inspect(*mesh);
    EXPECT_EQ(r.unmatchedEdges, 0);
    EXPECT_EQ(r.repeatedEdges, 0);
    EXPECT_EQ(r.inwardNormals, 0);
    // The tolerance is 6% of the expected volume, so the box may measure 5.64 to 6.36. Other
    // shapes need only a positive volume, which still shows that they face outward.
    if (c.volume > 0)
      EXPECT_NEAR(r.volume, c.volume, c.volume * 0.06f);
    else
      EXPECT_GT(r.volume, 0);
  }
}

TEST(MeshBuilder, FlatShadingFacetsAndSmoothShadingShares) {
  kit::MeshBuilder flat, smooth;
  flat.ellipsoid({1, 1, 1}, 8, 6);
  smooth.ellipsoid({1, 1, 1}, 8, 6, {{1, 1, 1, 1}, kit::Shading::Smooth});
  auto f = flat.build("flat"), s = smooth.build("smooth");
  EXPECT_EQ(f->triangleCount(), s->triangleCount());
  EXPECT_EQ(f->vertexCount(), 3 * f->triangleCount());  // every face its own corners
  // A third of the flat vertex count is the triangle count, so the smooth mesh must have fewer
  // vertices than triangles.
  EXPECT_LT(s->vertexCount(), f->vertexCount() / 3);
  for (int t = 0; t < f->triangleCount(); ++t) {  // all three corners carry the face normal
    EXPECT_EQ(f->normals[3 * t], f->normals[3 * t + 1]);
    EXPECT_EQ(f->normals[3 * t], f->normals[3 * t + 2]);
  }
  // On a unit sphere the position is also the ideal normal. A dot product of 0.95 allows about 18
  // degrees between them.
  for (int v = 0; v < s->vertexCount(); ++v)  // a sphere's smooth normals point away from its centre
    EXPECT_GT(glm::dot(s->normals[v], glm::normalize(s->vertices[v])), 0.95f);
}

TEST(MeshBuilder, DeformAndPaintActOnEverythingAddedSoFar) {
  kit::MeshBuilder b;
  b.box({2, 2, 2}, {{0.5f, 0.5f, 0.5f, 1}});
  // The box reaches from -1 to 1. The top corners at x = 1 rise to y = 2 and those at x = -1 sink
  // to y = 0, so the paint step, which needs y above 0, leaves the latter grey.
  b.deform([](const Vec3& p) { return Vec3(p.x, p.y + (p.y > 0 ? p.x : 0), p.z); });  // shear the top
  b.paint([](const Vec3& p, const engine::Vec4& c) { return p.y > 0 ? engine::Vec4(1, 0, 0, 1) : c; });
  // Added after both steps, so it keeps its shape and its blue. It spans y from -5.5 to -4.5,
  // which is why the loop below can tell it by y < -4.
  b.box({1, 1, 1}, {{0, 0, 1, 1}}, kit::pose({0, -5, 0}));
  auto m = b.build("sheared");
  EXPECT_FLOAT_EQ(m->bounds().max.y, 2);
  EXPECT_FLOAT_EQ(m->bounds().min.y, -5.5f);
  EXPECT_EQ(inspect(*m).inwardNormals, 0);  // normals follow the deformation
  for (int v = 0; v < m->vertexCount(); ++v) {
    const Vec3& p = m->vertices[v];
    engine::Vec4 want = p.y < -4  ? engine::Vec4(0, 0, 1, 1)
                        : p.y > 0 ? engine::Vec4(1, 0, 0, 1)
                                  : engine::Vec4(0.5f, 0.5f, 0.5f, 1);
    EXPECT_EQ(m->colors[v], want) << v;
  }
}

// `says` is a fragment of the expected message, so a case fails if the shape is refused for a
// different reason.
TEST(MeshBuilder, DegenerateParametersAreContentErrors) {
  const float nan = std::nanf("");
  struct Bad {
    const char* name;
    std::function<void(kit::MeshBuilder&)> add;
    const char* says;
  } cases[] = {
      {"zero box",
       [](kit::MeshBuilder& b) {
         b.box({1, 0, 1});
       },
       "box: size"},
      {"negative radius",
       [](kit::MeshBuilder& b) {
         b.ellipsoid({1, -1, 1}, 8, 8);
       },
       "ellipsoid: radius"},
      {"NaN radius", [nan](kit::MeshBuilder& b) { b.capsule(nan, 2, 8); }, "capsule: radius"},
      {"short capsule", [](kit::MeshBuilder& b) { b.capsule(1, 1, 8); }, "less than twice"},
      {"negative top", [](kit::MeshBuilder& b) { b.cylinder(1, -1, 1, 8); }, "top radius"},
      {"infinite height", [](kit::MeshBuilder& b) { b.cylinder(1, 1, INFINITY, 8); }, "cylinder: height"},
      {"two corners",
       [](kit::MeshBuilder& b) {
         b.extrusion({{0, 0}, {1, 0}}, 1);
       },
       "at least 3"},
      {"flat profile",
       [](kit::MeshBuilder& b) {
         b.extrusion({{0, 0}, {1, 0}, {2, 0}}, 1);
       },
       "no area"},
      {"crossing profile",
       [](kit::MeshBuilder& b) {
         // The edges (0,0)-(2,2) and (2,0)-(0,2) cross at (1,1). The fifth corner gives the
         // outline a net area of 1; without it the halves would cancel to 0 and the case would
         // resemble the flat profile.
         b.extrusion({{0, 0}, {2, 2}, {2, 0}, {0, 2}, {-1, 1}}, 1);
       },
       "crosses itself"},
      {"NaN corner",
       [nan](kit::MeshBuilder& b) {
         b.extrusion({{0, 0}, {1, nan}, {0, 1}}, 1);
       },
       "non-finite"},
      {"one section", [](kit::MeshBuilder& b) { b.loft(kEll, {{0}}); }, "at least 2 sections"},
      {"sections out of order",
       [](kit::MeshBuilder& b) {
         b.loft(kEll, {{1}, {0}});
       },
       "does not lie beyond"},
      {"zero section scale",
       [](kit::MeshBuilder& b) {
         b.loft(kEll, {{0}, {1, {0, 0}, {0, 1}}});
       },
       "scale"},
      {"NaN pose",
       [nan](kit::MeshBuilder& b) {
         b.box({1, 1, 1}, {}, kit::pose({nan, 0, 0}));
       },
       "pose"},
      {"NaN deform",
       [nan](kit::MeshBuilder& b) {
         b.box({1, 1, 1}).deform([nan](const Vec3&) { return Vec3(nan); });
       },
       "non-finite"},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.name);
    kit::MeshBuilder b;
    try {
      // `build` is not called, so the error has to come from the call that received the bad value.
      c.add(b);
      ADD_FAILURE() << "no content error";
    } catch (const engine::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  kit::MeshBuilder b;  // a refused shape leaves nothing behind
  EXPECT_THROW(b.box({1, 1, 1}, {}, kit::pose({nan, 0, 0})), engine::ContentError);
  EXPECT_TRUE(b.empty());
}
