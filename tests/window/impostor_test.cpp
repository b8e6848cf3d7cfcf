// Far copies of a model drawn as impostors, read back from real frames: a far copy covers the
// pixels and shows the colours (its own side, lit and fogged) that its mesh would, and a model
// that cannot take it stays a mesh.
#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

#include "engine/render/gl/gl_impostors.h"
#include "engine/render/shader.h"
#include "window_fixture.h"

namespace {

using engine::Vec3;
using engine::Vec4;

// A tree-like sphere with a branch sticking out on its +x side, so that the side a copy shows
// is told apart by its outline.
engine::MeshPtr lopsidedTree() {
  auto mesh = engine::Mesh::sphere(1, 12, 14);
  auto branch = engine::Mesh::box({1.4f, 0.5f, 0.5f});
  const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
  for (const Vec3& v : branch->vertices) mesh->vertices.push_back(v + Vec3(1.2f, 0.2f, 0));
  mesh->normals.insert(mesh->normals.end(), branch->normals.begin(), branch->normals.end());
  mesh->uvs.insert(mesh->uvs.end(), branch->uvs.begin(), branch->uvs.end());
  for (std::uint32_t i : branch->indices) mesh->indices.push_back(base + i);
  mesh->apply();
  return mesh;
}

class ImpostorTest : public windowtest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    auto& rs = eng().service<engine::RenderSettings>();
    rs.setSkyGradient({0.2f, 0.4f, 0.85f, 1}, {0.6f, 0.75f, 0.9f, 1}, {0.35f, 0.35f, 0.3f, 1});
    rs.setAmbientLight({0.35f, 0.35f, 0.35f, 1});
    rs.setFog(true);
    rs.setFogMode(engine::FogMode::Exponential);
    rs.setFogDensity(0.004f);
    rs.setFogColor({0.6f, 0.72f, 0.85f, 1});
    auto& cam = eng().createObject("Camera");
    cam.transform().setPosition({0, 3, 0});
    cam.transform().setForward({0, 0, 1});
    camera_ = &cam.addComponent<engine::Camera>();
    camera_->setFarClip(400);
    auto& sun = eng().createObject("Sun");
    sun.transform().setForward(glm::normalize(Vec3(0.8f, -0.6f, 0.3f)));
    sun.addComponent<engine::Light>(engine::LightType::Directional).setColor({1, 1, 1});
  }

  engine::SceneObject& tree(const engine::MeshPtr& mesh, const engine::MaterialPtr& material, Vec3 at,
                            float yaw = 0, Vec3 scale = {1.2f, 3, 1.2f}) {
    auto& o = eng().createObject("Tree");
    o.transform().setPosition(at);
    o.transform().setEuler({0, yaw, 0});
    o.transform().setLocalScale(scale);
    o.addComponent<engine::MeshRenderer>(mesh, material);
    return o;
  }
  // Enough frames for still copies to become impostors.
  engine::FrameImage draw() {
    frame(static_cast<int>(engine::gl::kImpostorStillFrames) + 2);
    return capture();
  }
  int triangles() { return window().frameStats().triangles; }
  engine::Camera* camera_ = nullptr;
};

// What a copy covers in a frame: the pixels that differ from the frame without it, and their
// mean colour.
struct Coverage {
  std::vector<bool> mask;
  int count = 0;
  Vec3 mean{0};
};

Coverage coverageOf(const engine::FrameImage& with, const engine::FrameImage& without) {
  Coverage c;
  c.mask.assign(with.rgb.size() / 3, false);
  for (std::size_t i = 0; i < c.mask.size(); ++i) {
    const Vec3 a(with.rgb[i * 3], with.rgb[i * 3 + 1], with.rgb[i * 3 + 2]);
    const Vec3 b(without.rgb[i * 3], without.rgb[i * 3 + 1], without.rgb[i * 3 + 2]);
    if (glm::length(a - b) < 12) continue;
    c.mask[i] = true;
    ++c.count;
    c.mean += a;
  }
  if (c.count) c.mean /= static_cast<float>(c.count);
  return c;
}

TEST_F(ImpostorTest, AFarCopyCoversThePixelsAndColoursOfItsMesh) {
  auto mesh = lopsidedTree();
  auto leaves = windowtest::diffuse("Leaves", {0.3f, 0.75f, 0.35f, 1});
  // Copies in rows far behind make the model one drawn as many copies, with or without the
  // target (so that they look the same in both).
  std::vector<engine::SceneObject*> others;
  for (int i = 0; i < engine::gl::kImpostorMinCopies; ++i)
    others.push_back(
        &tree(mesh, leaves, {-60.0f + 6.0f * static_cast<float>(i % 20), 3, 150.0f + 8.0f * (i / 20)}));
  struct Case {
    const char* name;
    float distance;
    float yaw;  // degrees about the up axis
    Vec3 scale;
  };
  // Between the switch and about 33 m the mesh is still drawn whole or nearly (its coarser
  // copies would not compare pixel for pixel).
  for (const Case& c : {Case{"just past the switch, the branch to the right", 29, 0, {1.2f, 3, 1.2f}},
                        Case{"turned a half: the branch to the left", 33, 180, {1.2f, 3, 1.2f}},
                        Case{"turned between two pictures", 31, 110, {1.2f, 3, 1.2f}},
                        Case{"turned and stretched unevenly", 32, 320, {2, 3.5f, 1}}}) {
    SCOPED_TRACE(c.name);
    auto& target = tree(mesh, leaves, {0, 3, c.distance}, c.yaw, c.scale);
    target.setActive(false);
    const engine::FrameImage background = draw();
    target.setActive(true);
    const engine::FrameImage impostor = draw();
    EXPECT_EQ(triangles(), 2 * (engine::gl::kImpostorMinCopies + 1)) << "every copy is a quad";
    for (auto* o : others) o->setActive(false);
    const engine::FrameImage mesh = draw();
    EXPECT_GT(triangles(), 2) << "a single copy is its mesh";
    target.setActive(false);
    const engine::FrameImage alone = draw();  // the same frame without the other copies
    for (auto* o : others) o->setActive(true);
    eng().destroy(target);

    const Coverage a = coverageOf(impostor, background), b = coverageOf(mesh, alone);
    ASSERT_GT(b.count, 20);
    int both = 0, either = 0;
    for (std::size_t i = 0; i < a.mask.size(); ++i)
      both += a.mask[i] && b.mask[i], either += a.mask[i] || b.mask[i];
    EXPECT_GT(static_cast<float>(both) / static_cast<float>(either), 0.8f)
        << "covered: impostor " << a.count << ", mesh " << b.count << ", both " << both;
    EXPECT_TRUE(windowtest::near(a.mean, b.mean, 10))
        << "impostor " << a.mean.x << " " << a.mean.y << " " << a.mean.z << ", mesh " << b.mean.x << " "
        << b.mean.y << " " << b.mean.z;
  }
}

TEST_F(ImpostorTest, AModelThatCannotTakeItStaysAMesh) {
  auto mesh = engine::Mesh::sphere(1, 12, 14);
  const int perCopy = mesh->triangleCount();
  auto blended = std::make_shared<engine::Material>(
      "Glass", engine::Shader::builtIn(engine::shader_names::kTransparentDiffuse));
  auto swaying =
      std::make_shared<engine::Material>("Grass", engine::Shader::builtIn(engine::shader_names::kGrass));
  auto unlit =
      std::make_shared<engine::Material>("Flat", engine::Shader::builtIn(engine::shader_names::kUnlitColor));
  struct Case {
    const char* name;
    engine::MaterialPtr material;
    int copies;
    bool moving = false;  // every copy moves a little each frame
  };
  const auto leaves = windowtest::diffuse("Leaves", {0.2f, 0.5f, 0.2f, 1});
  const int many = engine::gl::kImpostorMinCopies;
  for (const Case& c :
       {Case{"too few copies", leaves, engine::gl::kImpostorMinCopies - 1}, Case{"blended", blended, many},
        Case{"swaying", swaying, many}, Case{"unlit", unlit, many},
        Case{"on the move (an animal's legs)", leaves, many, true}}) {
    SCOPED_TRACE(c.name);
    std::vector<engine::SceneObject*> copies;
    for (int i = 0; i < c.copies; ++i)
      copies.push_back(
          &tree(mesh, c.material, {-36.0f + 3.0f * static_cast<float>(i % 25), 3, 50.0f + 8.0f * (i / 25)}));
    for (int f = 0; f < engine::gl::kImpostorStillFrames + 2; ++f) {
      if (c.moving)
        for (auto* o : copies) o->transform().setPosition(o->transform().position() + Vec3(0, 0, 0.01f));
      frame();
    }
    // Far meshes may be merged into simpler ones, but never down to quads.
    EXPECT_GT(triangles(), 2 * c.copies * 8);
    EXPECT_LE(triangles(), perCopy * c.copies);
    for (auto* o : copies) eng().destroy(*o);
  }
}

TEST_F(ImpostorTest, AMeshThatKeepsChangingStaysAMesh) {
  auto mesh = engine::Mesh::sphere(1, 12, 14);
  auto leaves = windowtest::diffuse("Leaves", {0.2f, 0.5f, 0.2f, 1});
  const int n = engine::gl::kImpostorMinCopies;
  for (int i = 0; i < n; ++i)
    tree(mesh, leaves, {-60.0f + 6.0f * static_cast<float>(i % 20), 3, 150.0f + 8.0f * (i / 20)});
  draw();
  EXPECT_EQ(triangles(), 2 * n) << "still: quads";
  for (int i = 0; i < 6; ++i) {
    mesh->vertices[0] += Vec3(0, 0.001f, 0);  // animated: a new version every frame
    mesh->apply();
    frame();
  }
  draw();
  EXPECT_GT(triangles(), 2 * n * 8);
}

}  // namespace
